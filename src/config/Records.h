// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plain records the program works on: engines, game WADs, where the
// program keeps its files. The state that holds them is in modDefinitions.h.

#include "config/NetPlay.h"
#include "config/clsStringArray.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kb {

// Two texts: Name is shown to the user, Value is the machine value (a path,
// an extension, a switch).
struct NameValue {
    std::string Name;
    std::string Value;
    bool operator==(const NameValue&) const = default;
};

inline constexpr int kOptionCount = 16;
using EngineOptions = std::array<bool, kOptionCount>;

struct EngineInfo {
    std::string RealName;
    std::string Executable;
    std::string DemoExt;
    std::vector<NameValue> FileTypes;
    std::vector<NameValue> Parameters;
    // Switches that introduce files of a type instead of "-file": Name is
    // the extension (matched in any case), Value the switch ("-deh").
    std::vector<NameValue> FileSwitches;
    // Its network play; empty when its file says nothing of it.
    EngineNetPlay NetPlay;
    std::string Path;
    // The engine's Flathub application id ("" when it has none): without a
    // program of its own it may be installed as a Flatpak.
    std::string Flatpak;
    // Path is the Flatpak installation that start-up found the engine in,
    // not a folder the user chose: it is not stored, but looked for again
    // at every start, so that an engine uninstalled since is not found.
    bool FoundAsFlatpak = false;
    // Where the engine keeps its saves and how it loads one, "" where the
    // engine file does not say (then nothing is added to its command line):
    // the switch that names the save folder ("-savedir"), the switch that
    // loads a save at start ("-loadgame"), whether that switch takes the
    // save's file name relative to the save folder (otherwise its slot
    // number), and the pattern of the save files' names ("doomsav*.dsg").
    std::string SaveFolderSwitch;
    std::string LoadGameSwitch;
    bool LoadGameByFile = false;
    std::string SaveFilePattern;
    // The switch that names the engine's own configuration file ("-config").
    std::string ConfigSwitch;
    // Options[j]: Parameters[j] is switched on. Only the first sixteen
    // parameters can be.
    EngineOptions Options{};
};

// Where an installed program keeps what. A portable program (Installed
// false) keeps everything in its own folder and uses none of the others.
struct ProgramLayout {
    bool Installed = false;
    std::string DataFolder;   // shipped, only read: engines/, autodetect.cfg
    std::string ConfigFolder; // the user's: kestrelbay.cfg, engines/
    std::string HomeFolder;   // the default "lastdir"
    // The user's data ($XDG_DATA_HOME/kestrelbay): the presets' own folders.
    std::string UserDataFolder{};
};

// What starting an engine reads besides the selection: the lists, and where
// the program and its files are. ProgramState (modDefinitions.h) holds it
// with the rest of the state; launch/ sees only this part.
struct LaunchRecords {
    // The folder of the running program; tests point it at a temporary folder.
    // Bare program names are completed from it.
    std::string ProgramFolder;
    ProgramLayout Layout;

    // Where start-up looks for engine programs, in order. main() fills it
    // from the environment; empty means nowhere.
    std::vector<std::string> EngineSearchPath;

    std::string ConfigFile;

    std::vector<EngineInfo> Engines;
    std::int32_t EngineCount() const { return static_cast<std::int32_t>(Engines.size()); }

    std::vector<NameValue> IWads;
    std::int32_t IWadCount() const { return static_cast<std::int32_t>(IWads.size()); }

    clsStringArray PWads;
};

} // namespace kb
