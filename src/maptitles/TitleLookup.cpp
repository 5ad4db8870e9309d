// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TitleLookup.h"

#include "maptitles/Dehacked.h"
#include "maptitles/Emapinfo.h"
#include "maptitles/Language.h"
#include "maptitles/Mapinfo.h"
#include "maptitles/Umapinfo.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <utility>

namespace kb {

namespace {

// The titles of the names: the last of the table, the game's own lumps
// and the files' lumps that names a map gives its title. Files unchanged
// since the cache took them are not read again; the others are read and
// kept once the titles are found.
std::vector<std::string> Collect(const std::vector<std::string>& names, const std::string& gamePath,
                                 const std::vector<std::string>& files, const TitleTable& table,
                                 TitleCache* cache, const std::stop_token& stop) {
    const Mission mission = table.MissionOf(gamePath);
    const BuiltInNames& builtIn = table.BuiltIn(mission);
    std::vector<const MapTitles*> sources;
    if (const MapTitles* shipped = table.GameTitles(gamePath)) {
        sources.push_back(shipped);
    }
    struct Read {
        const std::string* file;
        std::optional<FileStamp> stamp;
        MapTitles titles;
    };
    std::deque<Read> read; // stays where it is while sources point into it
    const auto add = [&](const std::string& file) {
        // Taken before reading, so that a change while it is read shows next time.
        const std::optional<FileStamp> stamp =
            cache != nullptr ? StampOf(file) : std::optional<FileStamp>();
        if (cache != nullptr && stamp) {
            if (const MapTitles* kept = cache->Find(file, mission, *stamp)) {
                sources.push_back(kept);
                return;
            }
        }
        Read& fresh = read.emplace_back(Read{&file, stamp, {}});
        if (cache == nullptr) {
            fresh.titles.KeepOnly(names); // nothing is kept: only the names count
        }
        ReadFileTitles(ReadFileTexts(file, stop), mission, builtIn, fresh.titles);
        sources.push_back(&fresh.titles);
    };
    add(gamePath);
    for (const std::string& file : files) {
        if (stop.stop_requested()) {
            break;
        }
        add(file);
    }

    std::vector<std::string> found(names.size());
    if (!sources.empty()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string key = AsciiUpper(names[i]);
            for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
                if (const std::string* title = (*source)->FindUpper(key)) {
                    found[i] = *title;
                    break;
                }
            }
        }
    }
    // Kept only now: keeping may let go of older entries that sources held.
    // A reading stopped early may have missed titles: none of it is kept.
    if (cache != nullptr && !stop.stop_requested()) {
        for (Read& fresh : read) {
            if (fresh.stamp) {
                cache->Keep(*fresh.file, mission, *fresh.stamp, std::move(fresh.titles));
            }
        }
    }
    return found;
}

} // namespace

MapTitles TitlesOfFile(const FileTexts& Texts, Mission GameMission, const BuiltInNames& BuiltIn) {
    MapTitles titles;
    ReadFileTitles(Texts, GameMission, BuiltIn, titles);
    return titles;
}

void ReadFileTitles(const FileTexts& Texts, Mission GameMission, const BuiltInNames& BuiltIn,
                    MapTitles& titles) {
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
                ReadDehacked(lump.Text, GameMission, BuiltIn, titles);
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
}

std::vector<std::string> TitlesOf(const std::vector<std::string>& Names,
                                  const std::string& GamePath,
                                  const std::vector<std::string>& Files, const TitleTable& Table,
                                  TitleCache* Cache, std::stop_token Stop) {
    return Collect(Names, GamePath, Files, Table, Cache, Stop);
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
