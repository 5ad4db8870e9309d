// SPDX-License-Identifier: GPL-3.0-or-later
// Titles of the map box's maps from real files: the game WAD and the
// additional files in their order (WADs, pk3s, patches), the shipped table,
// Freedoom's own titles, and damaged or hostile files.

#include "maptitles/TitleLookup.h"

#include "TempDir.h"
#include "WadBuilder.h"
#include "ZipBuilder.h"
#include "maptitles/Pk3Archive.h"
#include "maptitles/TitleCache.h"
#include "maptitles/TitleLimits.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kb {
namespace {

using test::TempDir;
using test::WadBuilder;
using test::ZipBuilder;
using Strings = std::vector<std::string>;

// The unnamed namespace keeps this function apart from one of the same name in another test file.
// The table is loaded once and shared by all tests here.
const TitleTable& Shipped() {
    static const TitleTable table = TitleTable::Load(KB_SOURCE_DIR "/data/maptitles.cfg");
    return table;
}

// The title is put between the quotes as it is, so it must hold no quote or backslash of its own.
std::string Umapinfo(const std::string& map, const std::string& title) {
    return "MAP " + map + " { levelname = \"" + title + "\" }\n";
}

// The game's maps and their titles, as the window looks them up.
struct TitledMaps {
    MapListing Maps;
    // Runs alongside Maps.Names: the title at an index belongs to the map at that index, and is
    // empty where no file names the map.
    Strings Titles;
};

TitledMaps ListTitledMaps(const std::string& game, const Strings& files,
                          TitleCache* cache = nullptr) {
    // The maps come from the game file alone and are listed first, because their names are the
    // question put to TitlesOf. Additional files can change titles here but never add a map.
    TitledMaps listed{MapNames(game), {}};
    listed.Titles = TitlesOf(listed.Maps.Names, game, files, Shipped(), cache);
    return listed;
}

// GoogleTest builds a new fixture for each test, so each has a folder of its own and file names
// can be reused between tests. The helpers write into that folder and return the full path, ready
// to be passed to List.
class TitleLookup : public ::testing::Test {
protected:
    // Goes without a cache, so every call reads the files afresh. The cache test uses it as the
    // measure of what a cached answer should be.
    TitledMaps List(const std::string& game, const Strings& files) {
        return ListTitledMaps(game, files);
    }
    // The game has MAP01 to MAP03, and a UMAPINFO lump only if text is given. Without one it has
    // no titles of its own, so its file name alone decides whether the shipped table supplies
    // some.
    std::string Game(const std::string& name, const std::string& umapinfo = {}) {
        WadBuilder wad("IWAD");
        wad.Map("MAP01").Map("MAP02").Map("MAP03");
        if (!umapinfo.empty()) {
            wad.Lump("UMAPINFO", umapinfo);
        }
        return wad.Write(dir.file(name));
    }
    std::string Pwad(const std::string& name, const std::string& lump, const std::string& text) {
        return WadBuilder().Lump(lump, text).Write(dir.file(name));
    }

