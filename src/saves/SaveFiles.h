// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The saved games in a folder, as an engine wrote them. A save file is
// outside input: whatever it holds, reading it is bounded and never throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kb {

inline constexpr std::size_t kMaxListedSaves = 100000;

struct SaveGame {
    std::string Path;     // the whole path
    std::string FileName; // its last part
    // What the file says of itself; both "" when no reader understood it.
    std::string Description; // as the player typed it
    std::string Map;         // the map's lump name ("MAP07", "E1M3")
    // The numbers a Doom-format save stores, 0 where it stores none
    // (GZDoom's saves name the map instead). The first nine maps of either
    // game are stored alike, and Map then gives the MAPnn reading: for a
    // game of episodes, DoomMapName(Episode, MapNumber, false) gives ExMy.
    int Skill = -1; // 0 to 4, -1 when unknown
    int Episode = 0;
    int MapNumber = 0;
    std::int64_t ModifiedTime = 0; // seconds since the epoch
    bool Understood = false;       // a reader knew the file's format
};

// The regular files in Folder whose names match Pattern (a shell pattern,
// "doomsav*.dsg"; several may be given separated by ';'), newest first (of
// two as new, the greater name first), each read for its description and
// map. An unreadable or missing folder gives an empty list. At most
// kMaxListedSaves files are read; further ones are left out.
std::vector<SaveGame> ListSaves(const std::string& Folder, const std::string& Pattern);

// One save file, read as ListSaves reads each.
SaveGame ReadSaveGame(const std::string& Path);

} // namespace kb
