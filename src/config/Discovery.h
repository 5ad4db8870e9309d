// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the engines and game WADs already installed where Linux puts them,
// so that a new user does not have to point the program at each one.

#include "config/ProgramLayout.h"
#include "config/modDefinitions.h"

#include <string>
#include <string_view>
#include <vector>

namespace kb {

// Where engine programs are looked for, in order: each entry of PATH, then
// /usr/local/games and /usr/games (not on root's PATH in Debian). Empty and
// relative entries are left out: a found folder is stored and used from
// anywhere.
std::vector<std::string> EngineSearchPath(const Environment& Env);

// Where game WADs are looked for, in order: DOOMWADDIR; each entry of
// DOOMWADPATH (separated by ":"); $XDG_DATA_HOME/games/doom (default
// ~/.local/share/games/doom); each entry of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share) followed by /games/doom. Empty and relative
// entries are left out.
std::vector<std::string> IWadSearchPath(const Environment& Env);

// The first of Folders that holds an executable regular file (or a link to
// one) named Name; "" when none does, or when Name is empty or holds a "/".
std::string FindProgramFolder(std::string_view Name, const std::vector<std::string>& Folders);

// Gives every engine whose Path is empty the folder FindProgramFolder finds
// for its executable. A folder that is set is never changed; an engine found
// nowhere keeps its empty Path.
void FindEngines(ProgramState& State, const std::vector<std::string>& Folders);

// The game WADs in Folders, as full paths: regular files (or links to them)
// whose name ends in ".wad" in any letter case and that are game WADs as
// the setup dialog tells them (IsGameWad: the tag "IWAD" in a WAD header).
// Folder by folder, file names in byte order; a file reached twice (the same
// real path) is taken the first time. Folders that cannot be read are skipped.
std::vector<std::string> FindIWads(const std::vector<std::string>& Folders);

// The title to suggest for a game WAD: AutoDetect's entry for its file name in
// lower case, else the file name itself. A "|" would split the stored entry,
// so none is left in the title.
std::string SuggestedTitle(const clsConfiguration& AutoDetect, std::string_view Path);

// Appends the game WADs FindIWads finds to IWads, titled by SuggestedTitle.
// A path that is listed already is not added again. Selects nothing.
void AddFoundIWads(ProgramState& State, const std::vector<std::string>& Folders);

} // namespace kb
