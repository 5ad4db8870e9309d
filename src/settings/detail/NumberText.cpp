// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/detail/NumberText.h"

#include "text/AsciiText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace kb {

namespace {

// The "general" form: exponent form exactly when the exponent is below -4 or
// not below the precision, trailing zeros dropped. to_chars ignores the
// locale, which matters because Qt sets the process locale from the user's.
char* PutGeneral(char* out, double value, int precision) {
    if (value == 0 || std::isnan(value)) {
        *out = '0'; // also for -0
        return out + 1;
    }
    auto [end, ec] =
        std::to_chars(out, out + kNumberRoom, value, std::chars_format::general, precision);
    if (ec != std::errc()) {
        *out = '0';
        return out + 1;
    }
    for (char* c = out; c < end; ++c) {
        if (*c == 'e') {
            *c = 'E';
        }
    }
    return end;
}

template <typename Float>
Float Clamped(Float value) {
    if (std::isinf(value)) {
        return std::copysign(std::numeric_limits<Float>::max(), value);
    }
    return value;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int DigitValue(char c, int base) {
    int digit = -1;
    if (IsAsciiDigit(c)) {
        digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    }
    return digit < base ? digit : -1;
}

// Walks a text with its blanks left out.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    // The current character, or '\0' at the end.
    char Peek() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) {
            ++pos_;
        }
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Next() { ++pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

double ReadRadix(Cursor& cursor, int base) {
    double value = 0;
    for (int digit = DigitValue(cursor.Peek(), base); digit >= 0;
         digit = DigitValue(cursor.Peek(), base)) {
        value = value * base + digit;
        cursor.Next();
    }
    return value;
}

template <typename Float>
double ReadDecimal(Cursor& cursor) {
    // The number is gathered without its blanks and handed to from_chars,
    // which rounds correctly and ignores the locale.
    std::string compact;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        if (cursor.Peek() == '-') {
            compact += '-';
        }
        cursor.Next();
    }
    bool seenPoint = false;
    bool seenNonZero = false;
    std::size_t digits = 0;
    // Where the first significant digit stands, as a power of ten (+1):
    // decides whether an out-of-range number was too large or too small.
    long long magnitude = 0;
    for (char c = cursor.Peek();; c = cursor.Peek()) {
        if (IsAsciiDigit(c)) {
            ++digits;
            if (c != '0') {
                seenNonZero = true;
            }
            if (!seenPoint && seenNonZero) {
                ++magnitude;
            } else if (seenPoint && !seenNonZero) {
                --magnitude;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        compact += c;
        cursor.Next();
    }
    if (digits == 0) {
        return 0;
    }
    const char e = cursor.Peek();
    if (e == 'e' || e == 'E') {
        cursor.Next();
        bool negative = false;
        if (cursor.Peek() == '+' || cursor.Peek() == '-') {
            negative = cursor.Peek() == '-';
            cursor.Next();
        }
        // Capped far beyond any representable magnitude, so it cannot wrap.
        long long exponent = 0;
        bool any = false;
        for (char c = cursor.Peek(); IsAsciiDigit(c); c = cursor.Peek()) {
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
            any = true;
            cursor.Next();
        }
        if (any) {
            compact += negative ? "e-" : "e";
            compact += std::to_string(exponent);
            magnitude += negative ? -exponent : exponent;
        }
    }
    Float value = 0;
    const auto [end, ec] = std::from_chars(compact.data(), compact.data() + compact.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude <= 0) {
            return 0;
        }
        const Float largest = std::numeric_limits<Float>::max();
        return compact.front() == '-' ? -largest : largest;
    }
    if (ec != std::errc()) {
        return 0;
    }
    return Clamped(value);
}

// Most values are plain: an optional "-", digits and at most one ".",
// nothing else. They go to from_chars as they stand.
std::optional<ReadNumberResult> ReadPlain(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    bool point = false;
    bool digit = false;
    for (; i < text.size(); ++i) {
        if (IsAsciiDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) {
        return std::nullopt;
    }
    const char* const end = text.data() + text.size();
    if (point) {
        float value = 0;
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || stop != end) {
            return std::nullopt;
        }
        return ReadNumberResult{value, true};
    }
    double value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return ReadNumberResult{value, false};
}

} // namespace

char* PutSingle(char* Out, float Value) {
    return PutGeneral(Out, Clamped(Value), 7);
}

char* PutDouble(char* Out, double Value) {
    return PutGeneral(Out, Clamped(Value), 15);
}

std::string FormatSingle(float value) {
    char buffer[kNumberRoom];
    return std::string(buffer, PutSingle(buffer, value));
}

std::string FormatDouble(double value) {
    char buffer[kNumberRoom];
    return std::string(buffer, PutDouble(buffer, value));
}

ReadNumberResult ReadNumber(std::string_view text) {
    if (const std::optional<ReadNumberResult> plain = ReadPlain(text)) {
        return *plain;
    }
    const bool single = text.find('.') != std::string_view::npos;
    Cursor cursor(text);
    double value = 0;
    if (cursor.Peek() == '&') {
        cursor.Next();
        const char kind = cursor.Peek();
        if (kind == 'H' || kind == 'O') {
            cursor.Next();
            value = ReadRadix(cursor, kind == 'H' ? 16 : 8);
        }
        // Never negative; a run of digits too long for the precision gives
        // its largest number.
        value = single ? static_cast<float>(std::min(
                             value, static_cast<double>(std::numeric_limits<float>::max())))
                       : std::min(value, std::numeric_limits<double>::max());
    } else {
        value =
            single ? static_cast<double>(ReadDecimal<float>(cursor)) : ReadDecimal<double>(cursor);
    }
    return {value, single};
}

} // namespace kb
