// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntheticWad.h"

#include "wad/LittleEndian.h"

#include <cstdio>
#include <fstream>

namespace kb::bench {

namespace {

// Lays out a PWAD in one buffer: a 12-byte header, the data of the THINGS lumps, then a directory
// of 16 bytes per lump. SyntheticWad computes the sizes first and then fills the zeroed buffer in
// place, and WriteSyntheticWad puts the result in a file. This table holds the lumps that follow a
// map marker, in the order they are written.
constexpr const char* kMapLumps[] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                     "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

// The four bytes from at on must already exist, as nothing here grows the buffer.
void Put32(std::string& bytes, std::size_t at, std::int32_t value) {
    PutInt32LE(reinterpret_cast<std::uint8_t*>(bytes.data() + at), value);
}

} // namespace

std::string SyntheticWad(std::int32_t lumps, std::int32_t mapEvery) {
    // Only the THINGS lumps carry data: ten bytes each.
    constexpr std::int32_t kThingsSize = 10;
    // Only whole groups count as maps, and mapEvery must not be 0. With 25 lumps and mapEvery 11
    // there are 2 maps, 20 data bytes and a directory at 32; lumps 22 to 24 become fillers.
    const std::int32_t maps = lumps / mapEvery;
    const std::int32_t dataSize = maps * kThingsSize;
    const std::int32_t dirOffset = 12 + dataSize;
    std::string bytes(static_cast<std::size_t>(dirOffset) + 16 * std::size_t(lumps), '\0');
    bytes.replace(0, 4, "PWAD");
    Put32(bytes, 4, lumps);
    Put32(bytes, 8, dirOffset);

    std::int32_t dataAt = 12;
    char name[16];
    for (std::int32_t i = 0; i < lumps; ++i) {
        const std::size_t entry = static_cast<std::size_t>(dirOffset) + 16 * std::size_t(i);
        const std::int32_t inMap = i % mapEvery;
        std::int32_t size = 0;
        if (inMap == 0 && i / mapEvery < maps) {
            std::snprintf(name, sizeof name, "M%07d", static_cast<int>(i / mapEvery));
        } else if (inMap >= 1 && inMap <= 10 && i / mapEvery < maps) {
            std::snprintf(name, sizeof name, "%s", kMapLumps[inMap - 1]);
            size = inMap == 1 ? kThingsSize : 0;
        } else {
            // The remainder keeps the number to seven digits, so the name fills its eight bytes
            // exactly; lump 12,345,678 becomes L2345678.
            std::snprintf(name, sizeof name, "L%07d", static_cast<int>(i % 10000000));
        }
        Put32(bytes, entry, size == 0 ? 0 : dataAt);
        Put32(bytes, entry + 4, size);
        // A shorter name keeps the buffer's zeros as padding, and an eight-letter one such as
        // BLOCKMAP is stored without a terminator.
        for (int k = 0; k < 8 && name[k] != '\0'; ++k) {
            bytes[entry + 8 + static_cast<std::size_t>(k)] = name[k];
        }
        if (size > 0) {
            bytes.replace(static_cast<std::size_t>(dataAt), static_cast<std::size_t>(size),
                          static_cast<std::size_t>(size), 'T');
            dataAt += size;
        }
    }
    return bytes;
}

bool WriteSyntheticWad(const std::string& path, std::int32_t lumps, std::int32_t mapEvery) {
    const std::string bytes = SyntheticWad(lumps, mapEvery);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace kb::bench
