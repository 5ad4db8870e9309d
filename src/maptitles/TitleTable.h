// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The titles the original games carry inside the engines, not in their
// data: a shipped settings file, maptitles.cfg, with one block of titles per
// game ("doom2 { MAP01 = "Entryway"; ... }") and "games", which names the
// block of each game WAD by file name ("doom2.wad = "doom2";"). The games'
// own level names, which DeHackEd Text blocks replace, are made from them:
// "E1M1: Hangar" for the episodes, "level 1: entryway" for the others.

#include "maptitles/Dehacked.h"
#include "maptitles/MapTitles.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace kb {

class SettingsNode;

inline constexpr std::string_view kTitleTableType = "Kestrelbay map titles";

class TitleTable {
public:
    // A file that is missing, damaged or of another type gives an empty table.
    static TitleTable Load(const std::string& FileName);
    static TitleTable Parse(std::string_view Text);

    // The titles of the game WAD, by its file name in any case (the folder
    // does not count); nullptr for a game the table does not know.
    const MapTitles* GameTitles(std::string_view GamePath) const;
    // The set of numbered level names the game uses: TNT's and Plutonia's
    // by their blocks "tnt" and "plutonia", Doom II's for any other game.
    Mission MissionOf(std::string_view GamePath) const;
    const BuiltInNames& BuiltIn(Mission GameMission) const;

private:
    static TitleTable FromRoot(const SettingsNode& Root);

    std::map<std::string, std::string> games_; // lower-case file name -> block
    std::map<std::string, MapTitles> blocks_;
    std::array<BuiltInNames, 3> builtIn_;
};

} // namespace kb