    TempDir dir;
};

TEST_F(TitleLookup, TheLastLoadedFileThatNamesAMapWins) {
    const std::string game =
        Game("game.wad", Umapinfo("MAP01", "Game One") + Umapinfo("MAP02", "Game Two") +
                             Umapinfo("MAP03", "Game Three"));
    const std::string first =
        Pwad("first.wad", "MAPINFO", "map MAP01 \"First One\"\nmap MAP02 \"First Two\"");
    // The pk3's titles take three routes: MAP03 comes from an included entry, MAP02 through a
    // LANGUAGE key, and the map WAD brings MAP01 without a title, which must not wipe out an
    // earlier file's. The mixed case of "Language.enu" must not matter.
    const std::string pk3 =
        ZipBuilder()
            .Entry("zmapinfo.txt", "include \"mapinfo/more.txt\"\nmap MAP02 lookup TWO\n")
            .Entry("mapinfo/more.txt", "map MAP03 \"Pk3 Three\"")
            .Entry("Language.enu", "[enu default]\nTWO = \"Pk3 Two\";")
            .Entry("maps/map01.wad", WadBuilder().Map("MAP01").Bytes())
            .Write(dir.file("mod.pk3"));
    const std::string deh = dir.file("last.DEH");
    test::WriteFile(deh, "[STRINGS]\r\nHUSTR_3 = MAP03: Patch Three\r\n");
    const std::string missing = dir.file("missing.wad");
    struct Case {
        const char* what;
        Strings files;
        Strings titles;
    };
    // Files are merged map by map. With the order reversed, the WAD comes last and wins MAP01 and
    // MAP02, but says nothing of MAP03; that falls to the pk3, which was loaded after the patch. A
    // missing file and a folder are passed over and the game's titles stand.
    const Case cases[] = {
        {"the game alone", {}, {"Game One", "Game Two", "Game Three"}},
        {"a WAD after it", {first}, {"First One", "First Two", "Game Three"}},
        {"a pk3 after that", {first, pk3}, {"First One", "Pk3 Two", "Pk3 Three"}},
        {"a patch last", {first, pk3, deh}, {"First One", "Pk3 Two", "Patch Three"}},
        {"the order reversed", {deh, pk3, first}, {"First One", "First Two", "Pk3 Three"}},
        {"files without titles", {missing, dir.str()}, {"Game One", "Game Two", "Game Three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TitledMaps listed = List(game, c.files);
        EXPECT_EQ(listed.Maps.Names, (Strings{"MAP01", "MAP02", "MAP03"}));
        EXPECT_EQ(listed.Titles, c.titles);
    }
}

TEST_F(TitleLookup, ACacheGivesWhatReadingGivesAsFilesChange) {
    const std::string game = Game("game.wad", Umapinfo("MAP01", "Game One"));
    std::filesystem::create_directories(dir.file("t"));
    const std::string tnt = Game("t/tnt.wad");
    const std::string patch = dir.file("p.bex");
    const std::string wad = dir.file("w.wad");
    TitleCache cache;
    // Asks three ways: through the shared cache, with no cache, and through the cache again, now
    // that it has seen these files. The cache is captured by reference, so what earlier checks
    // left in it is carried into later ones, and anything stale shows as a difference.
    const auto check = [&](const std::string& which, const Strings& files, const Strings& titles) {
        EXPECT_EQ(ListTitledMaps(which, files, &cache).Titles, titles);
        EXPECT_EQ(List(which, files).Titles, titles);
        EXPECT_EQ(TitlesOf({"MAP01", "MAP02", "MAP03"}, which, files, Shipped(), &cache), titles);
    };
    test::WriteFile(patch, "[STRINGS]\nHUSTR_2 = Patch Two\nTHUSTR_2 = TNT Two\n");
    Pwad("w.wad", "MAPINFO", "map MAP03 \"Wad Three\"");
    check(game, {patch, wad}, {"Game One", "Patch Two", "Wad Three"});
    // Nothing has changed since the check above, so this is the plain case of asking the cache
    // twice.
    check(game, {patch, wad}, {"Game One", "Patch Two", "Wad Three"});
    // A file rewritten: read again. (Its length changes too: a rewrite
    // within one tick of the file system's clock would keep its times.)
    test::WriteFile(patch, "[STRINGS]\nHUSTR_2 = Patch 2wo\nTHUSTR_2 = TNT Two\n\n");
    check(game, {patch, wad}, {"Game One", "Patch 2wo", "Wad Three"});
    // The same patch under another game's set of names.
    check(tnt, {patch}, {"System Control", "TNT Two", "Power Control"});
    Pwad("w.wad", "MAPINFO", "map MAP01 \"Wad One\"");
    // The rewritten WAD names MAP01 and no longer MAP03, so the old "Wad Three" has to vanish and
    // not just be overlaid.
    check(game, {wad, patch}, {"Wad One", "Patch 2wo", ""});
    // Titles kept for a file must not outlive it: with the WAD gone, MAP01 falls back to the
    // game's own title.
    std::filesystem::remove(wad);
    check(game, {wad, patch}, {"Game One", "Patch 2wo", ""});
}

TEST_F(TitleLookup, AnOriginalGameTakesTheShippedTitlesByItsFileName) {
    std::filesystem::create_directories(dir.file("a"));
    const std::string doom2 = Game("a/DOOM2.WAD");
    const std::string tnt = Game("tnt.wad");
    const std::string other = Game("mygame.wad");
    const std::string patch =
        Pwad("p.wad", "DEHACKED", "Text 17 4\nlevel 1: entrywayGate\n[STRINGS]\nTHUSTR_2 = Two\n");
    // The three games have the same maps and no title lumps. Only their file names differ, and
    // those alone lead to the shipped titles or to none.
    EXPECT_EQ(List(doom2, {}).Titles, (Strings{"Entryway", "Underhalls", "The Gantlet"}));
    EXPECT_EQ(List(tnt, {}).Titles, (Strings{"System Control", "Human BBQ", "Power Control"}));
    EXPECT_EQ(List(other, {}).Titles, (Strings{"", "", ""}));
    // A patch renames the built-in names of the game played.
    EXPECT_EQ(List(doom2, {patch}).Titles, (Strings{"Gate", "Underhalls", "The Gantlet"}));
    EXPECT_EQ(List(tnt, {patch}).Titles, (Strings{"System Control", "Two", "Power Control"}));
}

TEST_F(TitleLookup, FreedoomCarriesItsTitlesInItsPatch) {
    const std::string phase1 = "/usr/share/games/doom/freedoom1.wad";
    const std::string phase2 = "/usr/share/games/doom/freedoom2.wad";
    // This test reads the installed files, so where either is absent it is skipped and not failed.
    if (!std::filesystem::exists(phase1) || !std::filesystem::exists(phase2)) {
        GTEST_SKIP() << "Debian's freedoom package is not installed";
    }
    const TitledMaps one = List(phase1, {});
    // Stops here if the count is off, since the fixed indices below would reach past the end. With
    // nine maps to an episode, index 27 is E4M1 and 35 is E4M9.
    ASSERT_EQ(one.Maps.Names.size(), 36u);
    EXPECT_EQ(one.Maps.Names[0], "E1M1");
    EXPECT_EQ(one.Titles[0], "Outer Prison");
    EXPECT_EQ(one.Titles[27], "Maintenance Area"); // E4M1
    EXPECT_EQ(one.Titles[35], "Operations");       // E4M9
    const TitledMaps two = List(phase2, {});
    ASSERT_EQ(two.Maps.Names.size(), 32u);
    EXPECT_EQ(two.Titles[0], "Hydroelectric Plant");
    EXPECT_EQ(two.Titles[6], "Outer Storage Warehouse");
    for (std::size_t i = 0; i < two.Titles.size(); ++i) {
        EXPECT_FALSE(two.Titles[i].empty()) << two.Maps.Names[i];
        // Looks for a "MAP07:" kind of prefix left in place, anywhere in the title.
        EXPECT_EQ(two.Titles[i].find("MAP"), std::string::npos) << two.Titles[i];
    }
}

TEST_F(TitleLookup, APk3NamesItsMapsByItsMapWads) {
    const std::string pk3 = ZipBuilder()
                                .Entry("maps/map21.wad", "x")
                                .Entry("MAPS/Map10.WAD", "x")
                                .Entry("maps/sub/map01.wad", "x")
                                .Entry("maps/toolongname.wad", "x")
                                .Entry("map02.wad", "x")
                                .Write(dir.file("mod.pk3"));
    // Only entries directly in maps/ count, in any case, with a name short enough for a map. That
    // rules out the subfolder, the 11-letter name and the one at the top. The names come in the
    // archive's order, and the contents are not looked at: "x" is no WAD.
    EXPECT_EQ(Pk3MapNames(pk3), (Strings{"MAP21", "MAP10"}));
    // The lowest by name and not the first listed: MAP21 stands before MAP10 in the archive.
    EXPECT_EQ(LowestMapOfFile(pk3), "MAP10");
    EXPECT_EQ(LowestMapOfFile(ZipBuilder().Entry("readme.txt", "x").Write(dir.file("e.pk3"))),
              std::nullopt);
    // A WAD is still a WAD, whatever its name says.
    EXPECT_EQ(LowestMapOfFile(WadBuilder().Map("E1M2").Map("E1M1").Write(dir.file("w.pk3"))),
              "E1M1");
}

// Damaged and hostile files: no title they do not hold, nothing read beyond
// the limits, whatever the directory or the archive claims.
TEST_F(TitleLookup, DamagedAndHostileFilesAreBounded) {
    // The game has no titles, so whatever appears in the result must have come from one of the
    // damaged files.
    const std::string game = Game("game.wad");
    std::string bigText = "[STRINGS]\n";
    // Fills the lump past the limit before the one line that names a map, so MAP01 gets a title
    // only if reading goes too far.
    while (bigText.size() < kMaxTextLump + 1000) {
        bigText += "CC_ZOMBIE = zombie\n";
    }
    bigText += "HUSTR_1 = Past The Limit\n";
    WadBuilder manyLumps;
    // All lumps but the last are empty, yet each uses up one of the reads allowed. The title
    // stands in the tenth lump past the limit.
    for (std::size_t i = 0; i < kMaxTextLumps + 10; ++i) {
        manyLumps.Lump("MAPINFO", i + 1 == kMaxTextLumps + 10 ? "map MAP01 \"Too Many\"" : "");
    }
    // Spaces pack down to almost nothing, so the entry is small in the archive and three times the
    // limit when unpacked, with its title at the very end.
    std::string zipBomb(kMaxTextLump * 3, ' ');
    zipBomb += "map MAP02 \"Deflated Far\"";
    const Strings files = {
        // A lump that claims more than the file holds, and one before the start.
        WadBuilder()
            .Entry("UMAPINFO", 12, 1 << 30)
            .Entry("DEHACKED", -5, 100)
            .Write(dir.file("claims.wad")),
        WadBuilder().Lump("DEHACKED", bigText).Write(dir.file("big.wad")),
        manyLumps.Write(dir.file("many.wad")),
        ZipBuilder().Entry("mapinfo.txt", zipBomb).Write(dir.file("bomb.pk3")),
        WadBuilder()
            .Lump("MAPINFO", "include MAPINFO\nmap MAP03 \"Self\"")
            .Write(dir.file("self.wad")),
    };
    // A pk3 cut short is no pk3.
    std::string cut =
        ZipBuilder().Entry("mapinfo.txt", "map MAP01 \"Cut\"").Write(dir.file("c.pk3"));
    // A zip keeps its directory at the end, so 30 bytes leave the start of the first entry and
    // nothing to find it by.
    std::filesystem::resize_file(cut, 30);
    Strings all = files;
    // Added last, where its title for MAP01 would win over the others if the file were read at
    // all.
    all.push_back(cut);
    const TitledMaps listed = List(game, all);
    EXPECT_EQ(listed.Maps.Names, (Strings{"MAP01", "MAP02", "MAP03"}));
    // "Self" shows that a lump including itself still gives its own title, and that the bad files
    // around it do not stop the good one from being read.
    EXPECT_EQ(listed.Titles, (Strings{"", "", "Self"}));
}

} // namespace
} // namespace kb
