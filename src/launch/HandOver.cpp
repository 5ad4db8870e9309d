// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/HandOver.h"

#include <algorithm>
#include <cstdint>

namespace kb {

namespace {

// Packs an argument list into one byte string and reads it back from bytes that may arrive in
// pieces. EncodeHandOver writes the fixed header, then a length and the bytes for each argument;
// DecodeHandOver walks the same layout with a running offset. Both hold the message to the same
// two limits. The decoder keeps nothing between calls, so the caller passes it everything received
// so far, from the first byte.
constexpr std::string_view kMagic = "KBHO";
constexpr char kVersion = 1;
// 4 magic bytes, 1 version byte and 4 bytes of count: 9 bytes before the first argument.
constexpr std::size_t kHeader = kMagic.size() + 1 + 4;

void PutNumber(std::string& out, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

// The caller must have checked that four bytes exist from at. The cast to unsigned char keeps a
// byte such as 0xff from being sign-extended over the higher ones.
std::uint32_t NumberAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

} // namespace

std::optional<std::string> EncodeHandOver(const std::vector<std::string>& Arguments) {
    if (Arguments.size() > kHandOverMostArguments) {
        return std::nullopt;
    }
    std::string message(kMagic);
    message.push_back(kVersion);
    PutNumber(message, Arguments.size());
    for (const std::string& argument : Arguments) {
        // The subtraction cannot wrap: the check at the end of each pass keeps message within the
        // limit.
        if (argument.find('\0') != std::string::npos ||
            argument.size() > kHandOverMostBytes - message.size()) {
            return std::nullopt;
        }
        PutNumber(message, argument.size());
        message += argument;
        // The check above left out the four length bytes, so the total is tested again.
        if (message.size() > kHandOverMostBytes) {
            return std::nullopt;
        }
    }
    return message;
}

HandOverRead DecodeHandOver(std::string_view Bytes) {
    HandOverRead read;
    const auto malformed = [&read] {
        read.Status = HandOverRead::State::Malformed;
        read.Arguments.clear();
        return read;
    };
    const auto incomplete = [&read] {
        // Drops the arguments already read, so a partial list is not returned; Status still has
        // its initial Incomplete.
        read.Arguments.clear();
        return read;
    };
    // A wrong beginning is known from its first bytes.
    const std::size_t known = std::min(Bytes.size(), kMagic.size());
    if (Bytes.substr(0, known) != kMagic.substr(0, known)) {
        return malformed();
    }
    if (Bytes.size() > kMagic.size() && Bytes[kMagic.size()] != kVersion) {
        return malformed();
    }
    if (Bytes.size() < kHeader) {
        return read;
    }
    const std::uint32_t count = NumberAt(Bytes, kMagic.size() + 1);
    if (count > kHandOverMostArguments) {
        return malformed();
    }
    std::size_t at = kHeader;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Bytes.size() < at + 4) {
            return incomplete();
        }
        const std::uint32_t length = NumberAt(Bytes, at);
        at += 4;
        // Testing length alone first keeps at + length from wrapping where std::size_t has 32
        // bits.
        if (length > kHandOverMostBytes || at + length > kHandOverMostBytes) {
            return malformed();
        }
        if (Bytes.size() < at + length) {
            return incomplete();
        }
        std::string_view argument = Bytes.substr(at, length);
        if (argument.find('\0') != std::string_view::npos) {
            return malformed();
        }
        read.Arguments.emplace_back(argument);
        at += length;
    }
    read.Status = HandOverRead::State::Complete;
    read.Used = at;
    return read;
}

} // namespace kb
