// SPDX-License-Identifier: GPL-3.0-or-later
#include "wad/RandomAccessFile.h"

#include "files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

// Wraps one file descriptor and works on it by absolute position. Open, OpenAt and Create first
// close what was held, then pass the new opening to Adopt, which takes over the descriptor and
// notes whether it may write. MakeWritable can later swap a read-only opening for a writable one,
// and WriteAt refuses until that or Create has succeeded. ReadAt and WriteAt use pread and pwrite,
// so neither moves the descriptor's own file position.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RandomAccessFile::Open(const std::string& path) {
    Close();
    // Looked at before it is opened, and again once open: the name may lead
    // elsewhere in between.
    return Adopt(OpenRegularFile(path, {.LookFirst = true}), path, false);
}

bool RandomAccessFile::OpenAt(int FolderFd, const std::string& Name) {
    Close();
    // Its path is only needed to open it for writing, which a file opened
    // this way never is.
    return Adopt(OpenRegularFile(Name, {.LookFirst = true, .Folder = FolderFd}), {}, false);
}

bool RandomAccessFile::Create(const std::string& path) {
    Close();
    return Adopt(OpenRegularFile(path, {.For = RegularFileOptions::Access::ReadWriteCreated}), path,
                 true);
}

// The callers close first, so a failed opening leaves the object closed with an empty path.
bool RandomAccessFile::Adopt(RegularFile opened, const std::string& path, bool writable) {
    if (opened.Error != 0) {
        return false;
    }
    fd_ = opened.File.Release();
    writable_ = writable;
    path_ = path;
    return true;
}

bool RandomAccessFile::MakeWritable() {
    if (fd_ < 0 || writable_) {
        return writable_;
    }
    const RegularFile opened =
        OpenRegularFile(path_, {.For = RegularFileOptions::Access::ReadWrite});
    if (opened.Error != 0) {
        return false;
    }
    // The name was opened anew, so device and inode must match those of the file already held
    // before dup2 puts the new opening in the old one's place.
    struct stat before {};
    // The same descriptor number stays valid for whoever holds it.
    const bool same = ::fstat(fd_, &before) == 0 && opened.Info.st_dev == before.st_dev &&
                      opened.Info.st_ino == before.st_ino && ::dup2(opened.File.Get(), fd_) == fd_;
    writable_ = same;
    return same;
}

void RandomAccessFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    writable_ = false;
    path_.clear();
}

std::int64_t RandomAccessFile::Size() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return 0;
    }
    return info.st_size;
}

void RandomAccessFile::ReadAt(std::int64_t position, std::uint8_t* out, std::size_t count) const {
    if (count == 0) {
        return; // out may be the null data() of an empty buffer
    }
    std::size_t done = 0;
    if (position < 0) {
        // Adding 1 before negating keeps the lowest 64-bit position from overflowing. At position
        // -3 with count 8, done becomes 3: three zeros, then five bytes read from offset 0.
        done = static_cast<std::size_t>(
            std::min<std::uint64_t>(count, static_cast<std::uint64_t>(-(position + 1)) + 1));
        std::memset(out, 0, done);
    }
    while (fd_ >= 0 && done < count) {
        const ssize_t got = ::pread(fd_, out + done, count - done,
                                    static_cast<off_t>(position + static_cast<std::int64_t>(done)));
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of file or an unreadable file
        }
    }
    // Covers a short read, and also a closed file, for which the loop never ran.
    std::memset(out + done, 0, count - done);
}

bool RandomAccessFile::WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t count) {
    if (fd_ < 0 || !writable_ || position < 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put =
            ::pwrite(fd_, data + done, count - done,
                     static_cast<off_t>(position + static_cast<std::int64_t>(done)));
        // pwrite may take only part of the bytes, so the loop goes on from there. A result of 0
        // counts as failure, or the loop could spin forever; bytes put before a failure stay in
        // the file.
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace kb
