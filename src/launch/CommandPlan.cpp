// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/CommandPlan.h"

#include "launch/DemoFiles.h"

namespace kb {

CommandPlan PlanCommand(const ProgramState& State, Selection Choice, CommandKind Kind) {
    Choice.RecordDemo = Kind == CommandKind::Record;
    Choice.PlayDemo = Kind == CommandKind::Playback;
    if (const auto missing = ValidateSelection(State, Choice, Kind != CommandKind::Launch)) {
        return {*missing, {}};
    }
    const EngineInfo& engine = State.Engines[static_cast<std::size_t>(Choice.Engine)];
    std::string arguments;
    switch (Kind) {
    case CommandKind::Launch:
        arguments = LaunchCommandLine(State, Choice);
        break;
    case CommandKind::Playback:
        if (Choice.PlayDemoFile.empty()) {
            return {std::string(kNoPlaybackDemoMessage), {}};
        }
        arguments = RunCommandLine(State, Choice);
        break;
    case CommandKind::Record:
        Choice.DemoFileName = TemporaryDemoFile(engine, State.ConfigFile);
        arguments = RunCommandLine(State, Choice);
        break;
    case CommandKind::Run:
        arguments = RunCommandLine(State, Choice);
        break;
    }
    return {"", PlanStart(State.ProgramFolder, EngineProgram(engine), arguments)};
}

} // namespace kb
