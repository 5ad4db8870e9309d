// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one object that holds the program's state. There are no mutable
// globals: start-up creates one ProgramState and hands it by reference to
// everything that needs it. Its plain part, LaunchRecords, is in Records.h.

#include "config/Records.h"
#include "settings/clsConfiguration.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kb {

struct ProgramState : LaunchRecords {
    // Where start-up looks for game WADs, in order. main() fills it from the
    // environment; empty means nowhere.
    std::vector<std::string> IWadSearchPath;
    // The exports/bin folders of the Flatpak installations, in order.
    std::vector<std::string> FlatpakSearchPath;

    // The arguments the program was started with, after its own name. Each
    // one stands for a path (the shell has already removed the quotes).
    std::vector<std::string> CommandLine;

    clsConfiguration Config;

    // The paths of the game WADs the user removed from the list: start-up
    // never adds them again.
    std::vector<std::string> RemovedIWads;

    clsConfiguration AutoDetect;
};

} // namespace kb
