// SPDX-License-Identifier: GPL-3.0-or-later
#include "wad/MapList.h"

#include "wad/DirectoryReader.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace kb {

namespace {

constexpr std::string_view kThings = "THINGS";
constexpr std::string_view kTextMap = "TEXTMAP";
// Lumps after a binary map's marker that the scans never examine as
// markers. A text (UDMF) map may be as short as its marker, TEXTMAP and
// ENDMAP, so after one only its TEXTMAP is passed over.
constexpr std::int64_t kMapSkip = 10;
constexpr std::int64_t kTextMapSkip = 1;

// Whether a name can be "THINGS" or "TEXTMAP" once cleaned: most names
// already differ in their first byte. Kept apart from MapSkipAfter so that
// the scan's loop holds only this test.
inline bool MayBeMapLump(const std::uint8_t* name) {
    return name[0] == 'T' || name[0] == 0 || name[0] == ' ';
}

// The lumps to pass over when the lump is the first of a map (THINGS or
// TEXTMAP), else 0.
std::int64_t MapSkipAfter(const std::uint8_t* name) {
    // Nearly always spelled so; anything else (padding with spaces, in
    // front or behind) is cleaned first.
    if (std::memcmp(name, "THINGS\0\0", kWadNameSize) == 0) {
        return kMapSkip;
    }
    if (std::memcmp(name, "TEXTMAP\0", kWadNameSize) == 0) {
        return kTextMapSkip;
    }
    char buffer[kWadNameSize];
    const std::string_view clean = CleanEntryName(name, buffer);
    return clean == kThings ? kMapSkip : clean == kTextMap ? kTextMapSkip : 0;
}

// Calls Found(index, name, skip) for each lump at or after index 0 that is
// directly followed by a lump named "THINGS" or "TEXTMAP", in directory
// order; skip is the number of lumps that map's kind passes over. Found
// returns the lowest index at which the next marker may lie (markers before
// it are passed over), or -1 to stop.
template <typename Found>
void ForEachMarker(const std::string& fileName, Found found) {
    DirectoryReader reader(fileName);
    std::int64_t earliest = 0;              // the lowest index a marker may have
    std::int64_t expected = 0;              // where the next piece would begin
    std::uint8_t before[kWadNameSize] = {}; // the name of the lump before the piece
    DirectoryReader::Piece piece;
    while (reader.Next(piece)) {
        if (piece.First != expected) {
            std::fill(std::begin(before), std::end(before), 0); // left out: zeros
        }
        // Entry k is a THINGS whose marker is entry k - 1.
        for (std::int64_t k = std::max<std::int64_t>(0, earliest + 1 - piece.First);
             k < piece.Count; ++k) {
            const std::uint8_t* entry = piece.Entries + k * kWadEntrySize;
            if (!MayBeMapLump(entry + kWadNameAt)) {
                continue;
            }
            const std::int64_t skip = MapSkipAfter(entry + kWadNameAt);
            if (skip == 0) {
                continue;
            }
            const std::uint8_t* name = k == 0 ? before : entry - kWadEntrySize + kWadNameAt;
            char buffer[kWadNameSize];
            earliest = found(piece.First + k - 1, CleanEntryName(name, buffer), skip);
            if (earliest < 0) {
                return;
            }
            k = std::max(k, earliest - piece.First); // the loop adds the 1
        }
        std::memcpy(before,
                    piece.Entries + std::size_t(piece.Count - 1) * kWadEntrySize + kWadNameAt,
                    kWadNameSize);
        expected = std::int64_t{piece.First} + piece.Count;
    }
}

} // namespace

MapListing MapNames(const std::string& FileName, std::int32_t Limit) {
    MapListing listing;
    if (Limit <= 0) {
        return listing;
    }
    ForEachMarker(
        FileName,
        [&](std::int64_t marker, std::string_view name, std::int64_t skip) -> std::int64_t {
            if (listing.Names.size() == static_cast<std::size_t>(Limit)) {
                listing.More = true;
                return -1;
            }
            listing.Names.emplace_back(name);
            return marker + skip + 1;
        });
    return listing;
}

std::optional<std::string> LowestMap(const std::string& FileName) {
    std::optional<std::string> best;
    ForEachMarker(
        FileName,
        [&](std::int64_t marker, std::string_view name, std::int64_t skip) -> std::int64_t {
            // string_view compares as unsigned bytes, so "\xC9" sorts above "M".
            if (best && !(name < std::string_view(*best))) {
                return marker + 1;
            }
            best = std::string(name);
            return marker + skip + 1;
        });
    return best;
}

void FillMapList(const std::string& FileName, MapBox& Box) {
    Box.SetMaps(MapNames(FileName));
}

} // namespace kb
