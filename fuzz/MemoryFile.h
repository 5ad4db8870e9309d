// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An in-memory file for a fuzz target: each input is written into it whole,
// and the code under test opens it by its path, as it would a file on disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

namespace kb::fuzz {

class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::abort();
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the contents with the input; returns the path to open.
    std::string Put(const std::uint8_t* data, std::size_t size) const {
        if (::ftruncate(fd_, 0) != 0) {
            std::abort();
        }
        std::size_t done = 0;
        while (done < size) {
            const ssize_t put = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (put <= 0) {
                std::abort();
            }
            done += static_cast<std::size_t>(put);
        }
        return "/proc/self/fd/" + std::to_string(fd_);
    }

private:
    int fd_;
};

} // namespace kb::fuzz
