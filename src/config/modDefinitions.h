// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one object that holds the program's state. There are no mutable
// globals: start-up creates one ProgramState and hands it by reference to
// everything that needs it.

#include "config/Records.h"
#include "config/clsStringArray.h"
#include "settings/clsConfiguration.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kb {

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
