// SPDX-License-Identifier: GPL-3.0-or-later
// The text lumps that name maps, each read on its own: what each format
// gives, how the shipped table turns the games' own level names into maps,
// and hostile texts, which must end in bounded time and memory.

#include "maptitles/Dehacked.h"
#include "maptitles/TitleLimits.h"
#include "maptitles/TitleLookup.h"
#include "maptitles/TitleTable.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kb {
namespace {

using Titles = std::map<std::string, std::string>;

// The static local is loaded on the first call and then shared by every test here, so the expected
// titles below rest on data/maptitles.cfg as it stands in the source tree. KB_SOURCE_DIR has to be
// a string literal set by the build, or it could not be joined to the path.
const TitleTable& Shipped() {
    static const TitleTable table = TitleTable::Load(KB_SOURCE_DIR "/data/maptitles.cfg");
    return table;
}

// The titles one file with these lumps gives, for the maps asked about.
Titles Read(std::vector<TextLump> lumps, Mission game = Mission::Doom2,
            std::map<std::string, std::string> includes = {}) {
    // The lambda holds its own copy of the includes, so it stays usable for as long as the texts
    // do. The name becomes a std::string because a std::map with the default ordering cannot be
    // searched by string_view. An unknown name gives nullopt.
    FileTexts texts{std::move(lumps), [includes](std::string_view name) {
                        const auto found = includes.find(std::string(name));
                        return found == includes.end() ? std::nullopt
                                                       : std::optional<std::string>(found->second);
                    }};
    const MapTitles titles = TitlesOfFile(texts, game, Shipped().BuiltIn(game));
    Titles found;
    // Only these seven maps are asked about, so a title given to another map would go unnoticed.
    // C1M1 is there to show that a "C1M1:" prefix in a patch does not name a map, and MAP31 that a
    // bare "MAP31" is no title.
    for (const char* map : {"MAP01", "MAP02", "MAP07", "MAP31", "E1M1", "E2M3", "C1M1"}) {
        if (const std::string* title = titles.Find(map)) {
            found[map] = *title;
        }
    }
    return found;
}

TextLump Lump(TextLumpKind kind, std::string text) {
    return {kind, std::move(text)};
}

// The whole result is compared, so a map left out of a case's expected titles must have none. That
// is how the skipped comments, foreign languages, unknown keys and strings outside [STRINGS] are
// checked.
TEST(TitleFormats, EachFormatNamesItsMaps) {
    using K = TextLumpKind;
    struct Case {
        const char* what;
        std::vector<TextLump> lumps;
        Titles titles;
    };
    // A Text block gives the lengths of the old and the new text, which follow with nothing
    // between them: "level 1: entryway" is 17 characters and "Doorway" 7. The block of 23 holds
    // TNT's name for MAP01, so with Doom II played it changes nothing. In the patch strings the
    // key picks the map: HUSTR_E1M1 titles E1M1 although its text begins with "C1M1:". In the last
    // case each map has its title from a different lump, since sources are merged map by map.
    const Case cases[] = {
        {"UMAPINFO, keywords in any case",
         {Lump(K::Umapinfo,
               "// maps\nMAP MAP01 { levelname = \"Gate\" next = \"MAP02\" }\n"
               "map map02 {\n  LevelName = \"Tower \\\"Two\\\"\"\n  label = clear\n}")},
         {{"MAP01", "Gate"}, {"MAP02", "Tower \"Two\""}}},
        {"UMAPINFO without a levelname, and levelname outside a block",
         {Lump(K::Umapinfo, "levelname = \"Stray\"\nMAP MAP01 { label = \"x\" }")},
         {}},
        {"MAPINFO, old style and Hexen's numbers",
         {Lump(K::Mapinfo, "; Hexen\nmap 1 \"WINNOWING HALL\"\nwarptrans 1\nnext 2\n"
                           "map MAP02 \"Seven Portals\" ; comment\nsky1 SKY2 0\n")},
         {{"MAP01", "WINNOWING HALL"}, {"MAP02", "Seven Portals"}}},
        {"ZMAPINFO, new style, braces passed over",
         {Lump(K::Zmapinfo, "gameinfo { map = \"MAP07\" }\n"
                            "map MAP01 \"Dock\" { next = \"MAP02\" music = \"D_RUNNIN\" }\n"
                            "/* map MAP02 \"Hidden\" */\n"
                            "defaultmap { sky1 = \"SKY1\" }\n")},
         {{"MAP01", "Dock"}}},
        {"ZMAPINFO lookup through LANGUAGE, English only",
         {Lump(K::Language,
               "[fr]\nHUSTR_1 = \"Entree\";\n"
               "[enu default]\nHUSTR_1 = \"level 1: \" \"the gate\";\nMY_2=\"Two\";\n"),
          Lump(K::Zmapinfo, "map MAP01 lookup \"HUSTR_1\" { }\nmap MAP02 lookup MY_2\n"
                            "map MAP07 lookup NO_SUCH_KEY\n")},
         {{"MAP01", "the gate"}, {"MAP02", "Two"}}},
        {"EMAPINFO",
         {Lump(K::Emapinfo, "# Eternity\n[MAP01]\nlevelname = Base Camp\nmusic = RUNNIN\n"
                            "[e1m1]\r\nlevelname=\"Quoted\"\r\n; levelname = no\n")},
         {{"MAP01", "Base Camp"}, {"E1M1", "Quoted"}}},
        {"DEHACKED [STRINGS], prefixes dropped",
         {Lump(K::Dehacked, "Patch File for DeHackEd v3.0\n[STRINGS]\n"
                            "HUSTR_1 = MAP01: Hydroelectric Plant\n"
                            "HUSTR_E1M1 = C1M1: Outer Prison\n"
                            "HUSTR_E2M3 = level 5: Long \\\n   Hall\n"
                            "PHUSTR_2 = MAP02: Not Played Here\nHUSTR_31 = MAP31\n"
                            "Thing 1 (Zombieman)\nHUSTR_7 = MAP07: Not In Strings\n")},
         {{"MAP01", "Hydroelectric Plant"}, {"E1M1", "Outer Prison"}, {"E2M3", "Long Hall"}}},
        {"DEHACKED Text blocks replace the games' own names",
         {Lump(K::Dehacked, "Patch File for DeHackEd v3.0\n\nText 17 7\nlevel 1: entryway"
                            "Doorway\nText 12 8\nE1M1: HangarNew Base\r\n"
                            "Text 23 3\nlevel 1: system controlTNT\n")},
         {{"MAP01", "Doorway"}, {"E1M1", "New Base"}}},
        {"a map info lump wins over a patch in the same file",
         {Lump(K::Umapinfo, "MAP MAP01 { levelname = \"From UMAPINFO\" }"),
          Lump(K::Dehacked, "[STRINGS]\nHUSTR_1 = From DEHACKED\nHUSTR_2 = Patch Two\n"),
          Lump(K::Mapinfo, "map MAP01 \"From MAPINFO\"\nmap MAP07 \"Seven\"")},
         {{"MAP01", "From UMAPINFO"}, {"MAP02", "Patch Two"}, {"MAP07", "Seven"}}},
    };
    for (const Case& c : cases) {
        // All cases share the assertion below, so the trace is what tells which one failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.lumps), c.titles);
    }
}

// One number under three prefixes: HUSTR, PHUSTR and THUSTR all speak of MAP01, and the mission
// passed in decides which is heard. The other two must leave no trace.
TEST(TitleFormats, TheNumberedNamesOfThePlayedGameCount) {
    const std::vector<TextLump> patch = {
        {TextLumpKind::Dehacked, "[STRINGS]\nHUSTR_1 = Doom II One\nPHUSTR_1 = Plutonia One\n"
                                 "THUSTR_1 = TNT One\n"}};
    EXPECT_EQ(Read(patch, Mission::Doom2), (Titles{{"MAP01", "Doom II One"}}));
    EXPECT_EQ(Read(patch, Mission::Plutonia), (Titles{{"MAP01", "Plutonia One"}}));
    EXPECT_EQ(Read(patch, Mission::Tnt), (Titles{{"MAP01", "TNT One"}}));
    // A Text block of Plutonia's own name renames MAP01 only when Plutonia is played.
    const std::vector<TextLump> text = {{TextLumpKind::Dehacked, "Text 14 4\nlevel 1: congoJuba"}};
    // "level 1: congo" is 14 characters and "Juba" 4. The old text is looked up among the built-in
    // names of the mission played, so the same patch gives nothing for Doom II.
    EXPECT_EQ(Read(text, Mission::Plutonia), (Titles{{"MAP01", "Juba"}}));
    EXPECT_EQ(Read(text, Mission::Doom2), Titles{});
}

TEST(TitleFormats, IncludesAreFollowedToALimit) {
    // Each lump includes the next; a cycle ends at the depth limit.
    std::map<std::string, std::string> chain = {
        {"INFO2", "map MAP02 \"Two\"\ninclude INFO3"},
        {"INFO3", "include \"INFO2\"\nmap MAP07 \"Seven\""},
    };
    // INFO2 and INFO3 include each other. Cutting the cycle must not cost the titles met on the
    // way, so both their maps are expected beside the first lump's own.
    EXPECT_EQ(
        Read({{TextLumpKind::Mapinfo, "include INFO2\nmap MAP01 \"One\""}}, Mission::Doom2, chain),
        (Titles{{"MAP01", "One"}, {"MAP02", "Two"}, {"MAP07", "Seven"}}));
    // Deeper than the limit: the innermost are not read.
    std::map<std::string, std::string> deep;
    // Were the limit 4, L1 to L6 would each include the next and L7 would hold the only title.
    // That is three levels past the limit, so the test does not hang on whether the first lump
    // counts as a level.
    for (int level = 1; level <= kMaxIncludeDepth + 2; ++level) {
        deep["L" + std::to_string(level)] = "include L" + std::to_string(level + 1);
    }
    deep["L" + std::to_string(kMaxIncludeDepth + 3)] = "map MAP31 \"Too Deep\"";
    EXPECT_EQ(Read({{TextLumpKind::Zmapinfo, "include L1"}}, Mission::Doom2, deep), Titles{});
}

// A prefix goes only if it is a map name or "level" with a number, followed by a colon; "level:
// one" has no number and stays whole. Runs of white space become one space and the ends are
// trimmed. A title that is all prefix ends up empty.
TEST(TitleFormats, TitlesAreCleaned) {
    const std::pair<const char*, const char*> cases[] = {
        {"MAP07: Outer Storage Warehouse", "Outer Storage Warehouse"},
        {"E1M1:Hangar", "Hangar"},
        {"level 12: the factory", "the factory"},
        {"  tab\tand\nline  ", "tab and line"},
        {"Title: Subtitle", "Title: Subtitle"}, // no map name before the colon
        {"MAP07:", ""},
        {"level: one", "level: one"},
    };
    for (const auto& [raw, clean] : cases) {
        EXPECT_EQ(CleanTitle(raw), clean) << raw;
    }
    // Cut to a line's worth, never inside a UTF-8 sequence.
    const std::string accents = std::string(kMaxTitleLength - 1, 'a') + "\xC3\xA9\xC3\xA9";
    // Each accented letter takes two bytes, so a plain cut at kMaxTitleLength would keep the first
    // byte of one and lose its second. The cut has to step back, leaving one byte fewer than the
    // limit allows.
    EXPECT_EQ(CleanTitle(accents), std::string(kMaxTitleLength - 1, 'a'));
}

// The game is known by the last part of its path, in any case, and the map's name is matched in
// any case too. The whole file name has to match, so "doom2.wad.bak" gets nothing.
TEST(TitleFormats, TheShippedTableKnowsTheOriginalGames) {
    struct Case {
        const char* game;
        const char* map;
        const char* title; // nullptr: none
    };
    const Case cases[] = {
        {"/games/DOOM2.WAD", "MAP01", "Entryway"},
        {"doom2.wad", "MAP32", "Grosse"},
        {"doom2.wad", "map11", "'O' of Destruction!"},
        {"doom.wad", "E1M1", "Hangar"},
        {"Doom.wad", "E4M9", "Fear"},
        {"doom1.wad", "E1M9", "Military Base"},
        {"tnt.wad", "MAP01", "System Control"},
        {"tnt.wad", "MAP32", "Caribbean"},
        {"plutonia.wad", "MAP01", "Congo"},
        {"plutonia.wad", "MAP32", "Go 2 It"},
        {"freedoom2.wad", "MAP01", nullptr},
        {"doom2.wad.bak", "MAP01", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.map);
        const MapTitles* titles = Shipped().GameTitles(c.game);
        // A game without a table and a table without the map both end as nullptr here, so a case
        // that expects no title passes either way.
        const std::string* title = titles != nullptr ? titles->Find(c.map) : nullptr;
        if (c.title == nullptr) {
            EXPECT_EQ(title, nullptr);
        } else {
            // ASSERT rather than EXPECT, because it leaves the test before the next line would
            // follow a null pointer.
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(*title, c.title);
        }
    }
    for (const char* game : {"doom.wad", "doom2.wad", "tnt.wad", "plutonia.wad"}) {
        // Of these names only "doom.wad" has its dot at index 4 ("doom2.wad" has a '2' there,
        // "tnt.wad" a 'w'), so it alone is expected to have 36 titles, four episodes of nine maps.
        // The others have 32.
        EXPECT_EQ(Shipped().GameTitles(game)->Count(), 32u + (game[4] == '.' ? 4u : 0u)) << game;
    }
    EXPECT_EQ(Shipped().MissionOf("/x/TNT.WAD"), Mission::Tnt);
    EXPECT_EQ(Shipped().MissionOf("plutonia.wad"), Mission::Plutonia);
    // The table gives freedoom2.wad no titles, as checked above, yet it still has a mission, which
    // decides whose numbered names a patch may change.
    EXPECT_EQ(Shipped().MissionOf("freedoom2.wad"), Mission::Doom2);
    // Another type of file is no table.
    EXPECT_EQ(TitleTable::Parse("type = \"Other\";\ngames { doom2.wad = \"doom2\"; }\n"
                                "doom2 { MAP01 = \"X\"; }")
                  .GameTitles("doom2.wad"),
              nullptr);
}

// Hostile texts: each must end, give no title it does not hold, and keep
// what it gives within the limits.
TEST(TitleFormats, HostileTextsEndBounded) {
    // A million open braces and no closing one: a parser that called itself for each would run out
    // of stack. The quote and the comment below are likewise never closed, so their readers must
    // stop at the end of the text.
    std::string braces(1 << 20, '{');
    std::string quotes = "map MAP01 \"" + std::string(1 << 20, 'x');
    std::string comment = "/* " + std::string(1 << 20, '*');
    std::string manyMaps;
    // Well-formed blocks, each naming a different map. Nothing but the cap on the number of titles
    // holds this one back.
    for (int i = 0; i < 40000; ++i) {
        manyMaps += "MAP M" + std::to_string(i) + " { levelname = \"T\" }\n";
    }
    std::string binary;
    // Looks random but is the same on every run. The multiplier is odd, so each stretch of 256
    // bytes holds every byte value once: 0, 239, 222 and so on. The largest product, about 519
    // million, still fits an int.
    for (int i = 0; i < 1 << 16; ++i) {
        binary += static_cast<char>((i * 7919) & 0xFF);
    }
    // The Text lengths are picked to break arithmetic: two of 2,000,000,000 add up to more than a
    // signed 32-bit number holds, one is negative, and one is too long even for 64 bits. The run
    // of backslashes ends in a line continuation with no line after it.
    const std::vector<std::pair<TextLumpKind, std::string>> texts = {
        {TextLumpKind::Umapinfo, braces},
        {TextLumpKind::Zmapinfo, quotes},
        {TextLumpKind::Mapinfo, comment},
        {TextLumpKind::Umapinfo, manyMaps},
        {TextLumpKind::Dehacked, "Text 2000000000 2000000000\nabc"},
        {TextLumpKind::Dehacked, "Text -1 5\nabc\nText 99999999999999999999 1\n"},
        {TextLumpKind::Dehacked, "[STRINGS]\nHUSTR_1 = " + std::string(1 << 20, '\\') + "\\"},
        {TextLumpKind::Language, "[enu]\n" + std::string(1 << 18, '=')},
        {TextLumpKind::Emapinfo, "[" + std::string(1 << 20, 'M')},
        {TextLumpKind::Dehacked, binary},
        {TextLumpKind::Zmapinfo, binary},
    };
    for (const auto& [kind, text] : texts) {
        // These texts come without an include reader. No time is measured: a parse that never
        // ended would show as a test run that hangs, and a bad read as a crash.
        const MapTitles titles = TitlesOfFile({{{kind, text}}, nullptr}, Mission::Doom2,
                                              Shipped().BuiltIn(Mission::Doom2));
        EXPECT_LE(titles.Count(), kMaxTitles);
        // Whether MAP01 gets a title is left open, as some of these texts do name it. Only its
        // length is held to the limit.
        if (const std::string* title = titles.Find("MAP01")) {
            EXPECT_LE(title->size(), kMaxTitleLength);
        }
    }
}

} // namespace
} // namespace kb
