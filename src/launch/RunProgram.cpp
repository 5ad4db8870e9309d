// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/RunProgram.h"

#include "desktop/Desktop.h"
#include "text/AsciiText.h"
#include "text/PathText.h"
#include "text/UrlScheme.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kb {

namespace {

namespace fs = std::filesystem;

// A name without any path or drive part lives in the program's own folder.
std::string CompleteName(const std::string& programFolder, const std::string& fileName) {
    if (fileName.find_first_of("/\\:") != std::string::npos || programFolder.empty()) {
        return fileName;
    }
    return JoinPath(WithoutTrailingSlash(programFolder), fileName);
}

enum class Target { Program, Document, Missing };

Target Classify(const std::string& name) {
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    constexpr auto anyExec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if (status.type() == fs::file_type::regular &&
        (status.permissions() & anyExec) != fs::perms::none) {
        return Target::Program;
    }
    if (fs::exists(status)) {
        return Target::Document;
    }
    // The desktop would accept any path and fail later where nobody sees it,
    // so a file that is not there is refused here.
    return HasUrlScheme(name) ? Target::Document : Target::Missing;
}

// Starts a file known to be an executable program.
bool Start(Desktop& desktop, const std::string& name, const std::string& arguments, bool wait) {
    // What FolderOfFile gives for a file known to exist, without asking the
    // file system again.
    const StartPlan plan = PlanStart("", name, arguments);
    const auto process = desktop.StartProcess(plan.Program, plan.Arguments, plan.Folder);
    if (!process) {
        return false;
    }
    if (wait) {
        desktop.WaitForProcess(*process);
    }
    return true;
}

} // namespace

namespace {

// Why Name cannot be started as a program; "" when it can.
std::string NotAProgram(const std::string& name) {
    // The file system would see only the part before a NUL.
    if (name.find('\0') != std::string::npos) {
        return "The file " + name.substr(0, name.find('\0')) + " does not exist.";
    }
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (!fs::exists(status)) {
        return "The file " + name + " does not exist.";
    }
    if (status.type() != fs::file_type::regular) {
        return status.type() == fs::file_type::directory ? name + " is a folder, not a program."
                                                         : name + " is not a program file.";
    }
    // Whether this user may run it, as the start itself will ask.
    if (::access(name.c_str(), X_OK) != 0) {
        return "The file " + name +
               " is not executable: it lacks the permission to run as a program.";
    }
    return {};
}

} // namespace

StartPlan PlanStart(const std::string& ProgramFolder, const std::string& FileName,
                    const std::string& Arguments) {
    StartPlan plan;
    plan.Program = CompleteName(ProgramFolder, FileName);
    plan.Arguments = SplitArguments(Arguments);
    plan.Folder = std::string(FolderThroughLastSlash(plan.Program));
    return plan;
}

StartResult StartPlanned(Desktop& desktop, const StartPlan& Plan, bool Wait) {
    if (std::string reason = NotAProgram(Plan.Program); !reason.empty()) {
        return {false, std::move(reason)};
    }
    const auto process = desktop.StartProcess(Plan.Program, Plan.Arguments, Plan.Folder);
    if (!process) {
        return {false, ""};
    }
    if (Wait) {
        desktop.WaitForProcess(*process);
    }
    return {true, ""};
}

bool RunProgram(Desktop& desktop, const std::string& ProgramFolder, const std::string& FileName,
                const std::string& Arguments, [[maybe_unused]] int ShowCmd, bool Wait) {
    const std::string name = CompleteName(ProgramFolder, FileName);
    // The file system would see only the part before a NUL.
    if (name.find('\0') != std::string::npos) {
        return false;
    }
    switch (Classify(name)) {
    case Target::Program:
        return Start(desktop, name, Arguments, Wait);
    case Target::Document:
        return desktop.OpenDocument(name);
    case Target::Missing:
        break;
    }
    return false;
}

bool OpenDocumentFile(Desktop& desktop, const std::string& ProgramFolder,
                      const std::string& FileName) {
    const std::string name = CompleteName(ProgramFolder, FileName);
    if (name.find('\0') != std::string::npos || Classify(name) == Target::Missing) {
        return false;
    }
    return desktop.OpenDocument(name);
}

std::string FolderOfFile(const std::string& FileName) {
    if (FileName.find('\0') != std::string::npos) {
        return "";
    }
    std::error_code error;
    const fs::file_status status = fs::status(FileName, error);
    switch (status.type()) {
    case fs::file_type::regular:
        return std::string(FolderThroughLastSlash(FileName));
    case fs::file_type::none: // the lookup itself failed: a name too long, a loop of links...
        return "";
    default: // not found, or not an ordinary file
        return FileName;
    }
}

std::vector<std::string> SplitArguments(std::string_view Arguments) {
    std::vector<std::string> pieces;
    std::string piece;
    int quotes = 0; // consecutive double quotes just read
    bool quoted = false;
    for (const char c : Arguments) {
        if (c == '"') {
            if (++quotes == 3) {
                quotes = 0;
                piece += '"';
            }
            continue;
        }
        // One quote opens or closes a group; two are an empty group.
        if (quotes == 1) {
            quoted = !quoted;
        }
        quotes = 0;
        if (!quoted && IsAsciiSpace(c)) {
            if (!piece.empty()) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace kb
