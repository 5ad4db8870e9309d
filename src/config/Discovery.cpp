// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Discovery.h"

#include "text/AsciiText.h"
#include "text/PathText.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kb {

namespace {

// The absolute entries of a ":"-separated list, in order.
void AddEntries(std::vector<std::string>& Folders, std::string_view List,
                std::string_view Suffix = {}) {
    std::size_t start = 0;
    while (start <= List.size()) {
        std::size_t end = List.find(':', start);
        if (end == std::string_view::npos) {
            end = List.size();
        }
        const std::string_view entry = List.substr(start, end - start);
        if (entry.starts_with('/')) {
            std::string folder(WithoutTrailingSlash(entry));
            Folders.push_back(Suffix.empty() ? std::move(folder) : JoinPath(folder, Suffix));
        }
        start = end + 1;
    }
}

// A value that is set and not empty; XDG treats an empty one as unset.
std::string_view SetOr(const std::optional<std::string>& Value, std::string_view Default) {
    return Value && !Value->empty() ? std::string_view(*Value) : Default;
}

bool IsExecutableFile(const std::string& Path) {
    struct stat info {};
    return ::stat(Path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(Path.c_str(), X_OK) == 0;
}

bool HasWadEnding(std::string_view Name) {
    return Name.size() > 4 && AsciiLower(Name.substr(Name.size() - 4)) == ".wad";
}

} // namespace

std::vector<std::string> EngineSearchPath(const Environment& Env) {
    std::vector<std::string> folders;
    if (Env.Path) {
        AddEntries(folders, *Env.Path);
    }
    folders.emplace_back("/usr/local/games");
    folders.emplace_back("/usr/games");
    return folders;
}

std::vector<std::string> IWadSearchPath(const Environment& Env) {
    std::vector<std::string> folders;
    if (Env.DoomWadDir) {
        // One folder: a ":" in it is part of its name.
        if (Env.DoomWadDir->starts_with('/')) {
            folders.emplace_back(WithoutTrailingSlash(*Env.DoomWadDir));
        }
    }
    if (Env.DoomWadPath) {
        AddEntries(folders, *Env.DoomWadPath);
    }
    std::string dataHome(SetOr(Env.XdgDataHome, ""));
    if (!dataHome.starts_with('/')) {
        dataHome = JoinPath(HomeFolder(Env), ".local/share");
    }
    AddEntries(folders, dataHome, "games/doom");
    AddEntries(folders, SetOr(Env.XdgDataDirs, "/usr/local/share:/usr/share"), "games/doom");
    return folders;
}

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

void FindEngines(ProgramState& State, const std::vector<std::string>& Folders) {
    for (EngineInfo& engine : State.Engines) {
        if (engine.Path.empty()) {
            engine.Path = FindProgramFolder(engine.Executable, Folders);
        }
    }
}

std::vector<std::string> FindIWads(const std::vector<std::string>& Folders) {
    std::vector<std::string> found;
    std::set<std::filesystem::path> seen;
    for (const std::string& folder : Folders) {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            if (HasWadEnding(name)) {
                names.push_back(std::move(name));
            }
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::string path = JoinPath(folder, name);
            if (!IsGameWad(path)) {
                continue;
            }
            std::error_code realError;
            std::filesystem::path real = std::filesystem::canonical(path, realError);
            if (realError) {
                real = path;
            }
            if (seen.insert(std::move(real)).second) {
                found.push_back(std::move(path));
            }
        }
    }
    return found;
}

std::string SuggestedTitle(const clsConfiguration& AutoDetect, std::string_view Path) {
    const std::string_view name = NamePart(Path);
    std::string title;
    if (const auto suggestion = AutoDetect.ReadSetting(AsciiLower(name))) {
        title = ValueText(*suggestion);
    }
    if (title.empty()) {
        title = name;
    }
    std::erase(title, '|');
    return title;
}

void AddFoundIWads(ProgramState& State, const std::vector<std::string>& Folders) {
    for (std::string& path : FindIWads(Folders)) {
        const bool listed = std::any_of(State.IWads.begin(), State.IWads.end(),
                                        [&](const NameValue& iwad) { return iwad.Value == path; });
        if (!listed) {
            State.IWads.push_back({SuggestedTitle(State.AutoDetect, path), std::move(path)});
        }
    }
}

} // namespace kb
