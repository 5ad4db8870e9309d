// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/EngineFolders.h"

#include "text/AsciiText.h"
#include "text/PathText.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {

// Answers where an engine's program is and whether it counts as a Flatpak. The test on disk shared
// by the folder search and the launcher check follows links, and asks for a regular file as well
// because a folder can carry execute permission too. IsFlatpakEngine judges the record's text
// alone, so it stays true after an uninstall; HasFlatpakLauncher then asks the disk.
bool IsExecutableFile(const std::string& Path) {
    struct stat info {};
    return ::stat(Path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(Path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindProgramFolder(std::string_view Name, const std::vector<std::string>& Folders) {
    if (Name.empty() || Name.find('/') != std::string_view::npos) {
        return {};
    }
    for (const std::string& folder : Folders) {
        if (IsExecutableFile(JoinPath(folder, Name))) {
            return folder;
        }
    }
    return {};
}

bool IsFlatpakAppId(std::string_view Id) {
    if (Id.empty() || Id.front() == '-') {
        return false;
    }
    int parts = 1;
    // Starting as if after a dot makes a leading dot count as an empty part, like the second dot
    // in "org..game".
    char before = '.';
    for (const char c : Id) {
        const bool allowed =
            IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-' || c == '.';
        if (!allowed || (c == '.' && before == '.')) {
            return false;
        }
        parts += c == '.' ? 1 : 0;
        before = c;
    }
    // A trailing dot leaves an empty last part. "org.game" has two parts and is refused,
    // "org.game.App" has three.
    return before != '.' && parts >= 3;
}

bool IsFlatpakEngine(const EngineInfo& Engine) {
    return IsFlatpakAppId(Engine.Flatpak) &&
           WithoutTrailingSlash(Engine.Path).ends_with("/flatpak/exports/bin");
}

bool HasFlatpakLauncher(const EngineInfo& Engine) {
    return IsExecutableFile(JoinPath(Engine.Path, Engine.Flatpak));
}

std::string NotFoundReason(const EngineInfo& Engine, const std::vector<std::string>& Folders) {
    std::string text = "The program " + Engine.Executable + " was not found in ";
    if (Folders.empty()) {
        text += "any folder";
    }
    for (std::size_t i = 0; i < Folders.size(); ++i) {
        if (i > 0) {
            // Folders A, B, C read "A, B or C" without a Flatpak id; with one, commas run
            // throughout because the "or" follows below.
            text += i + 1 == Folders.size() && Engine.Flatpak.empty() ? " or " : ", ";
        }
        text += Folders[i];
    }
    if (!Engine.Flatpak.empty()) {
        text += " or among the installed Flatpak programs (Flathub: " + Engine.Flatpak + ")";
    }
    text += ". Its folder can be set in the setup dialog.";
    return text;
}

} // namespace kb
