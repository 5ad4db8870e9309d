// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bounds on what a file's text lumps may cost, whatever the file claims.
// Real ones are far below them: freedoom2's DEHACKED is 20 KB, a megawad's
// MAPINFO a few dozen.

#include <cstddef>
#include <cstdint>

namespace kb {

// The part of one text lump that is read; the rest is not looked at.
inline constexpr std::size_t kMaxTextLump = 4 << 20;
// Reads tried in one file (its text lumps or entries, whether they end well
// or not), and the bytes read or unpacked for them together (TextBudget.h).
inline constexpr std::size_t kMaxTextLumps = 64;
inline constexpr std::size_t kMaxTextBytes = 16 << 20;
// Nested includes of MAPINFO, and includes followed in one file (in one
// lump, when the file sets no budget).
inline constexpr int kMaxIncludeDepth = 8;
inline constexpr int kMaxIncludes = 32;
// Titles kept from one lump and in all.
inline constexpr std::size_t kMaxTitles = 32768;
// A title longer than this is cut (the map box shows one line).
inline constexpr std::size_t kMaxTitleLength = 200;
// LANGUAGE entries kept from one file.
inline constexpr std::size_t kMaxLanguageEntries = 65536;
// Entries of a pk3 looked at.
inline constexpr std::int64_t kMaxArchiveEntries = 65536;

} // namespace kb
