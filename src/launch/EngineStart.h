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

// The "--filesystem=" option of flatpak that shares Folder, read-only or
// writable: each "\" or ":" in the folder's name gets a "\" before it, or
// flatpak would end the name there and take the rest for the mode.
std::string FlatpakFilesystemOption(const std::string& Folder, bool Writable);

// The arguments of `flatpak run` for application Id, or why the files cannot
// be handed to it (Reason).
// - Each absolute file, "." and ".." taken out of its path (flatpak refuses
//   them), is shared by its folder: read-only where files are read, writable
//   where one is written (which wins); each folder once, in the order of the
//   files, the read-only ones first. Relative files, and files in the root,
//   are not shared.
// - Flatpak keeps the system's folders for itself. A file under /usr is read
//   through "host-os" at /run/host/usr, one under /etc through "host-etc" at
//   /run/host/etc; one under /bin, /sbin, /lib*, /app, /dev, /proc, /run/host
//   or /run/flatpak, and one to write under /usr or /etc, cannot be handed.
// - Then comes Id, after every option, so that nothing in it can be read as
//   one; then EngineArguments, where each absolute path in the folder of a
//   file handed (the recording's name without its extension among them)
//   becomes the path the engine sees it at.
struct FlatpakRun {
    std::string Reason;
    std::vector<std::string> Arguments;
};
FlatpakRun FlatpakRunArguments(const std::string& Id, const EngineFiles& Files,
                               const std::vector<std::string>& EngineArguments);

// What StartEngine would start: the program, its arguments and working
// folder, or why it cannot (Reason, as StartEngine gives it).
struct EngineStartPlan {
    std::string Reason;
    StartPlan Plan;
};
EngineStartPlan PlanEngineStart(const LaunchRecords& State, const EngineInfo& Engine,
                                const std::string& Arguments, const EngineFiles& Files);

// Starts Engine with Arguments (an argument text, split as SplitArguments
// does) exactly as PlanEngineStart plans it, through StartPlanned, waiting
// when Wait is true. An engine found nowhere, or a Flatpak engine
// whose launcher is gone (it was uninstalled), is not started, and the
// reason names its program and every folder it was looked for in. A Flatpak
// engine starts as `flatpak run` (flatpak found on State.EngineSearchPath)
// with FlatpakRunArguments, in its own folder, or the home folder when that
// is gone; any other as its own program, in its folder.
StartResult StartEngine(Desktop& desktop, const LaunchRecords& State, const EngineInfo& Engine,
                        const std::string& Arguments, const EngineFiles& Files, bool Wait);

} // namespace kb
