// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the maps of a WAD: the list for the map box and the lowest map.

#include "wad/MapList.h"

#include "AllocationProbe.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "wad/WadFormat.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

using namespace std::string_literals;
using test::TempDir;
using test::WadBuilder;
using Names = std::vector<std::string>;

class RecordingBox : public MapBox {
public:
    void SetMaps(MapListing Maps) override {
        items = std::move(Maps.Names);
        if (Maps.More) {
            items.push_back("<more>");
        }
    }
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
        // UDMF: a marker, TEXTMAP, perhaps ZNODES, ENDMAP; the next map may
        // follow at once.
        {"text maps back to back",
         WadBuilder()
             .Lump("MAP02")
             .Lump("TEXTMAP", "namespace=\"zdoom\";")
             .Lump("ENDMAP")
             .Lump("MAP01")
             .Lump("TEXTMAP")
             .Lump("ZNODES")
             .Lump("ENDMAP")
             .Map("MAP03"),
         {"MAP02", "MAP01", "MAP03"},
         "MAP01"},
        {"textmap in lower case", WadBuilder().Lump("MAP01").Lump("textmap"), {}, std::nullopt},
        {"the name is cleaned, its case kept",
         WadBuilder().Lump("\0map\0\0\0\0"s).Lump("THINGS\0\0"s),
         {"map"},
         "map"},
        {"THINGS with padding around it",
         WadBuilder().Lump("MAP01").Lump("  THINGS"),
         {"MAP01"},
         "MAP01"},
        {"THINGS with spaces behind it",
         WadBuilder().Lump("MAP01").Lump("THINGS  "),
         {"MAP01"},
         "MAP01"},
        {"TEXTMAP with a space behind it",
         WadBuilder().Lump("MAP01").Lump("TEXTMAP "),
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
        EXPECT_FALSE(MapNames(path).More) << c.what;
    }
}

// The directory is read in pieces: a map may begin in one and go on in the
// next, and the lumps skipped after a marker may lie in the next.
TEST(MapList, MapsAcrossThePiecesOfTheDirectory) {
    constexpr int kPiece = 4096; // entries read at a time
    struct PieceCase {
        const char* what;
        WadBuilder wad;
        Names list;
        std::string lowest;
    };
    const PieceCase cases[] = {
        {"marker last in a piece, THINGS first in the next",
         WadBuilder().Filler(kPiece - 1).Map("CROSS").Map("NEXT"),
         {"CROSS", "NEXT"},
         "CROSS"},
        {"THINGS last in a piece",
         WadBuilder().Filler(kPiece - 2).Map("LAST").Map("AFTER"),
         {"LAST", "AFTER"},
         "AFTER"},
        {"the skipped lumps reach into the next piece",
         WadBuilder().Filler(kPiece - 16).Map("MAP05").Map("MAP09", 3).Map("MAP01"),
         {"MAP05", "MAP09"},
         "MAP01"},
        {"maps three pieces apart",
         WadBuilder().Map("MAP02").Filler(3 * kPiece).Map("MAP01"),
         {"MAP02", "MAP01"},
         "MAP01"},
    };
    TempDir dir;
    for (const PieceCase& c : cases) {
        const std::string path = c.wad.Write(dir.file("pieces.wad"));
        EXPECT_EQ(MapNames(path).Names, c.list) << c.what;
        EXPECT_EQ(LowestMap(path), c.lowest) << c.what;
    }
}

// The map box can store positions up to 32767: a longer list is cut there,
// and the box is told that more maps follow. The lowest map is looked for
// in the whole file.
TEST(MapList, ListsNoMoreMapsThanTheBoxCanStore) {
    TempDir dir;
    WadBuilder wad;
    Names listed;
    for (int m = 0; m <= kMaxListedMaps; ++m) {
        const std::string name = "M" + std::to_string(100000 + m);
        wad.Map(name, 0).Filler(9);
        if (m < kMaxListedMaps) {
            listed.push_back(name);
        }
    }
    wad.Map("BEYOND");
    const std::string path = wad.Write(dir.file("many.wad"));

    RecordingBox box;
    FillMapList(path, box);
    ASSERT_EQ(box.items.size(), listed.size() + 1);
    EXPECT_EQ(Names(box.items.begin(), box.items.end() - 1), listed);
    EXPECT_EQ(box.items.back(), "<more>");
    EXPECT_EQ(LowestMap(path), "BEYOND");

    const MapListing three = MapNames(path, 3);
    EXPECT_EQ(three.Names, Names(listed.begin(), listed.begin() + 3));
    EXPECT_TRUE(three.More);
    // Exactly as many as the limit: nothing more to tell.
    const std::string two = WadBuilder().Map("A").Map("B").Write(dir.file("two.wad"));
    EXPECT_EQ(MapNames(two, 2).Names, (Names{"A", "B"}));
    EXPECT_FALSE(MapNames(two, 2).More);
}

// A 2 GiB sparse file whose directory claims 134 million entries: its holes
// read as zeros, and listing its maps neither reads them nor holds the
// directory. Maps before, between and after the holes are all found.
TEST(MapList, SparseFilesAreNotReadThroughTheirHoles) {
    TempDir dir;
    const std::string path = dir.file("sparse.wad");
    constexpr std::int64_t kSize = std::int64_t{1} << 31;
    constexpr std::int32_t kClaimed = static_cast<std::int32_t>((kSize - 12) / 16);
    test::WriteFile(path, "IWAD" + test::Le32(kClaimed) + test::Le32(12));
    ASSERT_EQ(::truncate(path.c_str(), kSize), 0);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    if (info.st_blocks * 512 > (1 << 20)) {
        GTEST_SKIP() << "the file system holds no sparse files";
    }
    {
        test::AllocationProbe probe;
        RecordingBox box;
        FillMapList(path, box);
        EXPECT_TRUE(box.items.empty());
        EXPECT_EQ(LowestMap(path), std::nullopt);
        // Adding it as a game reads only its header.
        EXPECT_TRUE(IsGameWad(path));
        EXPECT_LT(probe.Largest(), 1u << 20);
    }

    const auto put = [&](std::int64_t entry, std::string name) {
        name.resize(8, '\0');
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(12 + 16 * entry);
        file << test::Le32(0) << test::Le32(0) << name;
    };
    put(0, "FIRST");
    put(1, "THINGS");
    // After a hole, a THINGS whose marker is one of the hole's empty entries.
    constexpr std::int64_t kFar = 100'000'000;
    put(kFar, "THINGS");
    put(kFar + 11, "LAST");
    put(kFar + 12, "THINGS");
    test::AllocationProbe probe;
    EXPECT_EQ(MapNames(path).Names, (Names{"FIRST", "", "LAST"}));
    EXPECT_EQ(LowestMap(path), "");
    EXPECT_LT(probe.Largest(), 1u << 20);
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
