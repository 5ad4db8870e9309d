// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What reading one file's text lumps may cost in all, whatever the file
// claims: every read that is tried counts, whether it ends well or not (a
// lump, a pk3 entry that fails its checksum, the same entry named again,
// an include), and so does every byte read or unpacked, an include's pass
// over a WAD's directory too. Once it is spent, nothing more is read from
// that file. A stop request (the caller no longer wants the answer) spends
// it at once.

#include "maptitles/TitleLimits.h"

#include <algorithm>
#include <cstddef>
#include <stop_token>
#include <utility>

namespace kb {

class TextBudget {
public:
    TextBudget() = default;
    explicit TextBudget(std::stop_token Stop) : stop_(std::move(Stop)) {}

    // One more lump or entry is read; false when the file's reads are used up.
    bool StartRead() {
        if (Spent() || reads_ >= kMaxTextLumps) {
            return false;
        }
        ++reads_;
        return true;
    }
    // One more include is followed, and its lump read; false when they are
    // used up.
    bool StartInclude() {
        if (Spent() || includes_ >= kMaxIncludes) {
            return false;
        }
        ++includes_;
        return true;
    }
    // Charges bytes about to be read or just unpacked; false when they do
    // not fit in what is left, which is then all charged.
    bool Spend(std::size_t Bytes) {
        if (Spent() || Bytes > kMaxTextBytes - bytes_) {
            bytes_ = kMaxTextBytes;
            return false;
        }
        bytes_ += Bytes;
        return true;
    }
    // The most one read may still bring.
    std::size_t Left() const {
        return Spent() ? 0 : std::min(kMaxTextLump, kMaxTextBytes - bytes_);
    }
    // Nothing more may be read: the bytes are spent, or the answer is no
    // longer wanted.
    bool Spent() const { return bytes_ >= kMaxTextBytes || stop_.stop_requested(); }
    bool Stopped() const { return stop_.stop_requested(); }

    std::size_t BytesSpent() const { return bytes_; }
    std::size_t ReadsStarted() const { return reads_; }
    int IncludesStarted() const { return includes_; }

private:
    std::stop_token stop_;
    std::size_t bytes_ = 0;
    std::size_t reads_ = 0;
    int includes_ = 0;
};

} // namespace kb
