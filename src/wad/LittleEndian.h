// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Signed 32-bit numbers as WAD files store them: little-endian, byte by byte,
// whatever the host's byte order and alignment.

#include <cstdint>

namespace kb {

inline std::int32_t GetInt32LE(const std::uint8_t* bytes) {
    const std::uint32_t value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(value);
}

inline void PutInt32LE(std::uint8_t* bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[2] = static_cast<std::uint8_t>(bits >> 16);
    bytes[3] = static_cast<std::uint8_t>(bits >> 24);
}

} // namespace kb
