// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Discovery.h"

#include "config/SteamLibraries.h"
#include "settings/SettingValue.h"
#include "text/AsciiText.h"
#include "text/PathText.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace kb {

namespace {

// The absolute entries of a ":"-separated list, in order.
void AddEntries(std::vector<std::string>& Folders, std::string_view List,
                std::string_view Suffix = {}) {
    std::size_t start = 0;
    // The bound is "<=" so that an empty list or an empty last entry is handled like any other and
    // then dropped. "/a:b:/c/" is cut at 0-2, 3-4 and 5-8; "b" is relative and skipped, which
    // leaves "/a" and "/c", and start becomes 9, past the size of 8.
    while (start <= List.size()) {
        std::size_t end = List.find(':', start);
        if (end == std::string_view::npos) {
            end = List.size();
        }
        const std::string_view entry = List.substr(start, end - start);
        // This also drops empty entries, which a shell would take in PATH as the current folder.
        if (entry.starts_with('/')) {
            std::string folder(WithoutTrailingSlash(entry));
            Folders.push_back(Suffix.empty() ? std::move(folder) : JoinPath(folder, Suffix));
        }
        start = end + 1;
    }
}

// A value that is set and not empty; XDG treats an empty one as unset.
std::string_view SetOr(const std::optional<std::string>& Value, std::string_view Default) {
    // The result is a view into Value or Default, so it must not outlive either of them.
    return Value && !Value->empty() ? std::string_view(*Value) : Default;
}

// The user's data folder without a trailing slash. XDG_DATA_HOME counts only when it is absolute;
// unset, empty and relative values all lead to .local/share below the home folder.
std::string DataHome(const Environment& Env) {
    std::string dataHome(SetOr(Env.XdgDataHome, ""));
    if (!dataHome.starts_with('/')) {
        dataHome = JoinPath(HomeFolder(Env), ".local/share");
    }
    return std::string(WithoutTrailingSlash(dataHome));
}

bool HasWadEnding(std::string_view Name) {
    // Asking for more than four characters keeps out a file named just ".wad" and keeps the substr
    // start in range. Letter case is ignored, so "DOOM2.WAD" passes.
    return Name.size() > 4 && AsciiLower(Name.substr(Name.size() - 4)) == ".wad";
}

// A file as the system knows it, whatever name leads to it.
struct FileId {
    // Inode numbers are unique only within one device, so both fields are needed to tell files
    // apart.
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

struct FileIdHash {
    std::size_t operator()(const FileId& Id) const {
        // Two ids that collide here cost only time, since operator== still compares both fields.
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(Id.inode) * 1000003u ^
                                          static_cast<std::uint64_t>(Id.device));
    }
};

using FileIds = std::unordered_set<FileId, FileIdHash>;

// True the first time a folder (links followed) is met; false for one that
// is missing or met before.
bool FirstVisit(FileIds& Seen, const std::string& Folder) {
    struct stat info {};
    // The order matters: info is read only after stat has succeeded, and only real folders enter
    // Seen.
    return ::stat(Folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           Seen.insert({info.st_dev, info.st_ino}).second;
}

// The folders in Folder, as full paths in byte order of their names.
std::vector<std::string> SubFolders(const std::string& Folder) {
    std::vector<std::string> folders;
    DIR* dir = ::opendir(Folder.c_str());
    if (dir == nullptr) {
        return folders;
    }
    // The descriptor belongs to dir and is closed by closedir; it must not be closed separately.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        struct stat info {};
        // Flag 0 makes fstatat follow links, so a link to a folder counts as a folder and a
        // dangling link is passed over.
        if (name == "." || name == ".." || ::fstatat(fd, entry->d_name, &info, 0) != 0 ||
            !S_ISDIR(info.st_mode)) {
            continue;
        }
        folders.push_back(JoinPath(Folder, name));
    }
    ::closedir(dir);
    // readdir promises no order; sorting gives the same result on each run.
    std::sort(folders.begin(), folders.end());
    return folders;
}

} // namespace

std::vector<std::string> EngineSearchPath(const Environment& Env) {
    std::vector<std::string> folders;
    if (Env.Path) {
        AddEntries(folders, *Env.Path);
    }
    folders.emplace_back("/usr/local/games");
    folders.emplace_back("/usr/games");
    // Each folder once, where it first comes: a folder named twice is
    // searched and shown in the not-found message once.
    std::vector<std::string> once;
    // Folders are compared as text, without resolving links. A PATH of
    // "/usr/bin:/usr/games:/usr/bin" gives /usr/bin, /usr/games, /usr/local/games: the fixed
    // /usr/games at the end is already there.
    for (std::string& folder : folders) {
        if (std::find(once.begin(), once.end(), folder) == once.end()) {
            once.push_back(std::move(folder));
        }
    }
    return once;
}

