// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ReplaceFile.h"

#include "files/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotRegular = "Not a regular file";

FileWriteFailure Failure(int error) {
    return {std::generic_category().message(error)};
}

// The file a name stands for once every symbolic link on its end is
// followed: its path, and what lstat says of it (nothing when it does not
// exist yet).
struct FinalFile {
    fs::path path;
    std::optional<struct stat> info;
    bool throughLink = false;
};

std::optional<FinalFile> FollowLinks(const std::string& fileName, int& error) {
    FinalFile file{fileName, std::nullopt, false};
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(file.path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return std::nullopt;
            }
            return file;
        }
        if (!S_ISLNK(info.st_mode)) {
            file.info = info;
            return file;
        }
        std::error_code failed;
        const fs::path target = fs::read_symlink(file.path, failed);
        if (failed) {
            error = failed.value();
            return std::nullopt;
        }
        file.path = target.is_absolute() ? target : file.path.parent_path() / target;
        file.throughLink = true;
    }
    error = ELOOP;
    return std::nullopt;
}

constexpr std::string_view kTagAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTagLength = 8;
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string RandomTag() {
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kTagAlphabet.size() - 1);
    std::string tag(kTagLength, ' ');
    for (char& c : tag) {
        c = kTagAlphabet[pick(engine)];
    }
    return tag;
}

// The start of the names of the temporary files beside Target: hidden, and
// short enough whatever the target's name.
std::string TemporaryPrefix(const fs::path& target) {
    std::string prefix = ".";
    prefix.append(target.filename().string(), 0, 200);
    prefix += '.';
    return prefix;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTagLength + kTemporaryEnd.size() ||
        !name.starts_with(prefix) || !name.ends_with(kTemporaryEnd)) {
        return false;
    }
    const std::string_view tag = name.substr(prefix.size(), kTagLength);
    return tag.find_first_not_of(kTagAlphabet) == std::string_view::npos;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files beside a target that interrupted saves left.
// A save holds its file locked from creation until the rename, and a lock
// dies with its process: a file nobody holds locked is left over. It is
// removed only while locked here, so a save that has just created its file
// and not yet locked it finds it gone once it has, and starts again.
void RemoveStaleTemporaries(const fs::path& folder, std::string_view prefix, const fs::path& mine) {
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end;
         !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (!IsTemporaryName(path.filename().string(), prefix) ||
            path.filename() == mine.filename()) {
            continue;
        }
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (!file.IsOpen() || fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != geteuid() || flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Still the file that was locked, under that name.
        struct stat named {};
        if (lstat(path.c_str(), &named) == 0 && SameFile(named, opened)) {
            ::unlink(path.c_str());
        }
    }
}

// A new file beside the target under a temporary name, locked. Between its
// creation and the lock, another save may have taken it for a leftover and
// removed it: then it is no longer there under its name, and another is
// made. -1 with errno set when none can be made.
int CreateTemporary(const fs::path& target, mode_t mode, fs::path& temporary) {
    const std::string prefix = TemporaryPrefix(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target.parent_path() / (prefix + RandomTag() + std::string(kTemporaryEnd));
        // Fails rather than reuse a name that exists.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) {
                return -1;
            }
            continue;
        }
        struct stat created {};
        struct stat named {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &created) == 0 &&
            lstat(temporary.c_str(), &named) == 0 && SameFile(created, named)) {
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The old file's owner, group and permissions for the new one. Only root
// may give a file away; a member of the old file's group may still give it
// that group. What cannot be kept stays this user's.
int TakeOver(int fd, const struct stat& old) {
    struct stat created {};
    if (fstat(fd, &created) != 0) {
        return errno;
    }
    if (created.st_uid != old.st_uid || created.st_gid != old.st_gid) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
            fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither owner nor group could be kept: the file stays this user's.
        }
    }
    // After the owner, which clears the set-id bits.
    return fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Writes the file itself: its owner, permissions and links stay as they
// were. The new content is written over the old and the rest cut off.
FileWriteResult WriteInPlace(const fs::path& target, const struct stat& old,
                             const ContentWriter& Write) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!file.IsOpen() || fstat(file.Get(), &opened) != 0) {
        return Failure(errno);
    }
    if (!S_ISREG(opened.st_mode) || !SameFile(opened, old)) {
        return FileWriteFailure{std::string(kNotRegular)};
    }
    if (const int error = Write(file.Get()); error != 0) {
        return Failure(error);
    }
    const off_t end = lseek(file.Get(), 0, SEEK_CUR);
    if (end < 0 || ftruncate(file.Get(), end) != 0 || fsync(file.Get()) != 0) {
        return Failure(errno);
    }
    return std::nullopt;
}

bool IsFolderRefusal(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

int WriteAll(int Descriptor, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const ssize_t written = ::write(Descriptor, Bytes.data(), Bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        Bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

FileWriteResult ReplaceFileAtomically(const std::string& FileName, const ContentWriter& Write,
                                      ReplaceMode Mode) {
    // The system sees a path only up to a NUL: such a name would name
    // another file.
    if (FileName.empty() || FileName.find('\0') != std::string::npos) {
        return Failure(EINVAL);
    }
    int error = 0;
    const std::optional<FinalFile> target = FollowLinks(FileName, error);
    if (!target) {
        return Failure(error);
    }
    const bool intoFile = Mode == ReplaceMode::WriteIntoFile;
    if (!target->info && target->throughLink && intoFile) {
        return Failure(ENOENT); // a link to nothing
    }
    const struct stat* old = target->info ? &*target->info : nullptr;
    if (old != nullptr && !S_ISREG(old->st_mode)) {
        return S_ISDIR(old->st_mode) ? Failure(EISDIR) : FileWriteFailure{std::string(kNotRegular)};
    }
    // A file its user protected stays, as it would against writing into it.
    if (old != nullptr && intoFile &&
        faccessat(AT_FDCWD, target->path.c_str(), W_OK, AT_EACCESS) != 0) {
        return Failure(errno);
    }

    // Never more open than the old file, not even for a moment: its owner's
    // permissions only until it has the old one's owner and group.
    fs::path temporary;
    const int fd =
        CreateTemporary(target->path, old != nullptr ? old->st_mode & 0700 : 0666, temporary);
    if (fd < 0) {
        const int refused = errno;
        if (old != nullptr && intoFile && IsFolderRefusal(refused)) {
            return WriteInPlace(target->path, *old, Write);
        }
        return Failure(refused);
    }
    FileDescriptor file(fd);
    auto fail = [&](int number) {
        ::unlink(temporary.c_str());
        return Failure(number);
    };
    if (old != nullptr) {
        if (const int failed = TakeOver(fd, *old); failed != 0) {
            return fail(failed);
        }
    }
    RemoveStaleTemporaries(target->path.parent_path(), TemporaryPrefix(target->path), temporary);

    if (const int failed = Write(fd); failed != 0) {
        return fail(failed);
    }
    // On disk before the rename, so that a power loss right after saving
    // cannot leave an empty file in place of the old one.
    if (fsync(fd) != 0) {
        return fail(errno);
    }
    // Still locked while renamed: the name stays ours until it is gone.
    if (::rename(temporary.c_str(), target->path.c_str()) != 0) {
        return fail(errno);
    }
    return std::nullopt;
}

} // namespace kb
