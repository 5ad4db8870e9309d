// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The WAD format's fixed parts, shared by everything that reads WADs: the
// 12-byte header, 16-byte directory entries and their 8-byte names.

#include "wad/RandomAccessFile.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kb {

inline constexpr std::int32_t kWadHeaderSize = 12;
inline constexpr std::int32_t kWadEntrySize = 16;
inline constexpr std::int32_t kWadNameSize = 8;
// Where an entry's name begins.
inline constexpr std::int32_t kWadNameAt = 8;
// Offsets are signed 32-bit: no WAD is longer.
inline constexpr std::int64_t kLargestWad = std::numeric_limits<std::int32_t>::max();

struct WadHeader {
    std::string Type;       // "IWAD" or "PWAD"
    std::int32_t LumpCount; // -1: no directory written yet
    std::int32_t DirOffset;
};

// The header of the open file, or nothing when it is no WAD's: a type tag
// other than "IWAD" or "PWAD", a lump count below -1, or a directory that no
// WAD of the largest size could hold. A file shorter than the header reads
// as if the rest were zeros.
std::optional<WadHeader> ReadWadHeader(const RandomAccessFile& File);

// Whether FileName is a game WAD: an existing regular file whose header is
// a WAD's with the tag "IWAD". The same answer as opening it as a clsWad and
// asking its type, but only the header is read, whatever the directory holds.
bool IsGameWad(const std::string& FileName);
// The same for Name in the folder open as FolderFd.
bool IsGameWadAt(int FolderFd, const std::string& Name);

// How many directory entries lie, at least partly, in a file of that
// length; the ones after them read as zeros.
std::int32_t EntriesInFile(const WadHeader& Header, std::int64_t FileSize);

// An entry's name as the directory gives it: NULs become spaces, then
// leading and trailing spaces go; bytes after a NUL stay part of the name.
// Built in the caller's buffer, so that scanning a directory allocates nothing.
std::string_view CleanEntryName(const std::uint8_t* Name, char (&Buffer)[kWadNameSize]);

} // namespace kb
