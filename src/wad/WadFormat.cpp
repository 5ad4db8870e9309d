// SPDX-License-Identifier: GPL-3.0-or-later
#include "wad/WadFormat.h"

#include "text/AsciiText.h"
#include "wad/LittleEndian.h"

#include <algorithm>

namespace kb {

// Decides from the twelve header bytes whether a file is a WAD, and works out how much of the
// claimed directory the file holds. The end of the directory is computed in 64 bits: one entry at
// offset 2147483631 ends exactly at the largest size and passes, one at 2147483632 is refused.
// With a count of 0 or -1 the offset is not checked at all.
std::optional<WadHeader> ReadWadHeader(const RandomAccessFile& File) {
    std::uint8_t header[kWadHeaderSize];
    File.ReadAt(0, header, sizeof header);
    WadHeader result{std::string(reinterpret_cast<const char*>(header), 4), GetInt32LE(header + 4),
                     GetInt32LE(header + 8)};
    const std::int32_t count = result.LumpCount;
    const std::int32_t offset = result.DirOffset;
    const bool impossible =
        count < -1 ||
        (count > 0 && (offset < 0 || offset + std::int64_t{kWadEntrySize} * count > kLargestWad));
    if ((result.Type != "IWAD" && result.Type != "PWAD") || impossible) {
        return std::nullopt;
    }
    return result;
}

bool IsGameWad(const std::string& FileName) {
    // Opened without blocking and only when regular: a pipe named like a
    // WAD cannot hang the caller.
    RandomAccessFile file;
    if (!file.Open(FileName)) {
        return false;
    }
    const std::optional<WadHeader> header = ReadWadHeader(file);
    return header && header->Type == "IWAD";
}

bool IsGameWadAt(int FolderFd, const std::string& Name) {
    RandomAccessFile file;
    if (!file.OpenAt(FolderFd, Name)) {
        return false;
    }
    const std::optional<WadHeader> header = ReadWadHeader(file);
    return header && header->Type == "IWAD";
}

std::int32_t EntriesInFile(const WadHeader& Header, std::int64_t FileSize) {
    if (Header.LumpCount <= 0) {
        return 0;
    }
    const std::int64_t available = std::max<std::int64_t>(0, FileSize - Header.DirOffset);
    // Rounded up, so that a partly held entry counts: 10 lumps claimed at offset 100 of a 140-byte
    // file leave 40 bytes, and (40 + 15) / 16 gives 3.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(Header.LumpCount, (available + kWadEntrySize - 1) / kWadEntrySize));
}

std::string_view CleanEntryName(const std::uint8_t* Name, char (&Buffer)[kWadNameSize]) {
    for (int k = 0; k < kWadNameSize; ++k) {
        Buffer[k] = Name[k] == 0 ? ' ' : static_cast<char>(Name[k]);
    }
    // The view points into Buffer, so it is good only until the buffer is reused or gone.
    return TrimSpaces(std::string_view(Buffer, kWadNameSize));
}

} // namespace kb
