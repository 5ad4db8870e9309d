// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Pk3Archive.h"

#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"
#include "wad/RandomAccessFile.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace kb {

Pk3Archive::~Pk3Archive() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

bool Pk3Archive::Open(const std::string& FileName) {
    // Opened without blocking and only when regular: a pipe named like a
    // pk3 cannot hang the caller.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    int error = 0;
    archive_ = zip_fdopen(fd, 0, &error); // owns the descriptor from here on
    if (archive_ == nullptr) {
        ::close(fd);
        return false;
    }
    count_ = std::min<std::int64_t>(zip_get_num_entries(archive_, 0), kMaxArchiveEntries);
    count_ = std::max<std::int64_t>(count_, 0);
    return true;
}

std::string_view Pk3Archive::EntryName(std::int64_t Index) const {
    if (archive_ == nullptr || Index < 0 || Index >= count_) {
        return {};
    }
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(Index), ZIP_FL_ENC_RAW);
    return name == nullptr ? std::string_view() : std::string_view(name);
}

std::optional<std::string> Pk3Archive::Read(std::int64_t Index, std::size_t Limit) const {
    if (archive_ == nullptr || Index < 0 || Index >= count_) {
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(Index), 0);
    if (file == nullptr) {
        return std::nullopt;
    }
    // Grown as the data comes: the size the entry claims is not trusted.
    std::string data;
    char buffer[16384];
    bool failed = false;
    while (data.size() < Limit) {
        const zip_int64_t got =
            zip_fread(file, buffer, std::min(sizeof buffer, Limit - data.size()));
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return data;
}

std::int64_t Pk3Archive::Find(std::string_view Path) const {
    const std::string wanted = AsciiLower(Path);
    for (std::int64_t i = 0; i < count_; ++i) {
        if (AsciiLower(EntryName(i)) == wanted) {
            return i;
        }
    }
    return -1;
}

bool LooksLikeZip(const std::string& FileName) {
    RandomAccessFile file;
    if (!file.Open(FileName)) {
        return false;
    }
    std::uint8_t magic[4] = {};
    file.ReadAt(0, magic, sizeof magic);
    return magic[0] == 'P' && magic[1] == 'K' &&
           ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

} // namespace kb
