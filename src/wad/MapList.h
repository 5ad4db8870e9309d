// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Maps of a WAD, found by the directory's structure, not by name: a lump
// directly followed by a lump named exactly "THINGS" (a binary map) or
// "TEXTMAP" (a text map, UDMF) is a map marker, and its cleaned name (case
// kept) is the map's name.
//
// The directory is read from the file in pieces of fixed size, never whole,
// so that a file claiming a hundred million entries costs no more memory
// than a game's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kb {

// The map box stores its list positions as 16-bit numbers: it lists no more
// maps than positions 0 to 32767 can name.
inline constexpr std::int32_t kMaxListedMaps = 32768;

struct MapListing {
    std::vector<std::string> Names;
    bool More = false; // the file holds more maps than Names
};

// What FillMapList fills: the map box of a window, or anything else.
class MapBox {
public:
    virtual ~MapBox() = default;
    // Replaces the whole list.
    virtual void SetMaps(MapListing Maps) = 0;
};

// The map names in directory order, duplicates included, at most Limit of
// them. The ten lumps after a binary map's marker are never taken for
// markers themselves, so a map of fewer than ten lumps hides a marker among
// them; after a text map's marker only its TEXTMAP is passed over. A
// missing file or one that is not a WAD has none.
MapListing MapNames(const std::string& FileName, std::int32_t Limit = kMaxListedMaps);

// The lowest map name of the whole file, compared byte by byte (a proper
// prefix is lower; no case folding or locale: E1M10 is below E1M2). Lumps
// are skipped only after a marker that became the lowest so far. Nothing
// when there is no map.
std::optional<std::string> LowestMap(const std::string& FileName);

// Replaces the box's list with MapNames of the file.
void FillMapList(const std::string& FileName, MapBox& Box);

} // namespace kb
