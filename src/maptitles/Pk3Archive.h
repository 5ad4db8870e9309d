// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pk3 (a zip file) opened for reading through minizip, which needs only
// zlib (loaded by Qt already), so that the program starts without another
// library's weight. Only its first kMaxArchiveEntries entries are looked at,
// and an entry is read only as far as the file's budget goes, however much
// it claims to unpack to.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class TextBudget;

class Pk3Archive {
public:
    Pk3Archive() = default;
    ~Pk3Archive();
    Pk3Archive(const Pk3Archive&) = delete;
    Pk3Archive& operator=(const Pk3Archive&) = delete;

    // False for a file that is missing, no regular file or no zip.
    bool Open(const std::string& FileName);

    std::int64_t EntryCount() const { return static_cast<std::int64_t>(entries_.size()); }
    // The entry's path inside the archive ("maps/map01.wad"); "" for none.
    std::string_view EntryName(std::int64_t Index) const;
    // The entry unpacked, as far as Budget.Left() goes; nothing when it
    // cannot be read (damaged, encrypted, an unknown method) or the budget
    // is spent. Every byte unpacked is charged to Budget, whether the entry
    // then proves sound or not; the caller has started the read (a lump or
    // an include).
    std::optional<std::string> Read(std::int64_t Index, TextBudget& Budget) const;
    // The entry of that path, in any ASCII case; -1 for none.
    std::int64_t Find(std::string_view Path) const;

private:
    struct Entry {
        std::string Name;
        // Where its local header is (minizip's unz64_file_pos).
        std::uint64_t DirectoryOffset = 0;
        std::uint64_t FileNumber = 0;
        bool Encrypted = false;
    };
    void* archive_ = nullptr; // minizip's unzFile
    std::vector<Entry> entries_;
};

// Whether the file begins as a zip file does, "PK\3\4" (or "PK\5\6", an
// empty one).
bool LooksLikeZip(const std::string& FileName);

} // namespace kb
