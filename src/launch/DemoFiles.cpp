// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/DemoFiles.h"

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

bool Matches(std::string_view name, std::string_view stem, std::string_view extension) {
    return name.size() >= stem.size() + extension.size() && name.starts_with(stem) &&
           name.ends_with(extension);
}

std::optional<DemoSnapshot::Stamp> StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    DemoSnapshot::Stamp stamp;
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

// Writes all of `size` bytes, as far as the system lets it.
bool WriteAll(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A new file beside `target`, under a short hidden name of its own (a long
// target name plus a suffix could exceed the longest name allowed). -1 with
// errno set when none can be made.
int CreateBeside(const std::string& target, std::string& partName) {
    const std::string folder = FolderOrDot(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        partName = folder + "/.kestrelbay-" + std::to_string(getpid()) + "-" +
                   std::to_string(attempt) + ".part";
        const int descriptor =
            open(partName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

// Copies `from` to a new file beside `to` and renames it over `to`.
std::optional<DemoFileError> CopyOver(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return Failure(DemoFileError::Action::Read, from, errno);
    }
    std::string part;
    const int out = CreateBeside(to, part);
    if (out < 0) {
        const int error = errno;
        close(in);
        return Failure(DemoFileError::Action::Write, to, error);
    }
    std::optional<DemoFileError> failure;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failure = Failure(DemoFileError::Action::Read, from, errno);
            break;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) {
            failure = Failure(DemoFileError::Action::Write, to, errno);
            break;
        }
    }
    close(in);
    // On disk before the recording itself is deleted.
    if (!failure && fsync(out) != 0) {
        failure = Failure(DemoFileError::Action::Write, to, errno);
    }
    if (close(out) != 0 && !failure) {
        failure = Failure(DemoFileError::Action::Write, to, errno);
    }
    if (!failure && rename(part.c_str(), to.c_str()) != 0) {
        failure = Failure(DemoFileError::Action::Write, to, errno);
    }
    if (failure) {
        unlink(part.c_str());
    }
    return failure;
}

} // namespace

bool IsWritableFolder(const std::string& Folder) {
    if (!Usable(Folder)) {
        return false;
    }
    struct stat info {};
    return stat(Folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           faccessat(AT_FDCWD, Folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string TemporaryDemoFile(const EngineInfo& Engine, const std::string& SettingsFile) {
    if (IsWritableFolder(Engine.Path)) {
        return TemporaryDemoFile(Engine);
    }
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
    const std::string_view extension = name.substr(stem.size());
    const std::string prefix = TemporaryFile.substr(0, NameStart(TemporaryFile));

    std::error_code error;
    for (fs::directory_iterator it(FolderOrDot(TemporaryFile), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!Matches(entry, stem, extension)) {
            continue;
        }
        if (const auto stamp = StampOf(prefix + entry)) {
            snapshot.files.emplace(entry, *stamp);
        }
    }
    return snapshot;
}

std::string FindRecordedDemo(const std::string& TemporaryFile, const DemoSnapshot& Before) {
    const DemoSnapshot after = TakeDemoSnapshot(TemporaryFile);
    const std::pair<const std::string, DemoSnapshot::Stamp>* newest = nullptr;
    for (const auto& file : after.files) {
        const auto earlier = Before.files.find(file.first);
        if (earlier != Before.files.end() && earlier->second == file.second) {
            continue; // there before, and untouched
        }
        if (newest == nullptr || file.second.modified > newest->second.modified ||
            (file.second.modified == newest->second.modified && file.first > newest->first)) {
            newest = &file;
        }
    }
    if (newest != nullptr) {
        return TemporaryFile.substr(0, NameStart(TemporaryFile)) + newest->first;
    }
    return IsUsableRegularFile(TemporaryFile) ? TemporaryFile : std::string();
}

std::string DemoTarget(std::string_view Text, std::string_view DemoExt, std::string_view Folder) {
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
    struct stat source {};
    if (stat(Demo.c_str(), &source) != 0) {
        return Failure(DemoFileError::Action::Read, Demo, errno);
    }
    if (!S_ISREG(source.st_mode)) {
        return Failure(DemoFileError::Action::Read, Demo,
                       S_ISDIR(source.st_mode) ? EISDIR : EINVAL);
    }

    std::string target = Target;
    struct stat existing {};
    if (stat(Target.c_str(), &existing) == 0) {
        if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
            return std::nullopt; // saved already: it is the demo itself
        }
        if (S_ISDIR(existing.st_mode)) {
            return Failure(DemoFileError::Action::Write, Target, EISDIR);
        }
        // Replaced as writing into it would: a file its user protected stays.
        if (faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0) {
            return Failure(DemoFileError::Action::Write, Target, errno);
        }
        // The rename would replace a link, not the file it points to.
        struct stat link {};
        std::error_code error;
        if (lstat(Target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (fs::path resolved = fs::canonical(Target, error); !error) {
                target = resolved.string();
            }
        }
    }

    if (auto failure = CopyOver(Demo, target)) {
        failure->file = failure->action == DemoFileError::Action::Write ? Target : failure->file;
        return failure;
    }
    if (unlink(Demo.c_str()) != 0 && errno != ENOENT) {
        return Failure(DemoFileError::Action::Delete, Demo, errno);
    }
    return std::nullopt;
}

std::optional<DemoFileError> DiscardDemo(const std::string& Demo) {
    if (!Usable(Demo)) {
        return Failure(DemoFileError::Action::Delete, Demo, EINVAL);
    }
    if (unlink(Demo.c_str()) != 0 && errno != ENOENT) {
        return Failure(DemoFileError::Action::Delete, Demo, errno);
    }
    return std::nullopt;
}

} // namespace kb
