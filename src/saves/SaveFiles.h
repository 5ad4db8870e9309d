// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The saved games in a folder, as an engine wrote them. A save file is
// outside input: whatever it holds, reading it is bounded and never throws.

#include <cstdint>
#include <string>
#include <vector>

namespace kb {

struct SaveGame {
    std::string Path;     // the whole path
    std::string FileName; // its last part
    // What the file says of itself; both "" when no reader understood it.
    std::string Description;       // as the player typed it
    std::string Map;               // the map's lump name ("MAP07", "E1M3")
    std::int64_t ModifiedTime = 0; // seconds since the epoch
    bool Understood = false;       // a reader knew the file's format
};

// The regular files in Folder whose names match Pattern (a shell pattern,
// "doomsav*.dsg"; several may be given separated by ';'), newest first, each
// read for its description and map. An unreadable or missing folder gives an
// empty list.
std::vector<SaveGame> ListSaves(const std::string& Folder, const std::string& Pattern);

// One save file, read as ListSaves reads each.
SaveGame ReadSaveGame(const std::string& Path);

} // namespace kb
