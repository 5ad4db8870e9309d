// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/modDialog.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/RunProgram.h"
#include "settings/SettingValue.h"
#include "text/PathText.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace kb {

namespace {

// "desc|pattern|desc|pattern": a description left without its pattern is dropped.
std::vector<FileFilter> ParseFilter(std::string_view filter) {
    std::vector<std::string_view> parts;
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        parts.push_back(filter.substr(0, bar));
        if (bar == std::string_view::npos) {
            break;
        }
        filter.remove_prefix(bar + 1);
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    }
    return filters;
}

// "lastdir", or the folder of FileName when that names an existing file.
std::string StartFolder(const ProgramState& state, const std::string& fileName) {
    std::string folder = LastDir(state);
    if (!fileName.empty()) {
        const std::string ofFile = FolderOfFile(fileName);
        if (!ofFile.empty() && ofFile != fileName) {
            folder = ofFile;
        }
    }
    return folder;
}

// The deepest folder that holds every path, without the "/" that ends it
// (the root as ""), so that the folder, a "/" and the rest of a path give
// that path exactly; the rest may then hold folders of its own. Nothing
// when the paths share no folder at all.
std::optional<std::string> CommonFolder(const std::vector<std::string>& paths) {
    std::string_view folder = FolderBeforeLastSlash(paths.front());
    for (;;) {
        const bool holdsAll = std::all_of(paths.begin(), paths.end(), [folder](const auto& path) {
            return path.size() > folder.size() + 1 && path.starts_with(folder) &&
                   path[folder.size()] == '/';
        });
        if (holdsAll) {
            return std::string(folder);
        }
        if (folder.empty()) {
            return std::nullopt;
        }
        folder = FolderBeforeLastSlash(folder);
    }
}

} // namespace

std::string LastDir(const ProgramState& State) {
    return ValueText(State.Config.ReadSetting("lastdir", std::string()).value());
}

std::string ChooseOpenFile(ProgramState& State, Desktop& desktop, const std::string& Title,
                           std::string_view Filter, const std::string& FileName,
                           std::uint32_t Flags) {
    OpenFileRequest request;
    request.title = Title;
    request.filters = ParseFilter(Filter);
    request.startFolder = StartFolder(State, FileName);
    request.multiple = (Flags & OFN_ALLOWMULTISELECT) != 0;
    request.mustExist = (Flags & OFN_FILEMUSTEXIST) != 0;

    const std::vector<std::string> chosen = desktop.AskOpenFiles(request);
    if (chosen.empty()) {
        return {};
    }
    std::string answer;
    std::string folder;
    if (chosen.size() == 1 || !request.multiple) {
        answer = chosen.front();
        folder = FolderBeforeLastSlash(answer);
    } else {
        // The files may come from several folders (names typed with their
        // paths): the answer's folder is the one that holds them all, and
        // each name is the rest of its path, so that every file keeps its
        // own folder.
        const std::optional<std::string> common = CommonFolder(chosen);
        if (!common) {
            return {};
        }
        folder = *common;
        answer = folder;
        for (const std::string& path : chosen) {
            answer += '\0';
            answer += std::string_view(path).substr(folder.size() + 1);
        }
    }
    State.Config.WriteSetting("lastdir", folder);
    return TrimBuffer(answer);
}

std::string ChooseSaveFile(const ProgramState& State, Desktop& desktop, const std::string& Title,
                           std::string_view Filter, const std::string& FileName,
                           std::uint32_t Flags, int& FilterIndex) {
    SaveFileRequest request;
    request.title = Title;
    request.filters = ParseFilter(Filter);
    request.startFolder = StartFolder(State, FileName);
    request.confirmOverwrite = (Flags & OFN_OVERWRITEPROMPT) != 0;

    const SaveFileAnswer answer = desktop.AskSaveFile(request);
    FilterIndex = answer.filterIndex;
    return TrimBuffer(answer.path);
}

std::string ChooseFolder(Desktop& desktop, const std::string& Title) {
    return TrimBuffer(desktop.AskFolder(Title));
}

std::string TrimBuffer(std::string_view Text) {
    const std::size_t pair = Text.find(std::string_view("\0\0", 2));
    return std::string(pair == std::string_view::npos ? Text : Text.substr(0, pair));
}

} // namespace kb
