// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a text lump, for the line-based formats (EMAPINFO,
// DEHACKED): LF or CR LF ends a line, the last line needs no end.

#include <string_view>

namespace kb {

class TextLines {
public:
    explicit TextLines(std::string_view Text) : text_(Text) {}

    // The next line without its end; false at the end of the text.
    bool Next(std::string_view& Line) {
        if (at_ >= text_.size()) {
            return false;
        }
        const std::size_t end = text_.find('\n', at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        Line = text_.substr(at_, stop - at_);
        if (!Line.empty() && Line.back() == '\r') {
            Line.remove_suffix(1);
        }
        at_ = stop + 1;
        return true;
    }

    // What follows the line last given.
    std::string_view Rest() const {
        return at_ >= text_.size() ? std::string_view() : text_.substr(at_);
    }
    void Skip(std::size_t Bytes) { at_ += Bytes; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Without leading and trailing spaces and tabs.
inline std::string_view TrimBlank(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && (text[first] == ' ' || text[first] == '\t')) {
        ++first;
    }
    while (end > first && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    return text.substr(first, end - first);
}

} // namespace kb
