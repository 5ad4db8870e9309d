// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the additional files list: the open-file chooser's filter for
// an engine, and the text file that accompanies a WAD.

#include "config/Records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

// A "|"-separated filter, descriptions and patterns alternating: first every
// file type of the engine together, then each type, then all files. With no
// engine (an index outside Engines), or an engine that names no file types,
// the filter offers WAD files and all files.
std::string BuildFileFilter(const std::vector<EngineInfo>& Engines, std::int16_t EngineIndex);

// The accompanying text file's name: the path in lower case with the file
// name's last extension replaced by ".txt" (".txt" added when it has none).
// A dot in a folder name is not an extension.
std::string TextFileName(std::string_view Path);

// The accompanying text file of Path as it exists on disk: an entry of Path's
// folder (taken as it is) whose name matches TextFileName's in any letter
// case, when that entry is a file. Its full path, or "" when there is none.
// Among several matches the lowest name in byte order wins.
std::string FindAccompanyingTextFile(std::string_view Path);

} // namespace kb
