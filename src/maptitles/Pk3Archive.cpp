// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Pk3Archive.h"

#include "files/RegularFile.h"
#include "maptitles/TextBudget.h"
#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"
#include "wad/RandomAccessFile.h"

#include <algorithm>
#include <cstdio>
#include <minizip/unzip.h>
#include <unistd.h>
#include <utility>

namespace kb {

namespace {

// A longer name is no path the title readers look for (maps/*.wad, mapinfo
// and the like); keeping none of them bounds what the list holds.
constexpr std::size_t kMostNameBytes = 255;

bool EqualsAsciiCaseless(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// minizip opens its files by name through fopen; ours is opened already, so
// its "name" is the FILE* itself, which the archive then owns.
voidpf OpenGivenFile(voidpf, const void* File, int) {
    return const_cast<void*>(File);
}

} // namespace

Pk3Archive::~Pk3Archive() {
    if (archive_ != nullptr) {
        unzClose(archive_);
    }
}

bool Pk3Archive::Open(const std::string& FileName) {
    // Opened without blocking and only when regular: a pipe named like a
    // pk3 cannot hang the caller.
    RegularFile opened = OpenRegularFile(FileName);
    if (opened.Error != 0) {
        return false;
    }
    const int fd = opened.File.Release();
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = OpenGivenFile;
    // Owns the file from here on: it closes it itself when the file is no
    // zip.
    archive_ = unzOpen2_64(file, &functions);
    if (archive_ == nullptr) {
        return false;
    }
    char name[kMostNameBytes + 1];
    for (int status = unzGoToFirstFile(archive_);
         status == UNZ_OK && static_cast<std::int64_t>(entries_.size()) < kMaxArchiveEntries;
         status = unzGoToNextFile(archive_)) {
        unz_file_info64 entryInfo{};
        unz64_file_pos position{};
        if (unzGetCurrentFileInfo64(archive_, &entryInfo, name, sizeof name, nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            unzGetFilePos64(archive_, &position) != UNZ_OK) {
            break;
        }
        Entry entry;
        if (entryInfo.size_filename <= kMostNameBytes) {
            entry.Name.assign(name, entryInfo.size_filename);
        }
        entry.DirectoryOffset = position.pos_in_zip_directory;
        entry.FileNumber = position.num_of_file;
        entry.Encrypted = (entryInfo.flag & 1U) != 0;
        entries_.push_back(std::move(entry));
    }
    return true;
}

std::string_view Pk3Archive::EntryName(std::int64_t Index) const {
    if (Index < 0 || Index >= EntryCount()) {
        return {};
    }
    return entries_[static_cast<std::size_t>(Index)].Name;
}

std::optional<std::string> Pk3Archive::Read(std::int64_t Index, TextBudget& Budget) const {
    if (archive_ == nullptr || Index < 0 || Index >= EntryCount()) {
        return std::nullopt;
    }
    const Entry& entry = entries_[static_cast<std::size_t>(Index)];
    // Without its password an encrypted entry unpacks to noise.
    if (entry.Encrypted || Budget.Spent()) {
        return std::nullopt;
    }
    unz64_file_pos position{entry.DirectoryOffset, entry.FileNumber};
    if (unzGoToFilePos64(archive_, &position) != UNZ_OK || unzOpenCurrentFile(archive_) != UNZ_OK) {
        return std::nullopt;
    }
    // Grown as the data comes: the size the entry claims is not trusted.
    // Each piece is charged as it comes, so that an entry that fails in the
    // end has cost what it unpacked.
    const std::size_t limit = Budget.Left();
    std::string data;
    char buffer[16384];
    bool failed = false;
    while (data.size() < limit) {
        const int got = unzReadCurrentFile(
            archive_, buffer, static_cast<unsigned>(std::min(sizeof buffer, limit - data.size())));
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        if (!Budget.Spend(static_cast<std::size_t>(got))) {
            failed = true;
            break;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    // Read to its end, the entry's checksum is checked here.
    const bool whole = data.size() < limit;
    if (unzCloseCurrentFile(archive_) != UNZ_OK && whole) {
        failed = true;
    }
    if (failed || Budget.Stopped()) {
        return std::nullopt;
    }
    return data;
}

std::int64_t Pk3Archive::Find(std::string_view Path) const {
    for (std::int64_t i = 0; i < EntryCount(); ++i) {
        if (EqualsAsciiCaseless(EntryName(i), Path)) {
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