// The order sets precedence, because FindIWads keeps the first path that leads to a file: the
// DOOMWADDIR folder, then the DOOMWADPATH list, the user's data folder and the system's. Repeated
// folders may stay in the list, as FindIWads recognises them by device and inode.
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
    std::vector<std::string> data{DataHome(Env)};
    AddEntries(data, SetOr(Env.XdgDataDirs, "/usr/local/share:/usr/share"));
    // With neither XDG variable set there are three data folders, each tried with three
    // subfolders, which makes nine paths. None is checked for existence here.
    for (const std::string& folder : data) {
        for (const char* below : {"games/doom", "doom", "games/doom3bfg/base/wads"}) {
            folders.push_back(JoinPath(folder, below));
        }
    }
    return folders;
}

std::vector<std::string> StoreSearchPath(const Environment& Env) {
    const std::string home = HomeFolder(Env);
    std::vector<std::string> folders;
    // ~/.steam/steam and ~/.steam/root usually lead to ~/.local/share/Steam,
    // which comes first so that the paths kept need no links: each Steam
    // folder and each library is read once.
    FileIds seenSteam;
    FileIds seenLibraries;
    for (const char* below : {".local/share/Steam", ".steam/steam", ".steam/root",
                              ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                              ".var/app/com.valvesoftware.Steam/.steam/steam"}) {
        const std::string steam = JoinPath(home, below);
        if (!FirstVisit(seenSteam, steam)) {
            continue;
        }
        // The Steam folder is itself a library and goes first. If the library file names it again,
        // the check on its common folder skips the repeat.
        std::vector<std::string> libraries{steam};
        for (std::string& library : ReadSteamLibraries(steam + "/steamapps/libraryfolders.vdf")) {
            libraries.push_back(std::move(library));
        }
        for (const std::string& library : libraries) {
            const std::string common = library + "/steamapps/common";
            if (!FirstVisit(seenLibraries, common)) {
                continue;
            }
            // Only the listed game folders are added, whether or not they exist; FindIWads passes
            // over those it cannot open. For the stores below, each subfolder found is added
            // instead.
            for (const char* game : kSteamGameFolders) {
                folders.push_back(JoinPath(common, game));
            }
        }
    }
    for (const char* store : {"GOG Games", "Games/Heroic"}) {
        for (std::string& game : SubFolders(JoinPath(home, store))) {
            folders.push_back(std::move(game));
        }
    }
    return folders;
}

std::vector<std::string> FlatpakSearchPath(const Environment& Env) {
    // Both folders hold launchers named by application id, which is why FindEngines can look there
    // for engine.Flatpak as if it were a program's file name.
    return {DataHome(Env) + "/flatpak/exports/bin", "/var/lib/flatpak/exports/bin"};
}

void FindEngines(ProgramState& State, const std::vector<std::string>& Folders) {
    for (EngineInfo& engine : State.Engines) {
        // A folder that is already set is left alone, so this fills gaps and never replaces a
        // choice. A Flatpak is tried only when the search for the plain executable has found
        // nothing.
        if (engine.Path.empty()) {
            engine.Path = FindProgramFolder(engine.Executable, Folders);
        }
        if (engine.Path.empty() && IsFlatpakAppId(engine.Flatpak)) {
            engine.Path = FindProgramFolder(engine.Flatpak, State.FlatpakSearchPath);
            engine.FoundAsFlatpak = !engine.Path.empty();
        }
    }
}

