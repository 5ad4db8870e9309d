// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A command taken out of the program: onto the clipboard as one sh line,
// into a desktop launcher, or into an sh script. Shared by the main window's
// menu and the "Command line" window. A command that is not complete shows
// its message instead, as its button would.

#include "launch/CommandPlan.h"

namespace kb {

class Desktop;
struct ProgramState;

// The clipboard gets the line's bytes as they are, also those that are no
// UTF-8.
void CopyCommand(Desktop& desktop, const CommandPlan& Command);

// Writes the launcher into the desktop's applications folder and says where.
void CreateDesktopLauncher(Desktop& desktop, const CommandPlan& Command);

// Asks where, then writes an executable script.
void SaveCommandScript(const ProgramState& State, Desktop& desktop, const CommandPlan& Command);

// The folder desktop launchers go to: $XDG_DATA_HOME/applications.
std::string LauncherFolder();

} // namespace kb
