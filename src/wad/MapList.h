#pragma once

// Maps of a WAD, found by the directory's structure, not by name: a lump
// directly followed by a lump named exactly "THINGS" is a map marker, and its
// cleaned name (case kept) is the map's name.

#include "wad/clsWad.h"

#include <optional>
#include <string>
#include <vector>

namespace kb {

// What FillMapList fills: the map box of a window, or anything else.
class MapBox {
public:
    virtual ~MapBox() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::string& Item) = 0;
};

// The map names in directory order, duplicates included. The ten lumps after
// a marker are never taken for markers themselves, so a map of fewer than
// ten lumps hides a marker among them.
std::vector<std::string> MapNames(const clsWad& Wad);

// The lowest map name, compared byte by byte (a proper prefix is lower; no
// case folding or locale: E1M10 is below E1M2). Ten lumps are skipped only
// after a marker that became the lowest so far. Nothing when there is no map.
std::optional<std::string> LowestMap(const clsWad& Wad);
std::optional<std::string> LowestMap(const std::string& FileName);

// Replaces the box's list with MapNames of the file; a missing file or one
// that is not a WAD leaves the box empty.
void FillMapList(const std::string& FileName, MapBox& Box);

} // namespace kb
