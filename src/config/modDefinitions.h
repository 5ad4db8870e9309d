// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The records the program works on, and the one object that holds the
// program's state. There are no mutable globals: start-up creates one
// ProgramState and hands it by reference to everything that needs it.

#include "config/clsStringArray.h"
#include "settings/clsConfiguration.h"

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
    std::string Path;
    // The engine's Flathub application id ("" when it has none): without a
    // program of its own it may be installed as a Flatpak.
    std::string Flatpak;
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
};

struct ProgramState {
    // The folder of the running program; tests point it at a temporary folder.
    // Bare program names are completed from it.
    std::string ProgramFolder;
    ProgramLayout Layout;

    // Where start-up looks for engine programs and game WADs, in order.
    // main() fills them from the environment; empty means nowhere.
    std::vector<std::string> EngineSearchPath;
    std::vector<std::string> IWadSearchPath;
    // The exports/bin folders of the Flatpak installations, in order.
    std::vector<std::string> FlatpakSearchPath;

    // The arguments the program was started with, after its own name. Each
    // one stands for a path (the shell has already removed the quotes).
    std::vector<std::string> CommandLine;

    clsConfiguration Config;
    std::string ConfigFile;

    std::vector<EngineInfo> Engines;
    std::int32_t EngineCount() const { return static_cast<std::int32_t>(Engines.size()); }

    std::vector<NameValue> IWads;
    std::int32_t IWadCount() const { return static_cast<std::int32_t>(IWads.size()); }
    // The paths of the game WADs the user removed from the list: start-up
    // never adds them again.
    std::vector<std::string> RemovedIWads;

    clsStringArray PWads;

    clsConfiguration AutoDetect;
};

} // namespace kb
