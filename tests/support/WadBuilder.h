// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds WAD files from bytes for tests: a header, the lumps' data one after
// the other from offset 12, the directory after them. Knobs falsify what a
// damaged or hostile file would: the type tag, the lump count, the directory
// offset, entries that point anywhere, a cut-off end.
//
//     WadBuilder("IWAD").Map("MAP01").Lump("DEMO1", "data").Write(path);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::test {

// A signed 32-bit number as four little-endian bytes.
std::string Le32(std::int32_t value);

// The bytes of a text, as lump data.
inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class WadBuilder {
public:
    explicit WadBuilder(std::string_view type = "PWAD");

    // A lump with its data. The name is taken as raw bytes: up to 8, filled
    // with NULs ("AB\0CD" or "e1m1" go in exactly as given).
    WadBuilder& Lump(std::string_view name, std::string_view data = {});
    // A directory entry with no data of its own: offset and size as given.
    WadBuilder& Entry(std::string_view name, std::int32_t offset, std::int32_t size);
    // A map as the games have it: the marker, THINGS and the usual nine
    // lumps after it (the ten lumps the map scans skip). Fewer with
    // lumpsAfterThings.
    WadBuilder& Map(std::string_view name, int lumpsAfterThings = 9);
    // Filler lumps named FILL0000, FILL0001, ... with no data.
    WadBuilder& Filler(int count);

    WadBuilder& Type(std::string_view tag);           // any number of bytes
    WadBuilder& LumpCount(std::int32_t count);        // header's count, not the real one
    WadBuilder& DirectoryOffset(std::int32_t offset); // header's offset, not the real one
    WadBuilder& Truncate(std::size_t length);         // cut the file to its first bytes

    std::string Bytes() const;
    // Writes Bytes() to the file (created or replaced) and returns the path.
    std::string Write(const std::string& path) const;

private:
    struct Item {
        std::string name;
        std::string data;
        std::optional<std::int32_t> offset; // set: an entry without data
        std::int32_t size = 0;
    };

    std::string type_;
    std::vector<Item> items_;
    std::optional<std::int32_t> count_;
    std::optional<std::int32_t> dirOffset_;
    std::optional<std::size_t> truncate_;
    int fillers_ = 0;
};

} // namespace kb::test
