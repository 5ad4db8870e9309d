// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "files/FileDescriptor.h"
#include "files/RegularFile.h"
#include "files/ReplaceFile.h"
#include "settings/SettingsWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace kb {

namespace {

SettingsError FileError(const std::string& fileName, std::string_view reason) {
    return SettingsError{SettingsError::Kind::FileError, fileName + ": " + std::string(reason)};
}

SettingsError FileError(const std::string& fileName, int errorNumber) {
    return FileError(fileName, std::generic_category().message(errorNumber));
}

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Writes to a file descriptor, and keeps the reason of a failure.
class FileSink final : public TextSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    bool Put(std::string_view bytes) override {
        error_ = WriteAll(fd_, bytes);
        return error_ == 0;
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
    const RegularFile opened = OpenRegularFile(FileName);
    if (opened.Error != 0) {
        if (opened.Error != ENOENT || !CreateMissing) {
            return FileError(FileName, OpenErrorText(opened.Error));
        }
        // A missing file is created, empty; O_APPEND never truncates one that
        // appeared in the meantime, and a FIFO that did cannot block.
        FileDescriptor created(
            ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666));
        if (created.Get() < 0) {
            return FileError(FileName, errno);
        }
        return std::nullopt;
    }
    const int file = opened.File.Get();
    // One read of the expected size, then more should the file have grown.
    const std::size_t page = PageSize();
    std::size_t mapped = (static_cast<std::size_t>(opened.Info.st_size) + page) & ~(page - 1);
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
        const ssize_t got = ::read(file, Text.bytes_ + length, mapped - length);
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
    const FileWriteResult failure = ReplaceFileAtomically(FileName, [&](int fd) {
        FileSink sink(fd);
        return Write(sink) ? 0 : sink.Error();
    });
    if (failure) {
        return FileError(FileName, failure->reason);
    }
    return std::nullopt;
}

} // namespace kb
