// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// EMAPINFO: sections "[MAP01]" of lines "key = value"; a map's title is its
// "levelname", quoted or not. Comments begin with ;, # or //.

#include "maptitles/MapTitles.h"

#include <string_view>

namespace kb {

void ReadEmapinfo(std::string_view Text, MapTitles& Titles);

} // namespace kb
