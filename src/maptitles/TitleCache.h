// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The titles each loaded file gave, kept while the file stays the same
// (device, inode, size, modification and change times), so that choosing a
// game again or changing the additional files reads only the files that
// are new or changed. Bounded: at most kCachedFiles files and
// kCachedTitles titles in all; the oldest go first.

#include "maptitles/Dehacked.h"
#include "maptitles/MapTitles.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace kb {

struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0; // nanoseconds
    std::int64_t Changed = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's stamp now; nothing for a file that is missing or no regular file.
std::optional<FileStamp> StampOf(const std::string& FileName);

class TitleCache {
public:
    static constexpr std::size_t kCachedFiles = 32;
    static constexpr std::size_t kCachedTitles = 65536;

    // The titles kept for the file and mission when its stamp is still
    // Stamp; nullptr otherwise.
    const MapTitles* Find(const std::string& FileName, Mission GameMission,
                          const FileStamp& Stamp) const;
    // Keeps the titles read from the file while it had that stamp.
    void Keep(const std::string& FileName, Mission GameMission, const FileStamp& Stamp,
              MapTitles Titles);

private:
    struct Entry {
        std::string path;
        Mission mission;
        FileStamp stamp;
        MapTitles titles;
    };
    std::deque<Entry> entries_; // the newest last
    std::size_t titles_ = 0;
};

} // namespace kb
