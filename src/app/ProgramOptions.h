// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own options, read from its arguments (after Qt has taken
// its own out). Every other argument names a file, as it always has.

#include <string>
#include <string_view>
#include <vector>

namespace kb {

struct ProgramOptions {
    std::string Preset;    // --preset NAME: start with that preset chosen
    bool Run = false;      // --run: start the game as Run does
    bool Continue = false; // --continue: continue the newest save
    bool Help = false;     // --help
    std::vector<std::string> Files;
    // Why the arguments cannot be used ("" when they can).
    std::string Error;
};

// "--preset NAME" and "--preset=NAME", "--run", "--continue", "--help" (or
// "-h"); "--" ends the options, so that a file named like one still opens.
ProgramOptions ReadProgramOptions(const std::vector<std::string>& Arguments);

// What --help prints.
std::string HelpText(std::string_view Program);

} // namespace kb
