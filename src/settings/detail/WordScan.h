// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests on eight bytes at once, for scanning long runs of plain text a word
// at a time instead of byte by byte. Each test says whether the word holds
// such a byte at all, not where.

#include <cstdint>
#include <cstring>

namespace kb::wordscan {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t Load(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// High bit set in the result when some byte is below Limit (Limit <= 128).
constexpr std::uint64_t Below(std::uint64_t word, unsigned char limit) {
    return (word - kOnes * limit) & ~word & kHighBits;
}

// High bit set in the result when some byte equals Byte.
constexpr std::uint64_t Equal(std::uint64_t word, unsigned char byte) {
    return Below(word ^ (kOnes * byte), 1);
}

// Whether any of eight bytes may be special inside a quoted text: a byte
// below 14 (TAB, LF, CR and a few other control bytes), a double quote or a
// backslash. The reader stops at them and the writer escapes them, so both
// must use the same test.
constexpr bool MayBeSpecialInText(std::uint64_t word) {
    return (Below(word, 14) | Equal(word, '"') | Equal(word, '\\')) != 0;
}

} // namespace kb::wordscan
