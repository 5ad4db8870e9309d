#include "settings/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kb {

namespace {

// The "general" form: exponent form exactly when the exponent is below -4 or
// not below the precision, trailing zeros dropped. to_chars ignores the
// locale, which matters because Qt sets the process locale from the user's.
std::string FormatGeneral(double value, int precision) {
    if (value == 0) {
        return "0"; // also for -0
    }
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, precision);
    if (ec != std::errc()) {
        return "0";
    }
    std::string text(buffer.data(), end);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

} // namespace

std::string FormatSingle(float value) {
    return FormatGeneral(value, 7);
}

std::string FormatDouble(double value) {
    return FormatGeneral(value, 15);
}

} // namespace kb
