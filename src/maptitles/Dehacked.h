// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// DeHackEd patches (DEHACKED lumps, .deh and .bex files) rename maps by
// replacing the games' own level names: in a BEX [STRINGS] section by key
// ("HUSTR_7 = MAP07: Outer Storage Warehouse"), or in a "Text <old> <new>"
// block that gives the old text and the new one, character counts first.
// HUSTR_ExMy name the episode maps; HUSTR_n, PHUSTR_n and THUSTR_n name
// MAPnn of Doom II, The Plutonia Experiment and TNT: Evilution, and only the
// set of the game that is played counts.

#include "maptitles/MapTitles.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace kb {

// Which set of numbered level names the game uses.
enum class Mission { Doom2, Tnt, Plutonia };

// The games' own level names ("level 1: entryway", "E1M1: Hangar") in lower
// case, each with the map it names for the game played.
using BuiltInNames = std::unordered_map<std::string, std::string>;

// The map a key names for the mission ("HUSTR_7" -> "MAP07"), or "".
std::string MapOfKey(std::string_view Key, Mission GameMission);

void ReadDehacked(std::string_view Text, Mission GameMission, const BuiltInNames& BuiltIn,
                  MapTitles& Titles);

} // namespace kb
