// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as every kind of text lump that names maps, then as
// a loaded file (a WAD, a pk3 or a patch, by what the bytes look like) for
// its titles and lowest map. Everything must end, and no title may pass the
// limits. The bytes live in an in-memory file, rewritten per input.

#include "MemoryFile.h"
#include "maptitles/TitleLimits.h"
#include "maptitles/TitleLookup.h"
#include "wad/MapList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const kb::TitleTable& Table() {
    // The games' own level names, so that Text blocks have something to match.
    static const kb::TitleTable table = kb::TitleTable::Parse(
        "type = \"Kestrelbay map titles\";\ngames { doom2.wad = \"doom2\"; }\n"
        "doom { E1M1 = \"Hangar\"; }\ndoom2 { MAP01 = \"Entryway\"; }\n");
    return table;
}

void Check(const kb::MapTitles& titles) {
    if (titles.Count() > kb::kMaxTitles) {
        std::abort();
    }
    for (const char* map : {"MAP01", "E1M1", "MAP07"}) {
        const std::string* title = titles.Find(map);
        if (title != nullptr && (title->empty() || title->size() > kb::kMaxTitleLength)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every lump includes the same text again: the depth and count limits
    // must end the recursion.
    const kb::IncludeReader include = [&text](std::string_view) {
        return std::optional<std::string>(text);
    };
    for (const kb::TextLumpKind kind :
         {kb::TextLumpKind::Umapinfo, kb::TextLumpKind::Mapinfo, kb::TextLumpKind::Zmapinfo,
          kb::TextLumpKind::Emapinfo, kb::TextLumpKind::Dehacked}) {
        const kb::FileTexts texts{{{kb::TextLumpKind::Language, text}, {kind, text}}, include};
        Check(kb::TitlesOfFile(texts, kb::Mission::Doom2, Table().BuiltIn(kb::Mission::Doom2)));
    }

    static const kb::fuzz::MemoryFile file("fuzz_titles");
    const std::string path = file.Put(data, size);
    // As the window does: the maps listed, then their titles looked up.
    const kb::MapListing maps = kb::MapNames(path);
    if (kb::TitlesOf(maps.Names, path, {path}, Table()).size() != maps.Names.size()) {
        std::abort();
    }
    (void)kb::LowestMapOfFile(path);
    (void)kb::Pk3MapNames(path);
    return 0;
}
