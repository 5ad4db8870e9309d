// SPDX-License-Identifier: GPL-3.0-or-later
#include "saves/SaveFiles.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <string_view>
#include <sys/stat.h>

namespace kb {
namespace {

bool Matches(const std::string& Name, const std::string& Patterns) {
    std::string_view rest = Patterns;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string one(rest.substr(0, end));
        if (!one.empty() && fnmatch(one.c_str(), Name.c_str(), 0) == 0) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

} // namespace

SaveGame ReadSaveGame(const std::string& Path) {
    SaveGame save;
    save.Path = Path;
    const std::size_t slash = Path.rfind('/');
    save.FileName = slash == std::string::npos ? Path : Path.substr(slash + 1);
    struct stat info {};
    if (stat(Path.c_str(), &info) == 0) {
        save.ModifiedTime = info.st_mtime;
    }
    return save;
}

std::vector<SaveGame> ListSaves(const std::string& Folder, const std::string& Pattern) {
    std::vector<SaveGame> saves;
    std::error_code error;
    std::filesystem::directory_iterator it(Folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!Matches(name, Pattern) || !it->is_regular_file(error)) {
            continue;
        }
        saves.push_back(ReadSaveGame(it->path().string()));
    }
    std::stable_sort(saves.begin(), saves.end(), [](const SaveGame& a, const SaveGame& b) {
        return a.ModifiedTime > b.ModifiedTime;
    });
    return saves;
}

} // namespace kb
