// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveFixtures.h"
#include "saves/SaveFiles.h"
#include "saves/SaveFormats.h"
#include "saves/ZdsSave.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kb {
namespace {

using test::ReadFile;
using test::SaveFixture;
using test::TempDir;
using test::WriteFile;

// Checks ReadSaveGame against saves that engines wrote, and against copies of them with bytes
// changed, cut off or added. The larger tests are tables: each case is written to a file in a
// temporary folder and read back, and the result must either equal an Expected or be marked as not
// understood. ReadZdsInfo and DoomMapName are also called directly, without a file. The byte
// offsets in the tables belong to the fixture files, so new fixtures can need new offsets.
struct Expected {
    const char* description;
    const char* map;
    int skill; // -1 where the format names none
};

// The EXPECT checks go on after a failure, so one run shows each field that differs.
void ExpectSave(const SaveGame& save, const Expected& want) {
    EXPECT_TRUE(save.Understood);
    EXPECT_EQ(save.Description, want.description);
    EXPECT_EQ(save.Map, want.map);
    EXPECT_EQ(save.Skill, want.skill);
}

// Saves the engines wrote on MAP07 of freedoom2.wad at skill 4 (stored as
// 3); the "loaded" ones were made after starting with only -loadgame.
TEST(ReadSaveGame, ReadsTheSavesRealEnginesWrote) {
    struct Case {
        const char* file;
        Expected want;
    };
    const Case cases[] = {
        {"chocolate-slot2.dsg", {"BLUE KEY RUN", "MAP07", 3}},
        {"chocolate-loaded-slot3.dsg", {"AFTER LOADING", "MAP07", 3}},
        // Crispy Doom, dsda-doom and Woof fill the slot with the map's name
        // first; the player's text follows, cut at 24 bytes.
        {"crispy-slot2.dsg", {"MAP07BLUE KEY RUN", "MAP07", 3}},
        {"dsda-slot2.dsg", {"MAP07BLUE KEY RUN", "MAP07", 3}},
        {"woof-slot2.dsg", {"MAP07 (FREEDOOM2)BLUE K", "MAP07", 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const SaveGame save = ReadSaveGame(SaveFixture(c.file));
        ExpectSave(save, c.want);
        EXPECT_EQ(save.FileName, c.file);
        // MAP07 belongs to no episode, yet the header has a byte for one, and the reader passes on
        // the 1 found there.
        EXPECT_EQ(save.Episode, 1);
        EXPECT_EQ(save.MapNumber, 7);
        EXPECT_GT(save.ModifiedTime, 0);
    }
}

TEST(ReadSaveGame, ReadsAGZDoomSaveByItsInfo) {
    TempDir dir;
    const SaveGame save = ReadSaveGame(
        test::WriteZds(dir.file("save0001.zds"), test::ZdsInfo("Blue key run", "map07")));
    // The info held "map07" in small letters, and the reader gives the name in capitals. ZdsInfo
    // writes no skill, hence the -1.
    ExpectSave(save, {"Blue key run", "MAP07", -1});
    EXPECT_EQ(save.FileName, "save0001.zds");
}

// A damaged or hostile save is still a save: listed by its name and time,
// with nothing read of it, and no read beyond what the file holds.
TEST(ReadSaveGame, DamagedDoomFormatSavesAreNotUnderstood) {
    // In the vanilla save the description fills bytes 0 to 23, the version text starts at 24, and
    // skill, episode and map are the single bytes 40, 41 and 42.
    const std::string vanilla = ReadFile(SaveFixture("chocolate-slot2.dsg"));
    const std::string woof = ReadFile(SaveFixture("woof-slot2.dsg"));
    const std::string dsda = ReadFile(SaveFixture("dsda-slot2.dsg"));
    // The bytes come in by value, so a case changes its own copy and the fixture stays whole for
    // the next.
    auto with = [](std::string bytes, std::size_t at, char c) {
        bytes[at] = c;
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cut at 42 bytes ends just before the map byte; with 43 the header is complete, as the
    // next test shows. In the dsda-doom save the file list starts at 36 and its end is at 0xb2.
    // Cutting there removes the end, and putting kMaxSaveHeaderBytes letters in front of it moves
    // the end beyond what is read.
    const Case cases[] = {
        {"empty", ""},
        {"only a description", vanilla.substr(0, 24)},
        {"cut before the map", vanilla.substr(0, 42)},
        {"skill 5", with(vanilla, 40, 5)},
        {"episode 0", with(vanilla, 41, 0)},
        {"map 0", with(vanilla, 42, 0)},
        {"map 100", with(vanilla, 42, 100)},
        {"another version text", with(vanilla, 24, 'V')},
        {"Woof: skill 200", with(woof, 42, static_cast<char>(200))},
        {"dsda-doom: save version 2", with(dsda, 24, 2)},
        {"dsda-doom: a control byte in the file list", with(dsda, 40, 1)},
        {"dsda-doom: the list without its end", dsda.substr(0, 0xb2)},
        {"dsda-doom: a list longer than is read",
         dsda.substr(0, 36) + std::string(kMaxSaveHeaderBytes, 'a') + dsda.substr(0xb2)},
        {"zeros", std::string(4096, '\0')},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("doomsav1.dsg");
        WriteFile(path, c.bytes);
        const SaveGame save = ReadSaveGame(path);
        EXPECT_FALSE(save.Understood);
        // Nothing half read may remain: the "map 0" case still has BLUE KEY RUN whole in its first
        // 24 bytes, and even so no description is given.
        EXPECT_EQ(save.Description, "");
        EXPECT_EQ(save.Map, "");
        EXPECT_EQ(save.FileName, "doomsav1.dsg");
        EXPECT_GT(save.ModifiedTime, 0);
    }
}

TEST(ReadSaveGame, OddButValidDoomFormatSaves) {
    const std::string vanilla = ReadFile(SaveFixture("chocolate-slot2.dsg"));
    const std::string dsda = ReadFile(SaveFixture("dsda-slot2.dsg"));
    // Fills the 24-byte description field and pads it with NULs, so that later offsets do not
    // move. The text must not be longer than 24 bytes, or the subtraction wraps around to a huge
    // count.
    auto described = [&](std::string_view text) {
        std::string bytes = vanilla;
        bytes.replace(0, 24, std::string(text).append(24 - text.size(), '\0'));
        return bytes;
    };
    // Overwrites as many bytes as part has; the length of the save stays the same.
    auto at = [](std::string bytes, std::size_t offset, std::string_view part) {
        bytes.replace(offset, part.size(), part);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        Expected want;
    };
    const Case cases[] = {
        // All 24 bytes typed: no NUL ends it, and nothing after it is read.
        {"a full description",
         described("ABCDEFGHIJKLMNOPQRSTUVWX"),
         {"ABCDEFGHIJKLMNOPQRSTUVWX", "MAP07", 3}},
        {"bytes that are no text",
         described("A\tB\x80\xff"
                   "C\x1b"),
         {"A?B??C?", "MAP07", 3}},
        {"trailing spaces", described("RUN   "), {"RUN", "MAP07", 3}},
        {"an episode: ExMy", at(vanilla, 40, "\2\3\5"), {"BLUE KEY RUN", "E3M5", 2}},
        {"map 32", at(vanilla, 42, "\40"), {"BLUE KEY RUN", "MAP32", 3}},
        {"only the header", vanilla.substr(0, 43), {"BLUE KEY RUN", "MAP07", 3}},
        // Past the first bytes read: read on, up to the bound.
        {"dsda-doom: a long file list",
         dsda.substr(0, 36) + std::string(20000, 'a') + dsda.substr(0xb2),
         {"MAP07BLUE KEY RUN", "MAP07", 3}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("save.dsg");
        WriteFile(path, c.bytes);
        ExpectSave(ReadSaveGame(path), c.want);
    }
}

TEST(ReadSaveGame, DamagedAndHostileGZDoomSaves) {
    struct Case {
        const char* name;
        // A function instead of bytes, because some cases write raw bytes and others build a zip
        // at the path.
        std::function<void(const std::string&)> write;
    };
    // Makes a writer for a GZDoom save that is complete but for the given info.json, so that text
    // alone is at fault. The json is captured by copy, since the writer runs later, in the loop,
    // when the argument is gone.
    auto info = [](std::string json) {
        return [json](const std::string& path) {
            test::WriteZds(path, json);
        };
    };
    const Case cases[] = {
        {"a zip's signature, then nothing",
         [](const std::string& p) {
             WriteFile(p, "PK\3\4");
         }},
        {"a zip's start, then noise",
         [](const std::string& p) {
             // The signature at the start makes the file look like a zip, but a zip's entries are
             // found through a directory at its end, and here the end is noise.
             WriteFile(p, "PK\3\4" + std::string(5000, '\x7f'));
         }},
        {"no info.json",
         [](const std::string& p) {
             test::ZipBuilder().Entry("globals.json", "{}").Write(p);
         }},
        {"info.json in a folder",
         [](const std::string& p) {
             // The info itself is good. Only the folder in the entry's name is wrong, so comparing
             // just the last part of the name would accept this save.
             test::ZipBuilder().Entry("x/info.json", test::ZdsInfo("A", "MAP01")).Write(p);
         }},
        {"not JSON", info("Title = A")},
        {"cut short", info(test::ZdsInfo("A", "MAP01").substr(0, 30))},
        {"an array", info(R"(["Title", "A"])")},
        {"a title that is a number", info(R"({"Title": 3, "Current Map": "MAP01"})")},
        {"no map", info(R"({"Title": "A"})")},
        {"an empty map", info(R"({"Title": "A", "Current Map": ""})")},
        {"a map name no lump has", info(test::ZdsInfo("A", std::string(65, 'M')))},
        // Unpacks to more than is read: a few KB deflated.
        {"info.json of 10 MB", info(test::ZdsInfo("A", "MAP01") + std::string(10 << 20, ' '))},
        {"nested a million deep", info(std::string(1 << 20, '[') + std::string(1 << 20, ']'))},
    };
    // Of the info cases above, the 30 characters of "cut short" end after the Software pair,
    // before any title. The 10 MB are spaces after valid JSON, so it is the size that has to stop
    // the reader. The million brackets are balanced, and a parser that calls itself once per level
    // could run out of stack on them.
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("save0001.zds");
        c.write(path);
        const SaveGame save = ReadSaveGame(path);
        EXPECT_FALSE(save.Understood);
        EXPECT_EQ(save.Description, "");
        EXPECT_EQ(save.FileName, "save0001.zds");
    }
}

TEST(ReadZdsInfo, KeepsTheTitleOnOneLineAndBounded) {
    struct Case {
        const char* name;
        std::string json;
        std::string description;
        std::string map;
    };
    // The 199 letters and the two bytes of the é make 201. A cut at 200 would leave half a
    // character, so the é goes as a whole and 199 bytes remain.
    const std::string longTitle = std::string(199, 'a') + "\xc3\xa9" + "bbb"; // é across the cut
    const Case cases[] = {
        {"UTF-8 stays", test::ZdsInfo("Caf\xc3\xa9", "e1m3"), "Caf\xc3\xa9", "E1M3"},
        {"escaped control characters", test::ZdsInfo(R"(a\nb\u0000c)", "MAP01"), "a?b", "MAP01"},
        {"cut before a character", test::ZdsInfo(longTitle, "MAP01"), std::string(199, 'a'),
         "MAP01"},
        {"deep values elsewhere are dropped",
         R"({"Title": "A", "Current Map": "MAP02", "x": )" + std::string(100, '[') +
             std::string(100, ']') + "}",
         "A", "MAP02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case, so that no value is left from the one before.
        SaveGame save;
        ASSERT_TRUE(ReadZdsInfo(c.json, save));
        EXPECT_EQ(save.Description, c.description);
        EXPECT_EQ(save.Map, c.map);
    }
}

// The last argument chooses between MAPxx and ExMy names. Numbers that do not fit the chosen form
// give an empty name: map 32 within an episode, episode 0, or map 100, which has more than two
// digits.
TEST(DoomMapName, TellsTheGamesApartOnlyWhenToldWhichGame) {
    EXPECT_EQ(DoomMapName(1, 3, true), "MAP03");
    EXPECT_EQ(DoomMapName(1, 3, false), "E1M3");
    EXPECT_EQ(DoomMapName(1, 32, true), "MAP32");
    EXPECT_EQ(DoomMapName(1, 32, false), "");
    EXPECT_EQ(DoomMapName(4, 9, false), "E4M9");
    EXPECT_EQ(DoomMapName(0, 1, false), "");
    EXPECT_EQ(DoomMapName(1, 100, true), "");
}

} // namespace
} // namespace kb
