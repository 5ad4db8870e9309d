// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Portable or installed: where the program finds its shipped data and keeps
// the user's files, decided once at start-up from plain values.

#include "config/Records.h"

#include <optional>
#include <string>
#include <string_view>

namespace kb {

// The environment variables the program reads, as the bytes the system
// gives; nullopt when unset.
struct Environment {
    std::optional<std::string> Home{};
    std::optional<std::string> Path{};
    std::optional<std::string> XdgConfigHome{};
    std::optional<std::string> XdgDataHome{};
    std::optional<std::string> XdgDataDirs{};
    std::optional<std::string> DoomWadDir{};
    std::optional<std::string> DoomWadPath{};
};

// The running process's environment. When HOME is unset or empty, Home is
// the home folder of the user's password entry.
Environment ProcessEnvironment();

// Whether an engines folder (or a link to one) sits in ProgramFolder.
bool HasEnginesFolder(const std::string& ProgramFolder);

// The home folder: Env.Home when absolute, else "/".
std::string HomeFolder(const Environment& Env);

// Portable when an engines folder sits beside the program (EnginesBeside):
// everything lives in ProgramFolder. Otherwise the program is installed as
// <prefix>/bin/kestrelbay: the shipped data is <prefix>/share/kestrelbay and
// the user's files are in $XDG_CONFIG_HOME/kestrelbay (~/.config/kestrelbay
// when the variable is unset, empty or relative).
ProgramLayout ChooseLayout(std::string_view ProgramFolder, bool EnginesBeside,
                           const Environment& Env);

} // namespace kb
