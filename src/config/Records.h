// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plain records the program works on: engines, game WADs, where the
// program keeps its files. The state that holds them is in modDefinitions.h.

#include "config/clsStringArray.h"

#include <array>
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

} // namespace kb
