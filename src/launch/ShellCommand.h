// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program start written for a POSIX shell: one line that changes into the
// working folder and runs the program with its arguments, each quoted so
// that sh hands it over byte for byte.

#include "launch/RunProgram.h"

#include <string>
#include <string_view>

namespace kb {

// Text between single quotes, each single quote written as '\''. Every
// other byte, also one that is no UTF-8, stands for itself in sh.
std::string ShellQuoted(std::string_view Text);

// cd -- 'folder' && 'program' 'argument'... (no cd without a folder).
std::string ShellCommand(const StartPlan& Plan);

// The same command as an sh script: the "#!/bin/sh" line, then the command.
std::string ShellScript(const StartPlan& Plan);

} // namespace kb
