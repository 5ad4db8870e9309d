// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The last bytes a program printed, however much it prints: a ring of a
// fixed size in memory, written out whole to a log file when asked, so the
// file never grows past the ring either.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class OutputLog {
public:
    explicit OutputLog(std::size_t Capacity);

    void Append(std::string_view Bytes);
    // The bytes kept, oldest first.
    std::string Text() const;
    std::size_t Size() const { return size_; }

    // Replaces File by the bytes kept (mode 0600 when new). 0, or an errno.
    int WriteTo(const std::string& File) const;

private:
    std::vector<char> ring_;
    std::size_t start_ = 0; // the oldest byte
    std::size_t size_ = 0;
};

} // namespace kb
