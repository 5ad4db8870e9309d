// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers as the settings format writes them: whole numbers without a
// decimal point, "." as the decimal separator whatever the locale, at most 7
// significant digits for single precision and 15 for double, and exponent
// form (1E+15, 1E-05) for very large or very small magnitudes.
//
// And numbers as the format reads them back (ReadNumber).

#include <cstddef>
#include <string>
#include <string_view>

namespace kb {

// Room the number form of any value takes at most ("-1.79769313486232E+308").
inline constexpr std::size_t kNumberRoom = 32;

// Not-a-number is written as 0 and an infinity as the largest finite number
// of its sign, so that the text always reads back as a number.
std::string FormatSingle(float value);
std::string FormatDouble(double value);
// The same written at Out, which has room for kNumberRoom bytes; returns the
// end.
char* PutSingle(char* Out, float Value);
char* PutDouble(char* Out, double Value);

struct ReadNumberResult {
    double value;
    // The text held a "." somewhere: the number is single precision, and
    // value is exactly representable as a float.
    bool single;
};

// Reads the number at the start of a value text: blanks (space, tab, CR,
// LF) are skipped anywhere; then an optional sign, decimal digits with at
// most one "." and an optional exponent ("E" or "e", optional sign,
// digits); or "&H" and hexadecimal digits, or "&O" and octal digits.
// Reading stops at the first character that does not fit; a text with no
// number at its start reads as 0. A magnitude too large for the precision
// reads as the largest finite number of its sign, one too small as 0.
ReadNumberResult ReadNumber(std::string_view text);

} // namespace kb