// Returns the game files in Folders that are not in Known, in folder order and by name within a
// folder. One file reachable by several names is returned once, under the first name met.
std::vector<std::string> FindIWads(const std::vector<std::string>& Folders,
                                   const std::unordered_set<std::string>& Known) {
    std::vector<std::string> found;
    FileIds seenFolders;
    FileIds seenFiles;
    std::vector<std::string> names;
    for (const std::string& folder : Folders) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        const int fd = ::dirfd(dir);
        struct stat info {};
        // fstat asks about the folder that is actually open. A folder reached again by a link or a
        // repeated entry is closed and skipped before its names are read.
        if (::fstat(fd, &info) != 0 || !seenFolders.insert({info.st_dev, info.st_ino}).second) {
            ::closedir(dir);
            continue;
        }
        names.clear();
        while (const dirent* entry = ::readdir(dir)) {
            if (HasWadEnding(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        // Sorting decides which name wins when a folder holds two links to one file, so the choice
        // does not hang on readdir's order.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            // Only a regular file, or a link to one, is opened; a file met
            // before under another name, or listed already, is not opened.
            if (::fstatat(fd, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode) ||
                seenFiles.contains({info.st_dev, info.st_ino})) {
                continue;
            }
            std::string path = JoinPath(folder, name);
            if (Known.contains(path)) {
                // Remembering the known file's identity keeps it from being offered again under a
                // name met later. With /a/doom2.wad in Known, a link to it in a later folder /b is
                // passed over as well.
                seenFiles.insert({info.st_dev, info.st_ino});
                continue;
            }
            if (IsGameWadAt(fd, name)) {
                seenFiles.insert({info.st_dev, info.st_ino});
                found.push_back(std::move(path));
            }
        }
        ::closedir(dir);
    }
    return found;
}

// The title comes from the auto-detection settings, looked up by file name in lower case. Without
// an entry, or with an empty one, the file name itself is used, in its own letter case.
std::string SuggestedTitle(const clsConfiguration& AutoDetect, std::string_view Path) {
    const std::string_view name = NamePart(Path);
    std::string title;
    if (const auto suggestion = AutoDetect.ReadSetting(AsciiLower(name))) {
        title = ValueText(*suggestion);
    }
    if (title.empty()) {
        title = name;
    }
    // Done last so that suggested titles and plain file names both lose the character.
    std::erase(title, '|');
    return title;
}

bool AddFoundIWads(ProgramState& State, const std::vector<std::string>& Folders,
                   std::vector<std::string>* LeftOut) {
    std::unordered_set<std::string> known;
    known.reserve(State.IWads.size() + State.RemovedIWads.size());
    for (const NameValue& iwad : State.IWads) {
        known.insert(iwad.Value);
    }
    // Removed games count as known, so a search does not bring them back.
    for (const std::string& removed : State.RemovedIWads) {
        known.insert(removed);
    }
    bool allAdded = true;
    for (std::string& path : FindIWads(Folders, known)) {
        // The list is full. Without LeftOut the answer is already settled and the loop can stop;
        // with it, the loop goes on to collect each remaining path.
        if (State.IWads.size() >= kMostIWads) {
            allAdded = false;
            if (LeftOut == nullptr) {
                break;
            }
            LeftOut->push_back(std::move(path));
            continue;
        }
        known.insert(path);
        // Braced initialisers are evaluated left to right, so the title is made from path before
        // path is moved away.
        State.IWads.push_back({SuggestedTitle(State.AutoDetect, path), std::move(path)});
    }
    return allAdded;
}

bool NewlyLeftOutIWads(ProgramState& State, std::vector<std::string> LeftOut) {
    constexpr std::string_view kKey = "leftoutiwads";
    if (LeftOut.empty()) {
        // Forgetting the stored value means that games left out at some later time are reported
        // again, even if they are the same ones.
        State.Config.RemoveSetting(kKey);
        return false;
    }
    // FNV-1a over the sorted paths, each ended by a NUL (which no path holds).
    std::sort(LeftOut.begin(), LeftOut.end());
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::string& path : LeftOut) {
        // The NUL keeps path boundaries in the hash: "ab", "c" and "a", "bc" would otherwise feed
        // it the same bytes.
        for (const char c : path + '\0') {
            // The cast keeps bytes above 127 from being sign-extended, which would make the hash
            // depend on whether char is signed.
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        }
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string text(16, '0');
    // Digits are filled from the right, lowest four bits first, always 16 of them: a hash of 0x2f
    // gives fourteen zeros and then "2f".
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        text[std::size_t(i)] = kHex[hash & 0xF];
    }
    const std::optional<SettingValue> stored = State.Config.ReadSetting(kKey);
    // The hash stands for the whole set, so any change in it, not only an added game, counts as
    // new.
    if (stored && ValueText(*stored) == text) {
        return false;
    }
    State.Config.WriteSetting(kKey, text);
    return true;
}

int PreferredIWad(const std::vector<NameValue>& IWads) {
    // Names form the outer loop, so preference beats list position: doom.wad, doom2.wad,
    // freedoom2.wad gives 2, and without the last one it gives 1. If neither name is listed the
    // first game is taken, and an empty list gives -1.
    for (const char* preferred : {"freedoom2.wad", "doom2.wad"}) {
        for (std::size_t i = 0; i < IWads.size() && i < kMostIWads; ++i) {
            if (AsciiLower(NamePart(IWads[i].Value)) == preferred) {
                return static_cast<int>(i);
            }
        }
    }
    return IWads.empty() ? -1 : 0;
}

// Counts on FindEngines having filled in the paths first, as modMain::Main does. -1 means that no
// engine has a folder.
int FirstFoundEngine(const std::vector<EngineInfo>& Engines) {
    for (std::size_t i = 0; i < Engines.size() && i < kMostIWads; ++i) {
        if (!Engines[i].Path.empty()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace kb
