#include "ui/modDialog.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/RunProgram.h"
#include "settings/SettingValue.h"
#include "text/PathText.h"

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
    std::string folder = ValueText(state.Config.ReadSetting("lastdir", std::string()).value());
    if (!fileName.empty()) {
        const std::string ofFile = FolderOfFile(fileName);
        if (!ofFile.empty() && ofFile != fileName) {
            folder = ofFile;
        }
    }
    return folder;
}

} // namespace

std::string ChooseOpenFile(ProgramState& State, Desktop& Desktop, const std::string& Title,
                           std::string_view Filter, const std::string& FileName,
                           std::uint32_t Flags) {
    OpenFileRequest request;
    request.title = Title;
    request.filters = ParseFilter(Filter);
    request.startFolder = StartFolder(State, FileName);
    request.multiple = (Flags & OFN_ALLOWMULTISELECT) != 0;
    request.mustExist = (Flags & OFN_FILEMUSTEXIST) != 0;

    const std::vector<std::string> chosen = Desktop.ChooseOpenFiles(request);
    if (chosen.empty()) {
        return {};
    }
    std::string answer;
    std::string folder;
    if (chosen.size() == 1 || !request.multiple) {
        answer = chosen.front();
        folder = FolderPart(answer);
    } else {
        // A chooser picks several files in one folder. The folder is written
        // without a trailing "/" (the root as ""), so that folder + "/" + name
        // is always the file's path.
        folder = FolderPart(chosen.front());
        answer = folder;
        for (const std::string& path : chosen) {
            answer += '\0';
            answer += NamePart(path);
        }
    }
    State.Config.WriteSetting("lastdir", folder);
    return TrimBuffer(answer);
}

std::string ChooseSaveFile(const ProgramState& State, Desktop& Desktop, const std::string& Title,
                           std::string_view Filter, const std::string& FileName,
                           std::uint32_t Flags, int& FilterIndex) {
    SaveFileRequest request;
    request.title = Title;
    request.filters = ParseFilter(Filter);
    request.startFolder = StartFolder(State, FileName);
    request.confirmOverwrite = (Flags & OFN_OVERWRITEPROMPT) != 0;

    const SaveFileAnswer answer = Desktop.ChooseSaveFile(request);
    FilterIndex = answer.filterIndex;
    return TrimBuffer(answer.path);
}

std::string ChooseFolder(Desktop& Desktop, const std::string& Title) {
    return TrimBuffer(Desktop.ChooseFolder(Title));
}

std::string TrimBuffer(std::string_view Text) {
    const std::size_t pair = Text.find(std::string_view("\0\0", 2));
    return std::string(pair == std::string_view::npos ? Text : Text.substr(0, pair));
}

} // namespace kb
