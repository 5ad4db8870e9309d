// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UMAPINFO: blocks "MAP <name> { key = value ... }"; a map's title is the
// string of its "levelname" key. Keywords in any case.

#include "maptitles/MapTitles.h"

#include <string_view>

namespace kb {

void ReadUmapinfo(std::string_view Text, MapTitles& Titles);

} // namespace kb
