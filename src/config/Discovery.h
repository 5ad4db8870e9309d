// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the engines and game WADs already installed where Linux puts them,
// so that a new user does not have to point the program at each one.

#include "config/EngineFolders.h"
#include "config/ProgramLayout.h"
#include "config/modDefinitions.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kb {

// Where engine programs are looked for, in order: each entry of PATH, then
// /usr/local/games and /usr/games (not on root's PATH in Debian), each
// folder once, where it first comes. Empty and relative entries are left
// out: a found folder is stored and used from anywhere.
std::vector<std::string> EngineSearchPath(const Environment& Env);

// Where game WADs are looked for, in order: DOOMWADDIR; each entry of
// DOOMWADPATH (separated by ":"); then for $XDG_DATA_HOME (default
// ~/.local/share) and each entry of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share) its games/doom, doom and
// games/doom3bfg/base/wads. Empty and relative entries are left out.
std::vector<std::string> IWadSearchPath(const Environment& Env);

// The game folders of the stores, in order: in every Steam library (the
// Steam folders themselves, native and Flatpak, and the libraries their
// steamapps/libraryfolders.vdf names) the known game folders under
// steamapps/common; then each folder in ~/GOG Games (also minigalaxy's
// default) and in ~/Games/Heroic. Only folders that exist, each once.
std::vector<std::string> StoreSearchPath(const Environment& Env);

// The folders under a Steam library's steamapps/common that hold game WADs.
inline constexpr const char* kSteamGameFolders[] = {
    "Doom 2/base",
    "Doom 2/finaldoombase",
    "Ultimate Doom/base",
    "Ultimate Doom/rerelease",
    "Final Doom/base",
    "Master Levels of Doom/doom2",
    "DOOM 3 BFG Edition/base/wads",
};

// Where the launchers of installed Flatpak programs are: the user's
// installation ($XDG_DATA_HOME/flatpak/exports/bin), then the system's
// (/var/lib/flatpak/exports/bin).
std::vector<std::string> FlatpakSearchPath(const Environment& Env);

// Gives every engine whose Path is empty the folder FindProgramFolder finds
// for its executable, else, for an engine with a Flatpak id, the first of
// State.FlatpakSearchPath that holds that id's launcher (FoundAsFlatpak is
// then set). A folder that is set is never changed; an engine found nowhere
// keeps its empty Path.
void FindEngines(ProgramState& State, const std::vector<std::string>& Folders);

// The game WADs in Folders, as full paths: regular files (or links to them)
// whose name ends in ".wad" in any letter case and that are game WADs as
// the setup dialog tells them (IsGameWad: the tag "IWAD" in a WAD header).
// Folder by folder, file names in byte order; a folder or a file reached
// twice (the same file on the same device) is taken the first time. Folders
// that cannot be read are skipped. Only regular files, or links to them,
// are opened. A path in Known is neither opened nor returned, though the
// file it leads to counts as met.
std::vector<std::string> FindIWads(const std::vector<std::string>& Folders,
                                   const std::unordered_set<std::string>& Known = {});

// The title to suggest for a game WAD: AutoDetect's entry for its file name in
// lower case, else the file name itself. A "|" would split the stored entry,
// so none is left in the title.
std::string SuggestedTitle(const clsConfiguration& AutoDetect, std::string_view Path);

// The most games the list holds: the stored position of the chosen one is a
// 16-bit number.
inline constexpr std::size_t kMostIWads = 32768;

inline constexpr std::string_view kTooManyIWadsMessage =
    "Kestrelbay found more game WADs than its list can hold (32768). The others were not "
    "added.";

// Appends the game WADs FindIWads finds to IWads, titled by SuggestedTitle,
// leaving out the paths listed already and those in RemovedIWads, and adding
// none beyond kMostIWads. False when some were left out for that limit; they
// go to LeftOut when it is given. Selects nothing.
bool AddFoundIWads(ProgramState& State, const std::vector<std::string>& Folders,
                   std::vector<std::string>* LeftOut = nullptr);

// Whether kTooManyIWadsMessage is news: true when LeftOut (the games
// AddFoundIWads left out) is not the set left out when it was last said. The
// settings keep a hash of that set under "leftoutiwads", so that the same
// games found again at every start are told of once; none left out forgets
// it.
bool NewlyLeftOutIWads(ProgramState& State, std::vector<std::string> LeftOut);

// The position of the game a first start selects: freedoom2.wad, else
// doom2.wad (file names in any letter case), else the first; -1 for none.
int PreferredIWad(const std::vector<NameValue>& IWads);

// The position of the first engine whose folder is known; -1 for none.
int FirstFoundEngine(const std::vector<EngineInfo>& Engines);

} // namespace kb
