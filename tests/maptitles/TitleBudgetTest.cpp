// SPDX-License-Identifier: GPL-3.0-or-later
// What one file's titles may cost, read from hostile files: every read tried
// is charged to the file's budget, whether it fails, repeats an entry or
// follows an include, and once it is spent nothing more is read.

#include "HostileZip.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "maptitles/TextBudget.h"
#include "maptitles/TitleCache.h"
#include "maptitles/TitleLimits.h"
#include "maptitles/TitleLookup.h"
#include "maptitles/TitleSources.h"

#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <vector>

namespace kb {
namespace {

using test::TempDir;

constexpr std::size_t kBigLump = kMaxTextLump - 1;

const TitleTable& NoTable() {
    static const TitleTable table = TitleTable::Parse("type = \"Kestrelbay map titles\";\n");
    return table;
}

struct Read {
    FileTexts texts;
    MapTitles titles;
};

// The file's texts and titles, its includes followed, as the window reads them.
Read ReadTitles(const std::string& path) {
    Read read{ReadFileTexts(path), {}};
    read.titles = TitlesOfFile(read.texts, Mission::Doom2, NoTable().BuiltIn(Mission::Doom2));
    return read;
}

std::string TitleOf(const MapTitles& titles, const char* map) {
    const std::string* title = titles.Find(map);
    return title != nullptr ? *title : std::string();
}

TEST(TitleBudget, FailedReadsAreCharged) {
    TempDir dir;
    struct Case {
        const char* what;
        int bad;
        std::size_t size;
        bool soundRead; // the sound entry after the failing ones
    };
    const Case cases[] = {
        {"one big entry failing its checksum", 1, kBigLump, true},
        // Four of them spend the bytes: the fifth is not even unpacked.
        {"five big ones", 5, kBigLump, false},
        // Small ones spend the reads.
        {"a hundred small ones", 100, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pk3 = dir.file("crc.pk3");
        test::WriteFile(pk3, test::CrcFailingPk3(c.bad, c.size));
        const Read read = ReadTitles(pk3);
        EXPECT_EQ(TitleOf(read.titles, "MAP01"), "");
        EXPECT_EQ(TitleOf(read.titles, "MAP02"), c.soundRead ? "Sound" : "");
        EXPECT_LE(read.texts.Budget->BytesSpent(), kMaxTextBytes);
        EXPECT_LE(read.texts.Budget->ReadsStarted(), kMaxTextLumps);
        if (!c.soundRead) {
            EXPECT_TRUE(read.texts.Budget->Spent() ||
                        read.texts.Budget->ReadsStarted() == kMaxTextLumps);
        }
    }
}

TEST(TitleBudget, EntriesThatShareOneHeaderAreEachCharged) {
    TempDir dir;
    const std::string pk3 = dir.file("same.pk3");
    struct Case {
        std::size_t size;
        unsigned flags;
        std::size_t lumps; // what the budget lets be read
    };
    const Case cases[] = {
        {1000, test::HostileZip::kDeflated, kMaxTextLumps},
        {1 << 20, test::HostileZip::kDeflated, kMaxTextBytes / (1 << 20)},
        // Each failing entry is still a read: 64 of them, not 65,535.
        {1000, test::HostileZip::kBadCrc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        test::WriteFile(pk3, test::OneHeaderPk3(65535, c.size, c.flags));
        const Read read = ReadTitles(pk3);
        EXPECT_EQ(TitleOf(read.titles, "MAP01"), c.lumps > 0 ? "Same" : "");
        EXPECT_EQ(read.texts.Lumps.size(), c.lumps);
        EXPECT_LE(read.texts.Budget->ReadsStarted(), kMaxTextLumps);
        EXPECT_LE(read.texts.Budget->BytesSpent(), kMaxTextBytes);
    }
}

TEST(TitleBudget, IncludesAreCountedForTheWholeFile) {
    TempDir dir;
    // 64 MAPINFO lumps with 32 includes each, every include a lump of its
    // own that names one map: the titles tell how many were followed.
    test::WadBuilder wad;
    for (int lump = 0; lump < 64; ++lump) {
        std::string text;
        for (int include = 0; include < 32; ++include) {
            text += "include I" + std::to_string(lump) + "_" + std::to_string(include) + "\n";
        }
        wad.Lump("MAPINFO", text);
    }
    for (int lump = 0; lump < 64; ++lump) {
        for (int include = 0; include < 32; ++include) {
            const std::string name = "I" + std::to_string(lump) + "_" + std::to_string(include);
            wad.Lump(name, "map M" + name + " \"t\"\n");
        }
    }
    const Read read = ReadTitles(wad.Write(dir.file("includes.wad")));
    EXPECT_EQ(read.titles.Count(), std::size_t{kMaxIncludes});
    EXPECT_EQ(read.texts.Budget->IncludesStarted(), kMaxIncludes);

    // In a pk3, 64 names for one lump of 4 MiB that includes itself 32
    // times: the bytes run out first.
    const std::string pk3 = dir.file("includes.pk3");
    test::WriteFile(pk3, test::IncludingPk3(kBigLump));
    const Read big = ReadTitles(pk3);
    EXPECT_EQ(TitleOf(big.titles, "MAP01"), "Included");
    EXPECT_LE(big.texts.Budget->BytesSpent(), kMaxTextBytes);
    EXPECT_LE(big.texts.Budget->IncludesStarted(), kMaxIncludes);
}

TEST(TitleBudget, AStoppedReadingReadsNothingMoreAndKeepsNothing) {
    TempDir dir;
    const std::string wad =
        test::WadBuilder().Lump("MAPINFO", "map MAP01 \"One\"").Write(dir.file("one.wad"));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(ReadFileTexts(wad, stop.get_token()).Lumps.empty());

    const std::string game = test::WadBuilder("IWAD").Map("MAP01").Write(dir.file("game.wad"));
    TitleCache cache;
    EXPECT_EQ(TitlesOf({"MAP01"}, game, {wad}, NoTable(), &cache, stop.get_token()),
              std::vector<std::string>{""});
    // Nothing kept from it: read again in full.
    EXPECT_EQ(TitlesOf({"MAP01"}, game, {wad}, NoTable(), &cache), std::vector<std::string>{"One"});
}

} // namespace
} // namespace kb
