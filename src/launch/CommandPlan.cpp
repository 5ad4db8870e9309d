// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/CommandPlan.h"

#include "launch/DemoFiles.h"
#include "launch/DesktopEntry.h"
#include "launch/EngineStart.h"
#include "launch/NetGame.h"
#include "text/AsciiText.h"
#include "text/PathText.h"

namespace kb {

namespace {

// What sets a network game's launcher apart from Run's.
std::string NetGameExtra(const NetGameChoice& Net) {
    // Host is settled first, so Search and Address count only for a game that is joined, and
    // Address is named only when Search is off.
    if (Net.Mode == NetMode::Host) {
        return "hosting a network game";
    }
    return Net.Search ? "joining a network game" : "joining " + Net.Address;
}

// Each refusal in PlanCommand leaves through here: only Reason is filled, so Plan and the names
// keep their defaults.
CommandPlan Incomplete(std::string Reason) {
    CommandPlan command;
    command.Reason = std::move(Reason);
    return command;
}

} // namespace

CommandPlan PlanCommand(const LaunchRecords& State, Selection Choice, CommandKind Kind) {
    // Choice is a copy, so the caller's selection stays as it was. Kind overwrites both flags,
    // which leaves at most one on, and none for Run, Launch and Multiplayer.
    Choice.RecordDemo = Kind == CommandKind::Record;
    Choice.PlayDemo = Kind == CommandKind::Playback;
    if (Kind != CommandKind::Multiplayer) {
        Choice.NetGame.reset();
    }
    // This has to come before the two list lookups below. An index of -1 cast to std::size_t would
    // read far outside the list. The skill is checked for every kind but Launch.
    if (const auto missing =
            ValidateSelection(State.Engines, State.IWads, Choice, Kind != CommandKind::Launch)) {
        return Incomplete(*missing);
    }
    const EngineInfo& engine = State.Engines[static_cast<std::size_t>(Choice.Engine)];
    std::string arguments;
    switch (Kind) {
    case CommandKind::Launch:
        arguments = LaunchCommandLine(State.Engines, State.IWads, Choice);
        break;
    case CommandKind::Playback:
        if (Choice.PlayDemoFile.empty()) {
            return Incomplete(std::string(kNoPlaybackDemoMessage));
        }
        arguments = RunCommandLine(State.Engines, State.IWads, State.PWads, Choice);
        break;
    case CommandKind::Record:
        // The file name has to be in Choice before RunCommandLine and, further down, RunFiles are
        // given it.
        Choice.DemoFileName = RecordingDemoFile(engine, State.ConfigFile, State.Layout.Installed);
        arguments = RunCommandLine(State.Engines, State.IWads, State.PWads, Choice);
        break;
    case CommandKind::Multiplayer: {
        // An absent network game becomes a default one, so the dereferences here and at the naming
        // step always find a value.
        if (!Choice.NetGame) {
            Choice.NetGame.emplace();
        }
        const NetGameArguments net = PlanNetGame(engine, *Choice.NetGame);
        if (!net.Reason.empty()) {
            return Incomplete(net.Reason);
        }
        arguments = RunCommandLine(State.Engines, State.IWads, State.PWads, Choice);
        break;
    }
    case CommandKind::Run:
        arguments = RunCommandLine(State.Engines, State.IWads, State.PWads, Choice);
        break;
    }
    const bool launch = Kind == CommandKind::Launch;
    // Both the argument text and the file list come from the same finished Choice, so any change
    // to Choice belongs above this call.
    const EngineStartPlan start = PlanEngineStart(
        State, engine, arguments, launch ? LaunchFiles(State, Choice) : RunFiles(State, Choice));
    if (!start.Reason.empty()) {
        // The general message for the button comes first, then the particular reason on a line of
        // its own.
        return Incomplete(std::string(launch ? kLaunchFailedMessage : kRunFailedMessage) + "\r\n" +
                          start.Reason);
    }
    // From here on Reason stays "", which tells the caller that Plan can be started.
    CommandPlan command;
    command.Plan = start.Plan;
    command.Game = State.IWads[static_cast<std::size_t>(Choice.IWad)].Name;
    if (Kind != CommandKind::Launch) {
        command.Map = AsciiUpper(Choice.MapName);
    }
    command.Engine = engine.RealName;
    if (Kind == CommandKind::Record) {
        command.Extra = "recording a demo";
    } else if (Kind == CommandKind::Playback) {
        command.Extra = "playing back " + std::string(NamePart(Choice.PlayDemoFile));
    } else if (Kind == CommandKind::Multiplayer) {
        command.Extra = NetGameExtra(*Choice.NetGame);
    }
    return command;
}

std::string LauncherName(const CommandPlan& Command) {
    std::string name = LauncherName(Command.Game, Command.Map, Command.Engine);
    // With Extra "recording a demo", the name gets ", recording a demo" at its end; a plain Run or
    // Launch has no Extra and keeps the bare name.
    return Command.Extra.empty() ? name : name + ", " + Command.Extra;
}

std::string LauncherFileName(const CommandPlan& Command) {
    return LauncherFileName(Command.Game, Command.Map, Command.Engine, Command.Extra);
}

} // namespace kb
