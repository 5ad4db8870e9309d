// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TitleCache.h"

#include <algorithm>
#include <sys/stat.h>

namespace kb {

// Keeps the titles read from a file under its path and mission, and hands them back while the
// file's stamp is unchanged. StampOf takes the stamp from stat, Find compares it with the one
// kept, and Keep replaces the entry and evicts from the front of the queue. A pointer from Find
// must not be used after a later Keep, which may erase its entry.
std::optional<FileStamp> StampOf(const std::string& FileName) {
    struct stat info {};
    if (::stat(FileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

const MapTitles* TitleCache::Find(const std::string& FileName, Mission GameMission,
                                  const FileStamp& Stamp) const {
    for (const Entry& entry : entries_) {
        if (entry.path == FileName && entry.mission == GameMission) {
            return entry.stamp == Stamp ? &entry.titles : nullptr;
        }
    }
    return nullptr;
}

void TitleCache::Keep(const std::string& FileName, Mission GameMission, const FileStamp& Stamp,
                      MapTitles Titles) {
    const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.path == FileName && entry.mission == GameMission;
    });
    // The old entry goes first, so that a path and mission occur once and its titles do not count
    // against the new ones.
    if (same != entries_.end()) {
        titles_ -= same->titles.Count();
        entries_.erase(same);
    }
    if (Titles.Count() > kCachedTitles) {
        return;
    }
    // Ends with an empty queue at the latest, since Titles alone fit. With 65000 titles kept and
    // 1000 new ones, 66000 is over 65536 and the front entry goes.
    while (!entries_.empty() &&
           (entries_.size() >= kCachedFiles || titles_ + Titles.Count() > kCachedTitles)) {
        titles_ -= entries_.front().titles.Count();
        entries_.pop_front();
    }
    titles_ += Titles.Count();
    entries_.push_back({FileName, GameMission, Stamp, std::move(Titles)});
}

} // namespace kb
