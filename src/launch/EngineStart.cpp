// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/EngineStart.h"

#include "config/EngineFolders.h"
#include "text/NormalPath.h"
#include "text/PathText.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

namespace kb {

namespace {

bool IsFolder(const std::string& Path) {
    struct stat info {};
    return ::stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where a sandboxed engine finds one file, and what it must be granted.
struct SandboxFile {
    std::string Folder;     // the folder shared: a path, "host-os" or "host-etc"
    std::string Inside;     // the file's folder as the engine sees it
    std::string NormalFile; // the file, "." and ".." taken out
    std::string Refusal;    // why the file cannot be handed ("" when it can)
};

// The first one or two names of a normal absolute path: "/usr", "/run/host".
std::string_view TopFolder(std::string_view Path, int Names) {
    std::size_t end = 0;
    for (int i = 0; i < Names && end != std::string_view::npos; ++i) {
        end = Path.find('/', end + 1);
    }
    return Path.substr(0, end);
}

// Flatpak keeps these for itself: a grant there is ignored.
bool IsReservedFolder(std::string_view Top, std::string_view TopTwo) {
    for (const std::string_view reserved :
         {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/app", "/dev", "/proc"}) {
        if (Top == reserved) {
            return true;
        }
    }
    return TopTwo == "/run/host" || TopTwo == "/run/flatpak";
}

// How the sandbox reaches File; an empty Folder for a file it is not given
// (a relative one, or one in the root, which cannot be shared).
SandboxFile PlaceInSandbox(const std::string& File, bool Write) {
    SandboxFile place;
    if (!File.starts_with('/')) {
        return place;
    }
    place.NormalFile = LexicallyNormal(File);
    const std::string folder(FolderBeforeLastSlash(place.NormalFile));
    if (folder.empty()) {
        return place;
    }
    const std::string_view top = TopFolder(place.NormalFile, 1);
    if (top == "/usr" || top == "/etc") {
        if (Write) {
            place.Refusal = "The Flatpak engine cannot write " + File + ": Flatpak shares " +
                            std::string(top) + " with it only to read.";
            return place;
        }
        place.Folder = top == "/usr" ? "host-os" : "host-etc";
        place.Inside = "/run/host" + folder;
        return place;
    }
    if (IsReservedFolder(top, TopFolder(place.NormalFile, 2))) {
        const std::string_view reserved = top == "/run" ? TopFolder(place.NormalFile, 2) : top;
        place.Refusal = "The Flatpak engine cannot be given " + File + ": Flatpak keeps " +
                        std::string(reserved) +
                        " for itself. Move the file into another folder to use it.";
        return place;
    }
    place.Folder = folder;
    place.Inside = folder;
    return place;
}

} // namespace

std::string FlatpakFilesystemOption(const std::string& Folder, bool Writable) {
    std::string option = "--filesystem=";
    for (const char c : Folder) {
        if (c == '\\' || c == ':') {
            option += '\\';
        }
        option += c;
    }
    option += Writable ? ":rw" : ":ro";
    return option;
}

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

FlatpakRun FlatpakRunArguments(const std::string& Id, const EngineFiles& Files,
                               const std::vector<std::string>& EngineArguments) {
    FlatpakRun run;
    // Each folder shared, in the order first met, and whether it is written.
    std::vector<std::pair<std::string, bool>> shared;
    // The folders the engine sees files in: outside -> inside.
    std::unordered_map<std::string, std::string> inside;
    const auto share = [&](const std::string& File, bool Write) {
        SandboxFile place = PlaceInSandbox(File, Write);
        if (!place.Refusal.empty()) {
            run.Reason = std::move(place.Refusal);
            return false;
        }
        if (place.Folder.empty()) {
            return true;
        }
        const auto known = std::find_if(shared.begin(), shared.end(), [&](const auto& entry) {
            return entry.first == place.Folder;
        });
        if (known == shared.end()) {
            shared.emplace_back(place.Folder, Write);
        } else {
            known->second = known->second || Write;
        }
        inside.emplace(FolderBeforeLastSlash(place.NormalFile), std::move(place.Inside));
        return true;
    };
    // A folder also written is given once, writable.
    for (const std::string& file : Files.Read) {
        if (!share(file, false)) {
            return run;
        }
    }
    for (const std::string& file : Files.Write) {
        if (!share(file, true)) {
            return run;
        }
    }
    run.Arguments = {"run"};
    // The read-only folders first, then the writable ones.
    for (const bool writing : {false, true}) {
        for (const auto& [folder, writable] : shared) {
            if (writable != writing) {
                continue;
            }
            // "host-os" and "host-etc" are never writable and need no escapes.
            run.Arguments.push_back(FlatpakFilesystemOption(folder, writable));
        }
    }
    // An id never starts with "-": flatpak takes the first argument that
    // does not for the application, and hands it everything after.
    run.Arguments.push_back(Id);
    for (const std::string& argument : EngineArguments) {
        if (argument.starts_with('/')) {
            const std::string normal = LexicallyNormal(argument);
            const auto folder = inside.find(std::string(FolderBeforeLastSlash(normal)));
            if (folder != inside.end()) {
                run.Arguments.push_back(JoinPath(folder->second, NamePart(normal)));
                continue;
            }
        }
        run.Arguments.push_back(argument);
    }
    return run;
}

EngineStartPlan PlanEngineStart(const LaunchRecords& State, const EngineInfo& Engine,
                                const std::string& Arguments, const EngineFiles& Files) {
    EngineStartPlan plan;
    const bool flatpakEngine = IsFlatpakEngine(Engine);
    // An uninstalled Flatpak leaves its folder, but not its launcher.
    if (Engine.Path.empty() || (flatpakEngine && !HasFlatpakLauncher(Engine))) {
        plan.Reason = NotFoundReason(Engine, State.EngineSearchPath);
        return plan;
    }
    if (!flatpakEngine) {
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
    FlatpakRun run = FlatpakRunArguments(Engine.Flatpak, Files, SplitArguments(Arguments));
    if (!run.Reason.empty()) {
        plan.Reason = std::move(run.Reason);
        return plan;
    }
    const std::string folder = IsFolder(Engine.Path) ? Engine.Path : State.Layout.HomeFolder;
    plan.Plan = {JoinPath(flatpakFolder, "flatpak"), std::move(run.Arguments),
                 JoinPath(folder, "")};
    return plan;
}

StartResult StartEngine(Desktop& desktop, const LaunchRecords& State, const EngineInfo& Engine,
                        const std::string& Arguments, const EngineFiles& Files, bool Wait) {
    const EngineStartPlan plan = PlanEngineStart(State, Engine, Arguments, Files);
    if (!plan.Reason.empty()) {
        return {false, plan.Reason};
    }
    // What starts is the plan itself, the same the command window shows.
    return StartPlanned(desktop, plan.Plan, Wait);
}

} // namespace kb
