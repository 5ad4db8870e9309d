// Finding the maps of a WAD: the list for the map box and the lowest map.

#include "wad/MapList.h"

#include "TempDir.h"
#include "WadBuilder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kb {
namespace {

using namespace std::string_literals;
using test::TempDir;
using test::WadBuilder;
using Names = std::vector<std::string>;

class RecordingBox : public MapBox {
public:
    void Clear() override { items.clear(); }
    void AddItem(const std::string& Item) override { items.push_back(Item); }
    Names items;
};

struct Case {
    const char* what;
    WadBuilder wad;
    Names list;                        // what the map box receives
    std::optional<std::string> lowest; // the first-map action's pick
};

std::vector<Case> Cases() {
    WadBuilder episode("IWAD");
    Names episodeNames;
    for (int m = 1; m <= 9; ++m) {
        episode.Map("E1M" + std::to_string(m));
        episodeNames.push_back("E1M" + std::to_string(m));
    }
    return {
        {"an episode", episode, episodeNames, "E1M1"},
        {"directory order, lowest by text",
         WadBuilder().Map("MAP10").Map("MAP02"),
         {"MAP10", "MAP02"},
         "MAP02"},
        {"text, not numbers", WadBuilder().Map("E1M2").Map("E1M10"), {"E1M2", "E1M10"}, "E1M10"},
        {"markers of any name, around other lumps",
         WadBuilder().Lump("PLAYPAL", "p").Map("E2M1").Filler(3).Map("MAP01").Lump("ENDOOM"),
         {"E2M1", "MAP01"},
         "E2M1"},
        {"a short map hides the next",
         WadBuilder().Map("MAP01", 4).Map("MAP02"),
         {"MAP01"},
         "MAP01"},
        {"the scans skip differently",
         WadBuilder().Map("MAP05").Map("MAP09", 3).Map("MAP01"),
         {"MAP05", "MAP09"},
         "MAP01"},
        {"things in lower case", WadBuilder().Lump("MAP01").Lump("things"), {}, std::nullopt},
        {"a marker needs a following lump",
         WadBuilder().Lump("THINGS").Lump("MAP01"),
         {},
         std::nullopt},
        {"THINGS first makes no marker",
         WadBuilder().Lump("THINGS").Lump("LINEDEFS"),
         {},
         std::nullopt},
        {"THINGS after THINGS", WadBuilder().Lump("THINGS").Lump("THINGS"), {"THINGS"}, "THINGS"},
        {"the name is cleaned, its case kept",
         WadBuilder().Lump("\0map\0\0\0\0"s).Lump("THINGS\0\0"s),
         {"map"},
         "map"},
        {"THINGS with padding around it",
         WadBuilder().Lump("MAP01").Lump("  THINGS"),
         {"MAP01"},
         "MAP01"},
        {"duplicates are listed",
         WadBuilder().Map("MAP01").Map("MAP01"),
         {"MAP01", "MAP01"},
         "MAP01"},
        // Bytes compare unsigned: a high byte sorts after ASCII, not before.
        {"bytes beyond ASCII",
         WadBuilder().Map("\xC9TAGE"s).Map("MAP01"),
         {"\xC9TAGE", "MAP01"},
         "MAP01"},
        {"a proper prefix is lower",
         WadBuilder().Map("MAP011").Map("MAP01"),
         {"MAP011", "MAP01"},
         "MAP01"},
        {"the highest possible name is still a map",
         WadBuilder().Lump("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s).Lump("THINGS"),
         {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
         "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
        {"no lumps", WadBuilder(), {}, std::nullopt},
        {"not a WAD", WadBuilder("JUNK").Map("MAP01"), {}, std::nullopt},
    };
}

TEST(MapList, FindsMapsByStructure) {
    TempDir dir;
    for (const Case& c : Cases()) {
        const std::string path = c.wad.Write(dir.file("maps.wad"));
        RecordingBox box;
        box.items = {"left over"};
        FillMapList(path, box);
        EXPECT_EQ(box.items, c.list) << c.what;
        EXPECT_EQ(LowestMap(path), c.lowest) << c.what;

        clsWad wad;
        wad.OpenWad(path);
        EXPECT_EQ(MapNames(wad), c.list) << c.what;
    }
}

TEST(MapList, MissingFileGivesNoMaps) {
    TempDir dir;
    RecordingBox box;
    box.items = {"MAP01"};
    FillMapList(dir.file("missing.wad"), box);
    EXPECT_TRUE(box.items.empty());
    EXPECT_EQ(LowestMap(dir.file("missing.wad")), std::nullopt);
}

} // namespace
} // namespace kb
