// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Steam's list of its game libraries, steamapps/libraryfolders.vdf: Valve's
// text key-value format, read with firm limits because any program of the
// user's may write it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

// Limits of the reader. A text beyond any of them is refused whole.
inline constexpr std::size_t kMostSteamFileBytes = 1024 * 1024;
inline constexpr std::size_t kMostSteamLevels = 16;
inline constexpr std::size_t kMostSteamTokens = 65536;
inline constexpr std::size_t kMostSteamLibraries = 64;

// The library folders the text names, in its order: the "path" of each
// block directly inside the outer "libraryfolders" block, and (the older
// form) each numbered text directly inside it. Only absolute paths, without
// a trailing "/". Nothing at all from a text that is damaged (an unclosed
// quote or block, a stray "}", a key without a value), too long, nested too
// deeply, or that names more than kMostSteamLibraries folders.
std::vector<std::string> ParseSteamLibraries(std::string_view Text);

// The same for a file: nothing when it is not a regular file (or a link to
// one), cannot be read or is longer than kMostSteamFileBytes.
std::vector<std::string> ReadSteamLibraries(const std::string& FileName);

} // namespace kb
