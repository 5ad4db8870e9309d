#pragma once

// Numbers as the settings format writes them: whole numbers without a
// decimal point, "." as the decimal separator whatever the locale, at most 7
// significant digits for single precision and 15 for double, and exponent
// form (1E+15, 1E-05) for very large or very small magnitudes.

#include <string>

namespace kb {

std::string FormatSingle(float value);
std::string FormatDouble(double value);

} // namespace kb
