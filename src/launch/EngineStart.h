// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting the chosen engine: its own program, or a Flatpak through
// `flatpak run`, which sees only the folders it is given.

#include "config/Records.h"
#include "launch/CommandLine.h"
#include "launch/RunProgram.h"

#include <string>
#include <vector>

namespace kb {

class Desktop;

// The files an engine is handed: to read, and to write (a recording).
struct EngineFiles {
    std::vector<std::string> Read;
    std::vector<std::string> Write;
};

// What Run, Record and Playback hand the engine: the game WAD, each
// additional file and the demo played are read; the recording is written.
EngineFiles RunFiles(const LaunchRecords& State, const Selection& Choice);
// What Launch hands it: the game WAD.
EngineFiles LaunchFiles(const LaunchRecords& State, const Selection& Choice);

// The arguments of `flatpak run` for application Id: read access to the
// folder of each file read ("--filesystem=<folder>:ro"), read and write
// access to the folder of each file written (":rw", which wins), each folder
// once, then Id, then EngineArguments unchanged.
std::vector<std::string> FlatpakRunArguments(const std::string& Id, const EngineFiles& Files,
                                             const std::vector<std::string>& EngineArguments);

// What StartEngine would start: the program, its arguments and working
// folder, or why it cannot (Reason, as StartEngine gives it).
struct EnginePlan {
    std::string Reason;
    StartPlan Plan;
};
EnginePlan PlanEngineStart(const LaunchRecords& State, const EngineInfo& Engine,
                           const std::string& Arguments, const EngineFiles& Files);

// Starts Engine with Arguments (an argument text, split as SplitArguments
// does) exactly as PlanEngineStart plans it, with StartProgramWith's checks,
// waiting when Wait is true. An engine found nowhere is not started, and the
// reason names its program and every folder it was looked for in. A Flatpak
// engine starts as `flatpak run` (flatpak found on State.EngineSearchPath),
// in its own folder, or the home folder when that is gone; any other as
// StartProgram would start it.
ProgramStart StartEngine(Desktop& desktop, const LaunchRecords& State, const EngineInfo& Engine,
                         const std::string& Arguments, const EngineFiles& Files, bool Wait);

} // namespace kb
