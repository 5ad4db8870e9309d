// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/DemoFiles.h"

#include "config/EngineFolders.h"
#include "files/RegularFile.h"
#include "files/ReplaceFile.h"
#include "text/PathText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kb {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

DemoFileError Failure(DemoFileError::Action action, const std::string& file, int error) {
    return {action, file, Reason(error)};
}

// The file system sees a path only up to a NUL: such a name would name
// another file.
bool Usable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// The temporary demo's own name, or that name with "-" and a number of at
// least five digits before its extension ("temp-00002.lmp"), as engines
// name a recording they write beside an earlier one.
bool IsRecordingName(std::string_view name, std::string_view stem, std::string_view extension) {
    // The length test keeps stem and extension from sharing characters and the subtraction below
    // from wrapping around. For "temp-00002.lmp" with "temp" and ".lmp", 14 - 4 - 4 leaves the six
    // characters "-00002".
    if (name.size() < stem.size() + extension.size() || !name.starts_with(stem) ||
        !name.ends_with(extension)) {
        return false;
    }
    std::string_view between =
        name.substr(stem.size(), name.size() - stem.size() - extension.size());
    if (between.empty()) {
        return true;
    }
    if (!between.starts_with('-')) {
        return false;
    }
    between.remove_prefix(1);
    // "-00002" passes with its five digits, while "-2" or "-0000a" does not.
    return between.size() >= 5 && between.find_first_not_of("0123456789") == std::string_view::npos;
}

// A path that cannot be examined and one that is no regular file both give nothing. Since stat
// follows links, the stamp of a link is that of the file it leads to.
std::optional<DemoSnapshot::Stamp> StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    DemoSnapshot::Stamp stamp;
    // Seconds and nanoseconds become one count, 2 s and 5 ns being 2000000005, so that
    // FindRecordedDemo can order files with a single comparison.
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

// A name Usable for the system that names an existing regular file (links
// followed); unlike wad's IsRegularFile, "" and a name holding a NUL are not.
bool IsUsableRegularFile(const std::string& path) {
    return Usable(path) && StampOf(path).has_value();
}

// Copies the open file `in` into `out`. 0, or the errno of the failure;
// readError says whether reading failed.
int CopyBytes(int in, int out, bool& readError) {
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        // A signal that interrupts the read before any data came is no failure, so the read is
        // tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            readError = true;
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        // Only the bytes just read are passed on, as a read may fill less than the buffer.
        // readError stays untouched here, which is how the caller knows that the writing side
        // failed.
        if (const int error = WriteAll(out, {buffer.data(), static_cast<std::size_t>(got)})) {
            return error;
        }
    }
}

} // namespace

