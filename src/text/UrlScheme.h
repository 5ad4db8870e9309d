// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Telling a web address from a path.

#include "text/AsciiText.h"

#include <cstddef>
#include <string_view>

namespace kb {

// Whether Text begins with a web address scheme ("https:", "mailto:"): a
// letter, then letters, digits, "+", "-" or ".", then ":". A single letter
// before the colon is a drive letter ("C:\games"), not a scheme.
inline bool HasUrlScheme(std::string_view Text) {
    const auto colon = Text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(Text[0])) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = Text[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

} // namespace kb
