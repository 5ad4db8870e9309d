// SPDX-License-Identifier: GPL-3.0-or-later
#include "WadBuilder.h"

#include "TempDir.h"

#include <cstdio>

namespace kb::test {

// The builder's calls only collect items and overrides; Bytes() lays them out anew each time, and
// Write() stores that result. Being const, both can be called repeatedly on one builder.
std::string Le32(std::int32_t value) {
    // Shifting the unsigned pattern gives negatives their two's complement bytes: -1 becomes FF FF
    // FF FF, 258 becomes 02 01 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int k = 0; k < 4; ++k) {
        bytes[static_cast<std::size_t>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
    }
    return bytes;
}

WadBuilder::WadBuilder(std::string_view type) : type_(type) {}

WadBuilder& WadBuilder::Lump(std::string_view name, std::string_view data) {
    items_.push_back({std::string(name), std::string(data), std::nullopt, 0});
    return *this;
}

WadBuilder& WadBuilder::Entry(std::string_view name, std::int32_t offset, std::int32_t size) {
    items_.push_back({std::string(name), {}, offset, size});
    return *this;
}

WadBuilder& WadBuilder::Map(std::string_view name, int lumpsAfterThings) {
    static constexpr const char* kMapLumps[] = {"LINEDEFS", "SIDEDEFS", "VERTEXES",
                                                "SEGS",     "SSECTORS", "NODES",
                                                "SECTORS",  "REJECT",   "BLOCKMAP"};
    Lump(name);
    Lump("THINGS", std::string(10, 'T'));
    for (int k = 0; k < lumpsAfterThings; ++k) {
        // Beyond the nine known names the lumps are called EXTRA: 11 gives two of them after
        // BLOCKMAP.
        Lump(k < 9 ? kMapLumps[k] : "EXTRA", "x");
    }
    return *this;
}

WadBuilder& WadBuilder::Filler(int count) {
    for (int k = 0; k < count; ++k) {
        char name[16];
        // The counter runs on across calls; the remainder keeps names at eight characters, so
        // FILL0000 follows FILL9999.
        std::snprintf(name, sizeof name, "FILL%04d", fillers_++ % 10000);
        Lump(name);
    }
    return *this;
}

WadBuilder& WadBuilder::Type(std::string_view tag) {
    type_ = tag;
    return *this;
}

WadBuilder& WadBuilder::LumpCount(std::int32_t count) {
    count_ = count;
    return *this;
}

WadBuilder& WadBuilder::DirectoryOffset(std::int32_t offset) {
    dirOffset_ = offset;
    return *this;
}

WadBuilder& WadBuilder::Truncate(std::size_t length) {
    truncate_ = length;
    return *this;
}

std::string WadBuilder::Bytes() const {
    std::string data;
    std::string directory;
    // 12 for a four-byte tag; another length moves the data and the offsets along with it.
    const std::size_t headerSize = type_.size() + 8;
    for (const Item& item : items_) {
        // An empty lump shares its offset with the next one: sizes 0 and 4 give offsets 12 and 12,
        // and a directory at 16.
        std::int32_t offset =
            item.offset.value_or(static_cast<std::int32_t>(headerSize + data.size()));
        std::int32_t size = item.offset ? item.size : static_cast<std::int32_t>(item.data.size());
        std::string name = item.name.substr(0, 8);
        name.resize(8, '\0');
        directory += Le32(offset) + Le32(size) + name;
        data += item.data;
    }
    const auto realOffset = static_cast<std::int32_t>(headerSize + data.size());
    std::string bytes = type_ + Le32(count_.value_or(static_cast<std::int32_t>(items_.size()))) +
                        Le32(dirOffset_.value_or(realOffset)) + data + directory;
    // Only ever shortens: resize() to a greater length would append NULs.
    if (truncate_ && *truncate_ < bytes.size()) {
        bytes.resize(*truncate_);
    }
    return bytes;
}

std::string WadBuilder::Write(const std::string& path) const {
    WriteFile(path, Bytes());
    return path;
}

} // namespace kb::test
