// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/EngineStart.h"

#include "config/EngineFolders.h"
#include "text/PathText.h"

#include <algorithm>
#include <sys/stat.h>
#include <unordered_set>

namespace kb {

namespace {

// The folder of a file, when it is a path the sandbox can be given.
std::string FolderToShare(const std::string& Path) {
    const std::string folder(FolderBeforeLastSlash(Path));
    return Path.starts_with('/') && !folder.empty() ? folder : std::string();
}

bool IsFolder(const std::string& Path) {
    struct stat info {};
    return ::stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

EngineFiles RunFiles(const LaunchRecords& State, const Selection& Choice) {
    EngineFiles files = LaunchFiles(State, Choice);
    for (const std::string& file : State.PWads.Items()) {
        files.Read.push_back(file);
    }
    if (Choice.RecordDemo) {
        files.Write.push_back(Choice.DemoFileName);
    } else if (Choice.PlayDemo) {
        files.Read.push_back(Choice.PlayDemoFile);
    }
    return files;
}

EngineFiles LaunchFiles(const LaunchRecords& State, const Selection& Choice) {
    EngineFiles files;
    if (Choice.IWad >= 0 && Choice.IWad < State.IWadCount()) {
        files.Read.push_back(State.IWads[static_cast<std::size_t>(Choice.IWad)].Value);
    }
    return files;
}

std::vector<std::string> FlatpakRunArguments(const std::string& Id, const EngineFiles& Files,
                                             const std::vector<std::string>& EngineArguments) {
    std::vector<std::string> arguments{"run"};
    std::unordered_set<std::string> written;
    for (const std::string& file : Files.Write) {
        written.insert(FolderToShare(file));
    }
    std::unordered_set<std::string> given;
    for (const std::string& file : Files.Read) {
        const std::string folder = FolderToShare(file);
        if (!folder.empty() && !written.contains(folder) && given.insert(folder).second) {
            arguments.push_back("--filesystem=" + folder + ":ro");
        }
    }
    for (const std::string& file : Files.Write) {
        const std::string folder = FolderToShare(file);
        if (!folder.empty() && given.insert(folder).second) {
            arguments.push_back("--filesystem=" + folder + ":rw");
        }
    }
    arguments.push_back(Id);
    arguments.insert(arguments.end(), EngineArguments.begin(), EngineArguments.end());
    return arguments;
}

EnginePlan PlanEngineStart(const LaunchRecords& State, const EngineInfo& Engine,
                           const std::string& Arguments, const EngineFiles& Files) {
    EnginePlan plan;
    if (Engine.Path.empty()) {
        plan.Reason = NotFoundReason(Engine, State.EngineSearchPath);
        return plan;
    }
    if (!IsFlatpakEngine(Engine)) {
        plan.Plan = PlanStart(State.ProgramFolder, EngineProgram(Engine), Arguments);
        return plan;
    }
    const std::string flatpakFolder = FindProgramFolder("flatpak", State.EngineSearchPath);
    if (flatpakFolder.empty()) {
        EngineInfo flatpak;
        flatpak.Executable = "flatpak";
        plan.Reason = NotFoundReason(flatpak, State.EngineSearchPath);
        return plan;
    }
    const std::string folder = IsFolder(Engine.Path) ? Engine.Path : State.Layout.HomeFolder;
    plan.Plan = {JoinPath(flatpakFolder, "flatpak"),
                 FlatpakRunArguments(Engine.Flatpak, Files, SplitArguments(Arguments)),
                 JoinPath(folder, "")};
    return plan;
}

ProgramStart StartEngine(Desktop& desktop, const LaunchRecords& State, const EngineInfo& Engine,
                         const std::string& Arguments, const EngineFiles& Files, bool Wait) {
    const EnginePlan plan = PlanEngineStart(State, Engine, Arguments, Files);
    if (!plan.Reason.empty()) {
        return {false, plan.Reason};
    }
    // What starts is the plan itself, the same the command window shows.
    return StartProgramWith(desktop, plan.Plan.Program, plan.Plan.Arguments, plan.Plan.Folder,
                            Wait);
}

} // namespace kb
