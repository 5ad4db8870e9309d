// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "settings/SettingsWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kb {

namespace fs = std::filesystem;

namespace {

SettingsError FileError(const std::string& fileName, std::string_view reason) {
    return SettingsError{SettingsError::Kind::FileError, fileName + ": " + std::string(reason)};
}

SettingsError FileError(const std::string& fileName, const std::error_code& reason) {
    return FileError(fileName, reason.message());
}

SettingsError FileError(const std::string& fileName, int errorNumber) {
    return FileError(fileName, std::error_code(errorNumber, std::generic_category()));
}

// Closes a file descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// The file a name stands for once every symbolic link on its end is
// followed; a name that is no link, or names nothing yet, stands for itself.
std::optional<fs::path> FinalTarget(const std::string& fileName, std::error_code& error) {
    fs::path path = fileName;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ignored;
        if (!fs::is_symlink(fs::symlink_status(path, ignored))) {
            return path;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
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

// Removes the temporary files beside a settings file that interrupted saves
// left. A save holds its file locked from creation until the rename, and a
// lock dies with its process: a file nobody holds locked is left over. It is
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
        Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (file.get() < 0 || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != geteuid() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Still the file that was locked, under that name.
        struct stat named {};
        if (lstat(path.c_str(), &named) == 0 && SameFile(named, opened)) {
            ::unlink(path.c_str());
        }
    }
}

// Writes to a file descriptor, and keeps the reason of a failure.
class FileSink final : public TextSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    bool Put(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error_ = errno;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }
    int Error() const { return error_ != 0 ? error_ : EIO; }

private:
    int fd_;
    int error_ = 0;
};

} // namespace

SettingsFileText::~SettingsFileText() {
    Clear();
}

void SettingsFileText::Clear() {
    if (bytes_ != nullptr) {
        munmap(bytes_, mapped_);
    }
    bytes_ = nullptr;
    size_ = 0;
    mapped_ = 0;
    dropped_ = 0;
}

void SettingsFileText::DropBefore(std::size_t Position) {
    const std::size_t end = std::min(Position, size_) & ~(PageSize() - 1);
    if (end > dropped_) {
        // The pages go back to the system at once; what the tree borrowed
        // from them was copied.
        madvise(bytes_ + dropped_, end - dropped_, MADV_DONTNEED);
        dropped_ = end;
    }
}

SettingsResult ReadSettingsFile(const std::string& FileName, SettingsFileText& Text,
                                bool CreateMissing) {
    Text.Clear();
    // Never blocks, also on a FIFO: whether the file is regular is asked of
    // the file opened, not of another look-up of its name.
    Descriptor file(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const int error = errno;
        if (error != ENOENT || !CreateMissing) {
            return FileError(FileName, error);
        }
        // A missing file is created, empty; O_APPEND never truncates one that
        // appeared in the meantime, and a FIFO that did cannot block.
        Descriptor created(
            ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666));
        if (created.get() < 0) {
            return FileError(FileName, errno);
        }
        return std::nullopt;
    }
    struct stat opened {};
    if (fstat(file.get(), &opened) != 0) {
        return FileError(FileName, errno);
    }
    if (S_ISDIR(opened.st_mode)) {
        return FileError(FileName, EISDIR);
    }
    if (!S_ISREG(opened.st_mode)) {
        return FileError(FileName, "Not a regular file");
    }
    // One read of the expected size, then more should the file have grown.
    const std::size_t page = PageSize();
    std::size_t mapped = (static_cast<std::size_t>(opened.st_size) + page) & ~(page - 1);
    void* memory =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return FileError(FileName, errno);
    }
    Text.bytes_ = static_cast<char*>(memory);
    Text.mapped_ = mapped;
    std::size_t length = 0;
    for (;;) {
        if (length == mapped) {
            memory = mremap(Text.bytes_, mapped, mapped * 2, MREMAP_MAYMOVE);
            if (memory == MAP_FAILED) {
                const int error = errno;
                Text.Clear();
                return FileError(FileName, error);
            }
            Text.bytes_ = static_cast<char*>(memory);
            Text.mapped_ = mapped *= 2;
        }
        const ssize_t got = ::read(file.get(), Text.bytes_ + length, mapped - length);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            Text.Clear();
            return FileError(FileName, error);
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    Text.size_ = length;
    return std::nullopt;
}

SettingsResult ReplaceSettingsFile(const std::string& FileName,
                                   const std::function<bool(TextSink&)>& Write) {
    std::error_code error;
    const std::optional<fs::path> target = FinalTarget(FileName, error);
    if (!target) {
        return FileError(FileName, error);
    }
    // The new file is created with the old one's permissions, so it is never
    // more open than the old one, not even for a moment.
    struct stat old {};
    const bool hasOld = ::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = hasOld ? old.st_mode & 07777 : 0666;

    const std::string prefix = TemporaryPrefix(*target);
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = target->parent_path() / (prefix + RandomTag() + std::string(kTemporaryEnd));
        // Fails rather than reuse a name that exists.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (fd < 0) {
            if (errno != EEXIST) {
                return FileError(FileName, errno);
            }
            continue;
        }
        // Locked for as long as it is written. Between its creation and the
        // lock, another save may have taken it for a leftover and removed it:
        // then it is no longer there under its name, and another is made.
        struct stat created {};
        struct stat named {};
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &created) != 0 ||
            lstat(temporary.c_str(), &named) != 0 || !SameFile(created, named)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        return FileError(FileName, EEXIST);
    }
    Descriptor file(fd);
    auto fail = [&](int number) {
        ::unlink(temporary.c_str());
        return FileError(FileName, number);
    };
    if (hasOld && fchmod(fd, mode) != 0) {
        return fail(errno);
    }
    RemoveStaleTemporaries(target->parent_path(), prefix, temporary);

    FileSink sink(fd);
    if (!Write(sink)) {
        return fail(sink.Error());
    }
    // On disk before the rename, so that a power loss right after saving
    // cannot leave an empty file in place of the old one.
    if (fsync(fd) != 0) {
        return fail(errno);
    }
    // Still locked while renamed: the name stays ours until it is gone.
    fs::rename(temporary, *target, error);
    if (error) {
        ::unlink(temporary.c_str());
        return FileError(FileName, error);
    }
    return std::nullopt;
}

} // namespace kb
