// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/MapTitles.h"

#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"

namespace kb {

namespace {

// Letters and digits, at most 8, the first a letter, at least one digit.
bool IsMapName(std::string_view text) {
    // "MAP07" and "E1M1" pass; "TITLEMAP" does not, as it has no digit.
    if (text.empty() || text.size() > 8 || !IsAsciiLetter(text[0])) {
        return false;
    }
    bool digit = false;
    for (const char c : text) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) {
            return false;
        }
        digit = digit || IsAsciiDigit(c);
    }
    return digit;
}

// The length of a leading "MAP07:", "E1M1:" or "level 7:" with the spaces
// after it, or 0.
std::size_t PrefixLength(std::string_view text) {
    std::size_t end = 0;
    // In "level 7: Entry" the digits end at 7, where the colon stands, and the space after it
    // brings the result to 9.
    if (AsciiLower(text.substr(0, 6)) == "level ") {
        end = 6;
        while (end < text.size() && IsAsciiDigit(text[end])) {
            ++end;
        }
        // No digit followed "level ", so this is ordinary title text.
        if (end == 6) {
            return 0;
        }
    } else {
        end = text.find(':');
        // The part before the colon must look like a map name: "Hell: Part 2" keeps its beginning,
        // because "Hell" has no digit.
        if (end == std::string_view::npos || !IsMapName(text.substr(0, end))) {
            return 0;
        }
    }
    if (end >= text.size() || text[end] != ':') {
        return 0;
    }
    ++end;
    while (end < text.size() && text[end] == ' ') {
        ++end;
    }
    return end;
}

} // namespace

// The order matters: control characters become spaces first, so that the trimming also removes
// them at the ends and PrefixLength sees the title's real first character. The views point into
// the local text, hence the copy made on return.
std::string CleanTitle(std::string_view Title) {
    std::string text(Title);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    std::string_view view = TrimSpaces(text);
    view.remove_prefix(PrefixLength(view));
    view = TrimSpaces(view);
    // A map's name alone ("PHUSTR_1 = MAP01") says nothing the list does not.
    if (IsMapName(view)) {
        return {};
    }
    if (view.size() > kMaxTitleLength) {
        // view[cut] is the first byte to be dropped. If it continues a character, the cut moves
        // back to that character's start and the whole character goes.
        std::size_t cut = kMaxTitleLength;
        // Not inside a UTF-8 sequence: back to the byte that starts one.
        while (cut > 0 && (static_cast<unsigned char>(view[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        view = TrimSpaces(view.substr(0, cut));
    }
    return std::string(view);
}

std::optional<std::string> MapOfNumber(long Number) {
    if (Number < 0 || Number > 99) {
        return std::nullopt;
    }
    // The range check leaves one digit for each place: 12 gives '1' and '2'.
    return std::string("MAP") + static_cast<char>('0' + Number / 10) +
           static_cast<char>('0' + Number % 10);
}

// Replaces any earlier list and also drops titles already stored for other maps. An empty list
// therefore keeps nothing, now or later.
void MapTitles::KeepOnly(const std::vector<std::string>& MapNames) {
    only_ = true;
    wanted_.clear();
    for (const std::string& name : MapNames) {
        wanted_.insert(AsciiUpper(name));
    }
    std::erase_if(titles_, [this](const auto& entry) { return !wanted_.contains(entry.first); });
}

void MapTitles::Set(std::string_view MapName, std::string_view Title) {
    if (MapName.empty()) {
        return;
    }
    std::string key = AsciiUpper(MapName);
    // Checked ahead of CleanTitle, so a title nobody wants costs no cleaning.
    if (only_ && !wanted_.contains(key)) {
        return;
    }
    std::string title = CleanTitle(Title);
    if (title.empty()) {
        return;
    }
    const auto found = titles_.find(key);
    // A known name is replaced even when the table is full; the limit holds back new names only.
    if (found != titles_.end()) {
        found->second = std::move(title);
    } else if (titles_.size() < kMaxTitles) {
        titles_.emplace(std::move(key), std::move(title));
    }
}

// Saves the case folding that Find does, but a name with a lower-case letter finds nothing here.
// The pointer leads to the stored title, which a later Set may change and KeepOnly may remove.
const std::string* MapTitles::FindUpper(const std::string& UpperName) const {
    const auto found = titles_.find(UpperName);
    return found == titles_.end() ? nullptr : &found->second;
}

const std::string* MapTitles::Find(std::string_view MapName) const {
    const auto found = titles_.find(AsciiUpper(MapName));
    return found == titles_.end() ? nullptr : &found->second;
}

} // namespace kb
