// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TitleLookup.h"

#include "maptitles/Dehacked.h"
#include "maptitles/Emapinfo.h"
#include "maptitles/Language.h"
#include "maptitles/Mapinfo.h"
#include "maptitles/Umapinfo.h"

#include <algorithm>
#include <array>

namespace kb {

namespace {

// Titles of the game and the files after its own lumps, over the table's.
MapTitles Collect(const std::string& game, const FileTexts& gameTexts,
                  const std::vector<std::string>& files, const TitleTable& table) {
    MapTitles titles;
    const Mission mission = table.MissionOf(game);
    const BuiltInNames& builtIn = table.BuiltIn(mission);
    if (const MapTitles* shipped = table.GameTitles(game)) {
        titles.Merge(*shipped);
    }
    titles.Merge(TitlesOfFile(gameTexts, mission, builtIn));
    for (const std::string& file : files) {
        titles.Merge(TitlesOfFile(ReadFileTexts(file), mission, builtIn));
    }
    return titles;
}

std::vector<std::string> Look(const std::vector<std::string>& names, const MapTitles& titles) {
    std::vector<std::string> found;
    found.reserve(names.size());
    for (const std::string& name : names) {
        const std::string* title = titles.Find(name);
        found.push_back(title != nullptr ? *title : std::string());
    }
    return found;
}

} // namespace

MapTitles TitlesOfFile(const FileTexts& Texts, Mission Game, const BuiltInNames& BuiltIn) {
    MapTitles titles;
    LanguageTexts language;
    for (const TextLump& lump : Texts.Lumps) {
        if (lump.Kind == TextLumpKind::Language) {
            language.Read(lump.Text);
        }
    }
    constexpr std::array<TextLumpKind, 5> kOrder = {TextLumpKind::Dehacked, TextLumpKind::Mapinfo,
                                                    TextLumpKind::Zmapinfo, TextLumpKind::Emapinfo,
                                                    TextLumpKind::Umapinfo};
    for (const TextLumpKind kind : kOrder) {
        for (const TextLump& lump : Texts.Lumps) {
            if (lump.Kind != kind) {
                continue;
            }
            switch (kind) {
            case TextLumpKind::Dehacked:
                ReadDehacked(lump.Text, Game, BuiltIn, titles);
                break;
            case TextLumpKind::Mapinfo:
            case TextLumpKind::Zmapinfo:
                ReadMapinfo(lump.Text, language, Texts.Include, titles);
                break;
            case TextLumpKind::Emapinfo:
                ReadEmapinfo(lump.Text, titles);
                break;
            case TextLumpKind::Umapinfo:
                ReadUmapinfo(lump.Text, titles);
                break;
            case TextLumpKind::Language:
                break;
            }
        }
    }
    return titles;
}

TitledMaps ListTitledMaps(const std::string& Game, const std::vector<std::string>& Files,
                          const TitleTable& Table, std::int32_t Limit) {
    TitledMaps result;
    WadTextFinder finder;
    result.Maps = MapNames(Game, Limit,
                           [&finder](const DirectoryReader::Piece& piece) { finder.Watch(piece); });
    result.Titles = Look(result.Maps.Names, Collect(Game, finder.Read(Game), Files, Table));
    return result;
}

std::vector<std::string> TitlesOf(const std::vector<std::string>& Names, const std::string& Game,
                                  const std::vector<std::string>& Files, const TitleTable& Table) {
    return Look(Names, Collect(Game, ReadFileTexts(Game), Files, Table));
}

std::optional<std::string> LowestMapOfFile(const std::string& FileName) {
    if (std::optional<std::vector<std::string>> names = Pk3MapNames(FileName)) {
        // Bytes compared as unsigned, as LowestMap does.
        const auto lowest = std::min_element(names->begin(), names->end(),
                                             [](const std::string& a, const std::string& b) {
                                                 return std::string_view(a) < std::string_view(b);
                                             });
        return lowest == names->end() ? std::nullopt : std::optional<std::string>(*lowest);
    }
    return LowestMap(FileName);
}

} // namespace kb
