// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One regular file for reads and writes at any offset. Reads never fail:
// whatever the file does not hold (before its start, past its end, or bytes
// the system could not read) comes back as zero bytes. A file opened to be
// read is opened for writing only when the first write comes, so that
// looking into a game's data never opens it for writing.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kb {

struct RegularFile;

class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile() { Close(); }
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Opens an existing regular file (or a link to one) for reading. False
    // when it cannot. Anything else at that name (a pipe, a device) is never
    // opened: opening a pipe would release a writer waiting on it.
    bool Open(const std::string& path);
    // The same for Name in the folder open as FolderFd, which spares the
    // system walking the folder's path again for each of its files.
    bool OpenAt(int FolderFd, const std::string& Name);
    // Opens a regular file for reading and writing, creating it when missing;
    // an existing file keeps its bytes.
    bool Create(const std::string& path);
    void Close();

    // Makes an open file writable, keeping its descriptor. False where the
    // file refuses writing or its name no longer leads to the same file.
    bool MakeWritable();

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // The present length in bytes; 0 when no file is open.
    std::int64_t Size() const;
    void ReadAt(std::int64_t position, std::uint8_t* out, std::size_t count) const;
    bool WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t count);

private:
    bool Adopt(RegularFile opened, const std::string& path, bool writable);

    int fd_ = -1;
    bool writable_ = false;
    std::string path_;
};

// True when the name is an existing regular file (symbolic links followed).
// Folders, devices and pipes are not files a WAD can live in.
bool IsRegularFile(const std::string& path);

} // namespace kb
