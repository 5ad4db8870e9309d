// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramOptions.h"

namespace kb {

// Turns the argument list into a ProgramOptions in one pass from left to right, and builds the
// help text. Parsing touches nothing outside its result, so main can run it once before Qt starts
// and again after Qt has removed its own options. Problems go into Error rather than stopping the
// pass, and an unknown option counts as a file.
ProgramOptions ReadProgramOptions(const std::vector<std::string>& Arguments) {
    ProgramOptions options;
    bool filesOnly = false;
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& argument = Arguments[i];
        if (filesOnly) {
            // A second "--" also lands here and names a file.
            options.Files.push_back(argument);
        } else if (argument == "--") {
            filesOnly = true;
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--run") {
            options.Run = true;
        } else if (argument == "--continue") {
            options.Continue = true;
        } else if (argument == "--preset" || argument.starts_with("--preset=")) {
            // "--preset" has 8 characters, so anything longer carries its name after the "=":
            // "--preset=Doom" gives "Doom" from position 9, and "--preset=" gives an empty name,
            // which is an error.
            const bool joined = argument.size() > 8;
            if (!joined && i + 1 >= Arguments.size()) {
                options.Error = "--preset needs the name of a preset.";
                continue;
            }
            // The separate form uses up the next argument whatever it looks like: "--preset --run"
            // chooses a preset called "--run" and leaves Run false.
            options.Preset = joined ? argument.substr(9) : Arguments[++i];
            if (options.Preset.empty()) {
                options.Error = "--preset needs the name of a preset.";
            }
        } else {
            options.Files.push_back(argument);
        }
    }
    // An earlier error about --preset is kept rather than replaced.
    if (options.Run && options.Continue && options.Error.empty()) {
        options.Error = "--run and --continue cannot be given together.";
    }
    return options;
}

std::string HelpText(std::string_view Program) {
    const std::string name(Program);
    return "Usage: " + name +
           " [--preset NAME] [--run | --continue] [FILE...]\n"
           "A launcher for Doom-engine games.\n"
           "\n"
           "  --preset NAME  start with the preset NAME chosen\n"
           "  --run          start the game at once, as Run does\n"
           "  --continue     continue the newest save of the preset (without a save,\n"
           "                 or with an engine that cannot load one, as --run)\n"
           "  --help, -h     show this text and end\n"
           "  --             every argument after it names a file\n"
           "  FILE...        additional files for the game; they replace the saved list\n"
           "                 (with --preset, they are added to the preset's own files)\n"
           "\n"
           "An unknown preset name ends the program with exit status 1.\n";
}

} // namespace kb
