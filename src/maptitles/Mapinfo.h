// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// MAPINFO and ZMAPINFO, old and new style: a title stands on the map's line,
// "map MAP01 "Title"" (Hexen's "map 1 "Title"" is MAP01), or is looked up
// in the file's LANGUAGE texts, "map MAP01 lookup HUSTR_1". "include NAME"
// reads another lump of the same file in place, at most kMaxIncludeDepth
// deep and kMaxIncludes in all. Anything inside braces is passed over.

#include "maptitles/Language.h"
#include "maptitles/MapTitles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kb {

// The text of an included lump by the name the include gives; nothing when
// the file has none.
using IncludeReader = std::function<std::optional<std::string>(std::string_view Name)>;

void ReadMapinfo(std::string_view Text, const LanguageTexts& Language, const IncludeReader& Include,
                 MapTitles& Titles);

} // namespace kb
