// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One WAD file: a 12-byte header ("IWAD" or "PWAD", the lump count, the
// directory offset) and a directory of 16-byte entries (data offset, size,
// eight name bytes), all numbers signed 32-bit little-endian. The object keeps
// the file open and its directory in memory, answers questions about lumps by
// index, and can append lumps and rewrite the directory.
//
// It fails silently: a missing file, a file that is not a WAD or cannot be
// read leaves an empty object (no lumps, type PWAD), which callers test.
// Damaged files never cost more memory than the file's own size: directory
// entries and lump bytes that lie outside the file read as zero.

#include "wad/RandomAccessFile.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb {

class DirectoryReader;

class clsWad {
public:
    clsWad();
    ~clsWad();
    clsWad(const clsWad&) = delete;
    clsWad& operator=(const clsWad&) = delete;

    // Opens an existing WAD, closing the one open before. A name that is no
    // existing file changes nothing at all. The file is opened for reading;
    // the first write opens it for writing too, where it may be written.
    void OpenWad(const std::string& FileName);

    // Starts a new WAD (an existing file is overwritten from its start, not
    // shortened). WadType must be 4 characters, else nothing happens; it
    // comes back upper-cased. False when nothing was created.
    bool CreateWad(const std::string& FileName, std::string& WadType);
    // Writes the lump's data where the directory would go and adds its entry.
    // False, with nothing changed, when there is nothing to write to.
    bool AddLump(const std::string& LumpName, std::span<const std::uint8_t> LumpData);
    // Writes the directory after the last lump and the header pointing at it.
    bool WriteDirectory();

    // The lump's bytes, the missing ones as zeros; empty for -1 or an index
    // out of range. A lump is never longer than the file that holds it.
    std::vector<std::uint8_t> ReadLump(std::int32_t LumpNum) const;
    std::string ReadLumpString(std::int32_t LumpNum) const;
    // Positions the open file at the lump's first byte and returns its
    // descriptor, for the caller's own sequential reads (the object keeps
    // owning it); -1 when there is no such lump or position.
    std::int32_t SeekLump(std::int32_t LumpIndex);

    // Bytes of the file that no header, entry or lump accounts for.
    std::int32_t WastedSpace() const;

    // 0 for "IWAD" (and any tag but "PWAD"), 1 for "PWAD" and when empty.
    std::int32_t WadType() const;
    // 0 makes the WAD an IWAD, 1 a PWAD, from the next WriteDirectory on.
    void WadType(std::int32_t NewType);

    const std::string& WadFileName() const { return filePath_; }
    // The highest lump index as text ("-1" without lumps), not the count.
    std::string WadLumps() const;
    std::int32_t LastLump() const { return lastLump_; }

    // Entries out of range read as the empty entry: "", 0, 0.
    std::string LumpName(std::int32_t nLump) const;
    std::int32_t LumpSize(std::int32_t nLump) const;
    std::int32_t LumpOffset(std::int32_t nLump) const;

    // The present length of the file; 0 when none is open.
    std::int32_t WadSize() const;

    // The first lump whose cleaned name equals the argument trimmed of
    // spaces and upper-cased; -1 when none does. Stored names are compared as
    // they are, so lower-case ones are never found.
    std::int32_t NumForName(const std::string& LumpName) const;
    // The first lump at or after From whose cleaned name is exactly Name
    // (byte by byte); -1 when none is.
    std::int32_t FindLump(std::int32_t From, std::string_view Name) const;

private:
    void ResetWad();
    // Fills directory_, already sized to the entries the file holds.
    void ReadDirectory(DirectoryReader& Reader);
    // NULs become spaces, then leading and trailing spaces go. Bytes after a
    // NUL stay part of the name.
    static std::string CleanLumpName(std::string_view Name);
    // Trimmed of spaces, then filled with NULs up to Length.
    static std::string PadLumpName(std::string_view Name, std::int32_t Length);

    // The entry's 16 bytes, or nullptr for an entry that lies past the end
    // of the file and so reads as all zeros.
    const std::uint8_t* Entry(std::int32_t nLump) const;
    // Whether lumps and the directory can be written, the file made
    // writable for it on the first write.
    bool PrepareWrite();

    template <typename T>
    struct Uninitialized : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = Uninitialized<U>;
        };
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U; // no zero fill: read() overwrites it
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    std::string typeTag_;
    std::int32_t lastLump_ = -1;
    std::int32_t dirOffset_ = 12;
    std::string filePath_;
    RandomAccessFile file_;
    // The directory's raw entries as the file holds them, for the entries
    // that lie (at least partly) in the file; decoded on access.
    std::vector<std::uint8_t, Uninitialized<std::uint8_t>> directory_;
    // The entries after those: wholly past the end of the file, all zeros.
    std::int32_t zeroEntries_ = 0;
    // The directory ran past the end of the file; such a WAD is not written
    // to, since its missing entries would have to be invented.
    bool damaged_ = false;
};

} // namespace kb
