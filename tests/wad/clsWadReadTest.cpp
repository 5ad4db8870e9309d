// SPDX-License-Identifier: GPL-3.0-or-later
// Opening WADs and reading their directory and lumps.

#include "TempDir.h"
#include "WadBuilder.h"
#include "wad/WadFormat.h"
#include "wad/clsWad.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::TempDir;
using test::WadBuilder;

// Builds small WADs in a temporary directory, opens them with clsWad and checks header, entries,
// lookups and lump bytes against what was put in. Lumps are addressed by directory index, and
// WadLumps gives the highest index as text, so one lump reads "0" and none reads "-1". ExpectEmpty
// holds the state of an object with nothing open, which a new object and one given a text file
// must both match. Opening another WAD on the same object replaces the first, while a path that
// names no file leaves the first open.
void ExpectEmpty(const clsWad& wad) {
    EXPECT_EQ(wad.WadLumps(), "-1");
    EXPECT_EQ(wad.WadType(), 1);
    EXPECT_EQ(wad.WadFileName(), "");
    EXPECT_EQ(wad.WadSize(), 0);
}

TEST(clsWadRead, NewObjectIsEmpty) {
    clsWad wad;
    ExpectEmpty(wad);
    // Without a directory even the empty name has no entry to match, so the lookup gives -1.
    EXPECT_EQ(wad.NumForName(""), -1);
    EXPECT_TRUE(wad.ReadLump(0).empty());
}

TEST(clsWadRead, ReadsHeaderDirectoryAndData) {
    TempDir dir;
    const std::string path = WadBuilder("IWAD")
                                 .Lump("PLAYPAL", "abc")
                                 .Lump("E1M1")
                                 .Lump("DATA", "hello")
                                 .Write(dir.file("game.wad"));
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(wad.WadType(), 0);
    EXPECT_EQ(wad.WadLumps(), "2");
    EXPECT_EQ(wad.WadFileName(), path);
    // 12 bytes of header, 3 + 0 + 5 bytes of data and three entries of 16 bytes make 68.
    EXPECT_EQ(wad.WadSize(), 12 + 8 + 3 * 16);
    EXPECT_EQ(wad.LumpName(0), "PLAYPAL");
    EXPECT_EQ(wad.LumpOffset(0), 12);
    EXPECT_EQ(wad.LumpSize(0), 3);
    // E1M1 takes no room, so DATA follows PLAYPAL directly at 12 + 3 = 15.
    EXPECT_EQ(wad.LumpOffset(2), 15);
    EXPECT_EQ(wad.ReadLump(0), Bytes("abc"));
    EXPECT_EQ(wad.ReadLumpString(2), "hello");
    EXPECT_TRUE(wad.ReadLump(1).empty()); // size 0
    EXPECT_EQ(wad.ReadLumpString(1), "");
    // NumForName gives -1 for an unknown name, so its result can go straight into a read and
    // yields an empty lump.
    EXPECT_TRUE(wad.ReadLump(-1).empty());
    EXPECT_EQ(wad.ReadLumpString(-1), "");
}

TEST(clsWadRead, NamesAreCleanedAndLookedUpExactly) {
    TempDir dir;
    const std::string path = WadBuilder()
                                 .Lump("E1M1\0\0\0\0"s)     // 0
                                 .Lump("\0\0\0\0\0\0\0\0"s) // 1
                                 .Lump("AB\0CD\0\0\0"s)     // 2
                                 .Lump("lower")             // 3
                                 .Lump("  SP A  ")          // 4: spaces are accepted too
                                 .Lump("E1M1")              // 5: a repeat
                                 .Lump("\xC9T\xE9"s) // 6: bytes beyond ASCII stay as they are
                                 .Write(dir.file("names.wad"));
    clsWad wad;
    wad.OpenWad(path);
    // Expected by index. Padding NULs and outer spaces are gone, while the NUL inside entry 2
    // shows as a space.
    const std::vector<std::string> names = {"E1M1", "",     "AB CD",    "lower",
                                            "SP A", "E1M1", "\xC9T\xE9"};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(names.size()); ++i) {
        EXPECT_EQ(wad.LumpName(i), names[static_cast<std::size_t>(i)]) << i;
    }
    struct Lookup {
        std::string query;
        std::int32_t found;
    };
    // The query is trimmed of spaces and upper-cased, then compared with the whole cleaned name. A
    // NUL in the query is not trimmed, so the five characters of the last row find nothing.
    for (const auto& [query, found] : std::vector<Lookup>{
             {" e1m1 ", 0}, // trimmed, upper-cased, first of two
             {"E1M1", 0},
             {"ab cd", 2},  // a NUL inside the name counts as a space
             {"lower", -1}, // the stored name is not upper-cased
             {"LOWER", -1},
             {"sp a", 4},
             {"", 1},           // the name of eight NULs
             {"E1M", -1},       // no prefix matches
             {"\xC9t\xE9"s, 6}, // only ASCII letters change case
             {"E1M1\0"s, -1},
         }) {
        EXPECT_EQ(wad.NumForName(query), found) << query;
    }
    // The search begins at the given index: from 1 it passes over entry 0 and finds the repeat at
    // 5, from 6 there is no other.
    EXPECT_EQ(wad.FindLump(1, "E1M1"), 5);
    EXPECT_EQ(wad.FindLump(6, "E1M1"), -1);
}