bool IsWritableFolder(const std::string& Folder) {
    if (!Usable(Folder)) {
        return false;
    }
    struct stat info {};
    // Creating a file in a folder takes both write and search permission on it. AT_EACCESS asks
    // for the effective user, the one that counts when a file is really opened.
    return stat(Folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           faccessat(AT_FDCWD, Folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string RecordingDemoFile(const EngineInfo& Engine, const std::string& SettingsFile,
                              bool Installed) {
    // A Flatpak engine's folder is Flatpak's own list of exported launchers.
    if (!Installed && !IsFlatpakEngine(Engine) && IsWritableFolder(Engine.Path)) {
        return EngineFolderDemoFile(Engine);
    }
    // Otherwise the demo goes beside the settings file. A relative folder is made absolute, since
    // it would mean another place to a process with a different working directory; if that fails,
    // it stays relative.
    std::string folder = FolderOrDot(SettingsFile);
    if (!folder.starts_with('/')) {
        std::error_code error;
        const fs::path absolute = fs::absolute(folder, error);
        if (!error) {
            folder = absolute.lexically_normal().string();
        }
    }
    return JoinPath(WithoutTrailingSlash(folder), "temp.lmp");
}

DemoSnapshot TakeDemoSnapshot(const std::string& TemporaryFile) {
    DemoSnapshot snapshot;
    if (!Usable(TemporaryFile)) {
        return snapshot;
    }
    const std::string_view name = NamePart(TemporaryFile);
    const std::string stem = RemoveExtension(name);
    // The extension keeps its dot: "temp.lmp" splits into "temp" and ".lmp". A name without a dot
    // gives an empty extension.
    const std::string_view extension = name.substr(stem.size());
    const std::string prefix = TemporaryFile.substr(0, NameStart(TemporaryFile));

    std::error_code error;
    // With the error_code forms, a folder that is absent or cannot be read ends the loop instead
    // of throwing, and the snapshot holds what was found until then.
    for (fs::directory_iterator it(FolderOrDot(TemporaryFile), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!IsRecordingName(entry, stem, extension)) {
            continue;
        }
        // A folder with a fitting name, or a file that vanished since it was listed, has no stamp
        // and is left out.
        if (const auto stamp = StampOf(prefix + entry)) {
            snapshot.files.emplace(entry, *stamp);
        }
    }
    return snapshot;
}

// Before has to be taken ahead of the engine's start, because a recording is recognised only as a
// file that is new or whose stamp differs from the one in Before.
std::string FindRecordedDemo(const std::string& TemporaryFile, const DemoSnapshot& Before) {
    const DemoSnapshot after = TakeDemoSnapshot(TemporaryFile);
    const std::pair<const std::string, DemoSnapshot::Stamp>* newest = nullptr;
    for (const auto& file : after.files) {
        const auto earlier = Before.files.find(file.first);
        if (earlier != Before.files.end() && earlier->second == file.second) {
            continue; // there before, and untouched
        }
        // The latest modification time wins, and equal times go to the name that sorts last, so
        // "temp-00002.lmp" beats "temp-00001.lmp". The pointer leads into after, which lives until
        // the return.
        if (newest == nullptr || file.second.modified > newest->second.modified ||
            (file.second.modified == newest->second.modified && file.first > newest->first)) {
            newest = &file;
        }
    }
    if (newest != nullptr) {
        return TemporaryFile.substr(0, NameStart(TemporaryFile)) + newest->first;
    }
    // When nothing is new or changed, the answer is TemporaryFile itself if it is a regular file,
    // else "".
    return IsUsableRegularFile(TemporaryFile) ? TemporaryFile : std::string();
}

std::string DemoTarget(std::string_view Text, std::string_view DemoExt, std::string_view Folder) {
    // "run.old" with "lmp" and the folder "/demos" becomes "/demos/run.lmp"; a text that starts
    // with "/" keeps its own folder.
    std::string target = RemoveExtension(Text) + "." + std::string(DemoExt);
    if (!target.starts_with('/')) {
        target = std::string(Folder) + "/" + target;
    }
    return target;
}

std::optional<DemoFileError> SaveDemo(const std::string& Demo, const std::string& Target) {
    if (!Usable(Demo)) {
        return Failure(DemoFileError::Action::Read, Demo, EINVAL);
    }
    if (!Usable(Target)) {
        return Failure(DemoFileError::Action::Write, Target, EINVAL);
    }
    const RegularFile in = OpenRegularFile(Demo);
    if (in.Error != 0) {
        // kNotRegularFile is a marker of OpenRegularFile and no errno, so it is turned into EINVAL
        // before a message is made of it.
        return Failure(DemoFileError::Action::Read, Demo,
                       in.Error == kNotRegularFile ? EINVAL : in.Error);
    }
    const struct stat& source = in.Info;
    struct stat existing {};
    // Device and inode are compared because two different paths can lead to one file. Going on in
    // that case would end with the unlink below removing the demo just saved. A Target that does
    // not exist yet fails the stat and is written as usual.
    if (stat(Target.c_str(), &existing) == 0 && existing.st_dev == source.st_dev &&
        existing.st_ino == source.st_ino) {
        return std::nullopt; // saved already: it is the demo itself
    }

    bool readError = false;
    // The lambda sets readError by reference, so after a failure it is known whether Demo or
    // Target has to be named in the error.
    const FileWriteResult written = ReplaceFileAtomically(
        Target, [&](int out) { return CopyBytes(in.File.Get(), out, readError); },
        ReplaceMode::WriteIntoFile);
    if (written) {
        return DemoFileError{readError ? DemoFileError::Action::Read : DemoFileError::Action::Write,
                             readError ? Demo : Target, written->reason};
    }
    // The demo is deleted only once Target has been written, so a failed save leaves it in place.
    // One that is already gone counts as deleted; after any other failure here both files exist.
    if (unlink(Demo.c_str()) != 0 && errno != ENOENT) {
        return Failure(DemoFileError::Action::Delete, Demo, errno);
    }
    return std::nullopt;
}

std::optional<DemoFileError> DiscardDemo(const std::string& Demo) {
    if (!Usable(Demo)) {
        return Failure(DemoFileError::Action::Delete, Demo, EINVAL);
    }
    // A demo that no longer exists is the wanted result, so ENOENT is a success.
    if (unlink(Demo.c_str()) != 0 && errno != ENOENT) {
        return Failure(DemoFileError::Action::Delete, Demo, errno);
    }
    return std::nullopt;
}

} // namespace kb
