// SPDX-License-Identifier: GPL-3.0-or-later
#include "saves/SaveFiles.h"

#include "saves/SaveFormats.h"
#include "saves/ZdsSave.h"
#include "wad/RandomAccessFile.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <string_view>
#include <sys/stat.h>

namespace kb {
namespace {

// Builds the list of saved games in a folder, newest first. ListSaves filters directory entries by
// name against semicolon-separated wildcards, then has ReadSaveGame fill one record per file from
// its path, its modification time and its leading bytes. Those bytes decide which format reader
// completes the record.
bool Matches(const std::string& Name, const std::string& Patterns) {
    std::string_view rest = Patterns;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string one(rest.substr(0, end));
        if (!one.empty() && fnmatch(one.c_str(), Name.c_str(), 0) == 0) {
            return true;
        }
        // The last pattern has no semicolon after it, so end + 1 would pass the end: for "*.dsg",
        // end is 5 and the prefix removed is capped at 5.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

// The file's first Count bytes, fewer when it is shorter.
std::string Head(const RandomAccessFile& File, std::size_t Count) {
    const std::int64_t size = File.Size();
    std::string bytes(std::min<std::size_t>(Count, size > 0 ? static_cast<std::size_t>(size) : 0),
                      '\0');
    File.ReadAt(0, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

// What the file says of itself, by its first bytes: a zip is a GZDoom save,
// anything else one of the Doom-format layouts.
void ReadContents(const std::string& Path, SaveGame& Save) {
    RandomAccessFile file;
    if (!file.Open(Path)) {
        return;
    }
    std::string head = Head(file, kFirstSaveHeaderBytes);
    // "PK\5\6" is how a zip without entries begins.
    if (head.starts_with("PK\3\4") || head.starts_with("PK\5\6")) {
        file.Close();
        ReadZdsSave(Path, Save);
        return;
    }
    // A head shorter than requested already held the whole file, so only a full one is worth
    // reading again at the larger size.
    if (!ReadDoomSaveHeader(head, Save) && head.size() == kFirstSaveHeaderBytes) {
        head = Head(file, kMaxSaveHeaderBytes);
        ReadDoomSaveHeader(head, Save);
    }
}

} // namespace

SaveGame ReadSaveGame(const std::string& Path) {
    SaveGame save;
    save.Path = Path;
    const std::size_t slash = Path.rfind('/');
    save.FileName = slash == std::string::npos ? Path : Path.substr(slash + 1);
    struct stat info {};
    // If this fails, the record is still returned, with ModifiedTime as SaveGame initialises it.
    if (stat(Path.c_str(), &info) == 0) {
        save.ModifiedTime = info.st_mtime;
    }
    ReadContents(Path, save);
    return save;
}

std::vector<SaveGame> ListSaves(const std::string& Folder, const std::string& Pattern) {
    std::vector<SaveGame> saves;
    std::error_code error;
    std::filesystem::directory_iterator it(Folder, error);
    for (; !error && it != std::filesystem::directory_iterator() && saves.size() < kMaxListedSaves;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // An error from the type check skips just this entry, since the increment then overwrites
        // it before the loop tests it.
        if (!Matches(name, Pattern) || !it->is_regular_file(error)) {
            continue;
        }
        saves.push_back(ReadSaveGame(it->path().string()));
    }
    std::sort(saves.begin(), saves.end(), [](const SaveGame& a, const SaveGame& b) {
        if (a.ModifiedTime != b.ModifiedTime) {
            return a.ModifiedTime > b.ModifiedTime;
        }
        // Equal times fall back to descending names, so the order doesn't depend on how the
        // directory lists them.
        return a.FileName > b.FileName;
    });
    return saves;
}

} // namespace kb
