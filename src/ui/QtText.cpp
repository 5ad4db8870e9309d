// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtText.h"

#include <cstdint>

namespace kb {

namespace {

// Converts between UTF-8 bytes and QString in both directions without losing bytes that are not
// valid UTF-8. ToQt walks the bytes, lets SequenceLength judge each non-ASCII start, and either
// decodes the sequence or escapes a single byte as a lone low surrogate. FromQt walks the UTF-16
// units and reverses this, encoding characters and turning escapes back into bytes. Both
// directions share this base, so byte 0xE9 becomes U+DCE9 and returns as 0xE9.
constexpr char16_t kEscapeBase = 0xDC00; // + the byte, for bytes 0x80..0xFF

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// when it starts with a byte that begins none (a stray continuation byte, an
// overlong form, an encoded surrogate, or a code point beyond U+10FFFF).
std::size_t SequenceLength(std::string_view text) {
    const auto at = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F; // nothing beyond U+10FFFF
        }
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text yields 0 before its
    // second byte is read.
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) {
            return 0;
        }
    }
    return length;
}

// Relies on SequenceLength having accepted the sequence: nothing is checked here, and any size but
// 2 or 3 is read as 4 bytes. For example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
char32_t Decode(std::string_view sequence) {
    const auto at = [&](std::size_t i) {
        return static_cast<unsigned char>(sequence[i]);
    };
    switch (sequence.size()) {
    case 2:
        return (char32_t(at(0) & 0x1F) << 6) | (at(1) & 0x3F);
    case 3:
        return (char32_t(at(0) & 0x0F) << 12) | (char32_t(at(1) & 0x3F) << 6) | (at(2) & 0x3F);
    default:
        return (char32_t(at(0) & 0x07) << 18) | (char32_t(at(1) & 0x3F) << 12) |
               (char32_t(at(2) & 0x3F) << 6) | (at(3) & 0x3F);
    }
}

// Appends to `out` and would encode a surrogate like any other code, so FromQt sorts those out
// beforehand.
void Encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

QString ToQt(std::string_view text) {
    QString result;
    // Enough for any input: no byte yields more than one unit, and four-byte sequences yield two.
    result.reserve(static_cast<qsizetype>(text.size()));
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            result += QChar(c);
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(text.substr(i));
        if (length == 0) {
            // Only this byte is consumed and the next is judged afresh, so E2 82 41 becomes
            // U+DCE2, U+DC82 and "A".
            result += QChar(static_cast<char16_t>(kEscapeBase + c));
            ++i;
            continue;
        }
        const char32_t code = Decode(text.substr(i, length));
        if (code >= 0x10000) {
            result += QChar(QChar::highSurrogate(code));
            result += QChar(QChar::lowSurrogate(code));
        } else {
            result += QChar(static_cast<char16_t>(code));
        }
        i += length;
    }
    return result;
}

std::string FromQt(const QString& text) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        // Pairs must be tested before escapes, since a real pair's low half can lie in the escape
        // range: U+1F480 is D83D DC80, and its second unit would otherwise turn into the byte
        // 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            Encode(QChar::surrogateToUcs4(unit, text[i + 1].unicode()), result);
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            result += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            Encode(0xFFFD, result); // half of a pair that Qt itself broke
        } else {
            Encode(unit, result);
        }
    }
    return result;
}

} // namespace kb
