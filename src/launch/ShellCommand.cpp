// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/ShellCommand.h"

namespace kb {

// Turns a StartPlan into shell text in layers: ShellScript wraps ShellCommand, which passes the
// folder, the program and each argument through ShellQuoted.
std::string ShellQuoted(std::string_view Text) {
    std::string quoted = "'";
    for (const char c : Text) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and reopens them.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string ShellCommand(const StartPlan& Plan) {
    std::string line;
    // The && keeps the program from running when cd fails.
    if (!Plan.Folder.empty()) {
        line = "cd -- " + ShellQuoted(Plan.Folder) + " && ";
    }
    line += ShellQuoted(Plan.Program);
    for (const std::string& argument : Plan.Arguments) {
        line += ' ';
        line += ShellQuoted(argument);
    }
    return line;
}

std::string ShellScript(const StartPlan& Plan) {
    return "#!/bin/sh\n" + ShellCommand(Plan) + "\n";
}

} // namespace kb