TEST(clsWadRead, IndexesOutOfRangeReadAsTheEmptyEntry) {
    TempDir dir;
    const std::string path = WadBuilder().Lump("ONE", "data").Write(dir.file("one.wad"));
    clsWad wad;
    wad.OpenWad(path);
    // With one lump, 1 is the first index past the end. The two extremes would expose index
    // arithmetic done before the range check.
    for (std::int32_t bad : {-2, 1, 2, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(wad.LumpName(bad), "") << bad;
        EXPECT_EQ(wad.LumpSize(bad), 0) << bad;
        EXPECT_EQ(wad.LumpOffset(bad), 0) << bad;
        EXPECT_TRUE(wad.ReadLump(bad).empty()) << bad;
        EXPECT_EQ(wad.ReadLumpString(bad), "") << bad;
        EXPECT_EQ(wad.SeekLump(bad), -1) << bad;
    }
    EXPECT_EQ(wad.SeekLump(-1), -1);
}

TEST(clsWadRead, TypeTagMustBeExact) {
    TempDir dir;
    struct Case {
        std::string tag;
        bool opens;
        std::int32_t type;
    };
    // A refused tag leaves the object as if new, which is why the type reads 1 for "iwad" as well.
    for (const auto& [tag, opens, type] : std::vector<Case>{
             {"IWAD", true, 0},
             {"PWAD", true, 1},
             {"iwad", false, 1},
             {"pwad", false, 1},
             {"WAD2", false, 1},
         }) {
        const std::string path = WadBuilder(tag).Lump("A", "x").Write(dir.file("t.wad"));
        clsWad wad;
        wad.OpenWad(path);
        EXPECT_EQ(wad.WadLumps(), opens ? "0" : "-1") << tag;
        EXPECT_EQ(wad.WadType(), type) << tag;
        EXPECT_EQ(wad.WadFileName(), opens ? path : "") << tag;
        // The header alone gives the same answer.
        EXPECT_EQ(IsGameWad(path), opens && type == 0) << tag;
    }
    // A missing path and a directory must both give a plain false.
    EXPECT_FALSE(IsGameWad(dir.file("missing.wad")));
    EXPECT_FALSE(IsGameWad(dir.str()));
}

TEST(clsWadRead, EmptyDirectories) {
    TempDir dir;
    // The entry for A is in the file both times, but the count in the header decides. Unlike a
    // file with a wrong tag, such a WAD stays open and keeps its name.
    for (std::int32_t count : {0, -1}) {
        const std::string path =
            WadBuilder().Lump("A", "x").LumpCount(count).Write(dir.file("empty.wad"));
        clsWad wad;
        wad.OpenWad(path);
        EXPECT_EQ(wad.WadFileName(), path) << count;
        EXPECT_EQ(wad.WadLumps(), "-1") << count;
        EXPECT_EQ(wad.NumForName("A"), -1) << count;
        EXPECT_EQ(wad.NumForName(""), -1) << count;
    }
}

TEST(clsWadRead, OpeningAgainReplacesOnlyForExistingFiles) {
    TempDir dir;
    const std::string first = WadBuilder().Lump("FIRST", "1111").Write(dir.file("first.wad"));
    const std::string second =
        WadBuilder("IWAD").Lump("SECOND", "22").Lump("MORE").Write(dir.file("second.wad"));
    std::filesystem::create_directory(dir.file("folder.wad"));

    clsWad wad;
    wad.OpenWad(first);
    // Names that are no file: a missing one, a folder, a path through a file.
    for (const std::string& missing :
         {dir.file("missing.wad"), dir.file("folder.wad"), first + "/inner.wad"}) {
        wad.OpenWad(missing);
        // The name alone would not show that the first file is still usable, so its lump is read
        // again too.
        EXPECT_EQ(wad.WadFileName(), first) << missing;
        EXPECT_EQ(wad.ReadLumpString(0), "1111") << missing;
    }

    wad.OpenWad(second);
    EXPECT_EQ(wad.WadFileName(), second);
    EXPECT_EQ(wad.WadLumps(), "1");
    // The new directory takes the place of the old one and is not added to it.
    EXPECT_EQ(wad.NumForName("FIRST"), -1);
    EXPECT_EQ(wad.ReadLumpString(0), "22");

    // A file that is not a WAD still closes the one before.
    test::WriteFile(dir.file("text.txt"), "Just some text, not a WAD.");
    // The first four bytes are "Just", which is neither tag.
    wad.OpenWad(dir.file("text.txt"));
    ExpectEmpty(wad);
}

TEST(clsWadRead, SeekLumpPositionsTheFileForSequentialReads) {
    TempDir dir;
    const std::string path =
        WadBuilder().Lump("A", "first").Lump("B", "second").Write(dir.file("seek.wad"));
    clsWad wad;
    EXPECT_EQ(wad.SeekLump(0), -1); // nothing open
    wad.OpenWad(path);
    // The descriptor still belongs to wad, so the test reads from it but does not close it.
    const std::int32_t fd = wad.SeekLump(1);
    ASSERT_GE(fd, 0);
    char buffer[6] = {};
    ASSERT_EQ(::read(fd, buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "second");
    // The read above moved the position to the end of "second"; seeking again sets the same
    // descriptor back to the start of lump 0.
    ASSERT_EQ(wad.SeekLump(0), fd);
    ASSERT_EQ(::read(fd, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "first");
}

} // namespace
} // namespace kb
