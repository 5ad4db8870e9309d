// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Run, Launch, Record and Playback would start right now, spelt out,
// for showing and copying the command outside the program.

#include "config/Records.h"
#include "launch/CommandLine.h"
#include "launch/RunProgram.h"

#include <string>
#include <string_view>
#include <vector>

namespace kb {

// Multiplayer is Run with the network game the Multiplayer window chose.
enum class CommandKind { Run, Launch, Record, Playback, Multiplayer };

// Shown for Playback's command before a demo has been chosen.
inline constexpr std::string_view kNoPlaybackDemoMessage =
    "Playback asks for the demo to play when it is pressed. Once a demo has been played back, "
    "its command is shown here.";

struct CommandPlan {
    // Why the button would start nothing, the message it gives instead (an
    // incomplete selection, an engine found nowhere); "" when Plan holds the
    // start.
    std::string Reason;
    StartPlan Plan;
    // What a launcher made of it is named after: the game's title, the map
    // (not for Launch, which takes none) and the engine's name.
    std::string Game;
    std::string Map;
    std::string Engine;
    // What sets Record's and Playback's launchers apart from Run's.
    std::string Extra;
};

// The launcher's name and file name for the plan (DesktopEntry.h).
std::string LauncherName(const CommandPlan& Command);
std::string LauncherFileName(const CommandPlan& Command);

// Choice as the main window reads it; its run mode is replaced by Kind's.
// Record's demo goes where Record would put it. Multiplayer's network game
// is Choice's; every other kind starts none.
CommandPlan PlanCommand(const LaunchRecords& State, Selection Choice, CommandKind Kind);

} // namespace kb
