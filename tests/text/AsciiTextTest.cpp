// SPDX-License-Identifier: GPL-3.0-or-later
// The character tests: ASCII only, whatever the locale, and a byte of a
// UTF-8 sequence (negative as a char) is never a letter, digit or space.

#include "text/AsciiText.h"

#include <gtest/gtest.h>
#include <string>

namespace kb {
namespace {

TEST(AsciiCharacters, EachTestTakesExactlyItsOwnBytes) {
    struct Class {
        const char* name;
        bool (*test)(char);
        std::string members;
    };
    const Class classes[] = {
        {"letter", IsAsciiLetter, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {"digit", IsAsciiDigit, "0123456789"},
        {"space", IsAsciiSpace, " \t\n\v\f\r"},
    };
    for (const Class& c : classes) {
        for (int byte = 0; byte < 256; ++byte) {
            const char ch = static_cast<char>(byte);
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(byte));
            EXPECT_EQ(c.test(ch), c.members.find(ch) != std::string::npos);
        }
    }
}

} // namespace
} // namespace kb
