// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A WAD's directory read from its file front to back, a fixed number of
// entries at a time, so that a directory of any length costs the same
// memory. Pieces hold the raw 16-byte entries. Entries that read as zeros
// because they lie past the end of the file or in a hole of a sparse file
// may be left out: a piece that does not begin where the one before ended
// means that the entries between are all zeros, and so are the entries
// after the last piece.

#include "wad/RandomAccessFile.h"
#include "wad/WadFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kb {

class DirectoryReader {
public:
    // 64 KiB: a game's whole directory (freedoom2.wad: 3,649 entries) in one read.
    static constexpr std::int32_t kPieceEntries = 4096;

    struct Piece {
        std::int32_t First = 0; // index of the first entry
        std::int32_t Count = 0;
        const std::uint8_t* Entries = nullptr; // Count entries of 16 bytes
    };

    // A missing file, or one that is no WAD, has no entries.
    explicit DirectoryReader(const std::string& FileName);
    // Reads the directory of a file that the caller has open and keeps open
    // at least as long as this reader.
    explicit DirectoryReader(const RandomAccessFile& File);

    bool IsWad() const { return isWad_; }
    // The header as the file holds it; only meaningful for a WAD.
    const WadHeader& Header() const { return header_; }
    // The header's claim: 0 without a directory.
    std::int32_t LumpCount() const { return count_; }
    // The entries that lie, at least partly, in the file: no piece holds
    // any after them.
    std::int32_t EntriesHeld() const { return held_; }

    // The next piece; false when only zero entries remain. The bytes stay
    // valid until the next call.
    bool Next(Piece& Out);
    // The same, read straight into Directory (room for EntriesHeld() entries)
    // at the piece's place; the entries left out there are not written.
    bool Next(Piece& Out, std::uint8_t* Directory);

private:
    void ReadHeader();

    RandomAccessFile file_;                   // when the reader opened the file itself
    const RandomAccessFile* source_ = &file_; // the file read from
    WadHeader header_{};
    bool isWad_ = false;
    std::int32_t count_ = 0;
    std::int32_t dirOffset_ = 0;
    std::int32_t held_ = 0; // entries that lie, at least partly, in the file
    std::int32_t next_ = 0;
    bool mayBeHole_ = false;
    std::int32_t bufferEntries_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

} // namespace kb
