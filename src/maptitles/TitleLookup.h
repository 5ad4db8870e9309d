// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The titles of the map box's maps: from the shipped table for an original
// game, then from the game WAD's own text lumps, then from each additional
// file in its order; the last file that names a map wins, as the engines
// load them. Within one file DEHACKED comes first, then MAPINFO, ZMAPINFO,
// EMAPINFO and UMAPINFO, so a map info lump wins over a patch.

#include "maptitles/MapTitles.h"
#include "maptitles/TitleCache.h"
#include "maptitles/TitleSources.h"
#include "maptitles/TitleTable.h"
#include "wad/MapList.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kb {

// The titles one file's text lumps give, set over those of Titles.
// GameMission picks the DEHACKED patch's built-in names.
void ReadFileTitles(const FileTexts& Texts, Mission GameMission, const BuiltInNames& BuiltIn,
                    MapTitles& Titles);
MapTitles TitlesOfFile(const FileTexts& Texts, Mission GameMission, const BuiltInNames& BuiltIn);

// The titles of the names (the game's maps, as MapNames lists them) for the
// game WAD at GamePath and the additional files. With a cache, files
// unchanged since it took their titles are not read again. A stop request
// ends the reading early: the titles are then incomplete, and nothing read
// is kept.
std::vector<std::string> TitlesOf(const std::vector<std::string>& Names,
                                  const std::string& GamePath,
                                  const std::vector<std::string>& Files, const TitleTable& Table,
                                  TitleCache* Cache = nullptr, std::stop_token Stop = {});

// The lowest map of an additional file: LowestMap of a WAD, the lowest of a
// pk3's maps/*.wad names.
std::optional<std::string> LowestMapOfFile(const std::string& FileName);

} // namespace kb
