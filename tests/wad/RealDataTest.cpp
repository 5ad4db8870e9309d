// SPDX-License-Identifier: GPL-3.0-or-later
// Real game data nobody here made (Debian's freedoom and freedm), and an
// independent WAD tool (Debian's deutex) as the check of what we read and
// write. Each test is skipped where its file or tool is not installed.

#include "TempDir.h"
#include "wad/MapList.h"
#include "wad/clsWad.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kb {
namespace {

using test::TempDir;

// Checks clsWad, MapNames and LowestMap against installed game WADs and against the listing deutex
// prints for the same file. Both readings are reduced to vectors of Listed, so one comparison
// covers names, sizes, order and number of entries. The helpers report a missing file or tool by
// an empty path or by false, and the tests then skip or pass over that file instead of failing.
// Writing is done only in a TempDir; the installed game is copied there before a lump is appended.
const std::string kGameData = "/usr/share/games/doom/";

std::string GameWad(const std::string& name) {
    const std::string path = kGameData + name;
    return std::filesystem::exists(path) ? path : "";
}

// Holds just what the pattern in DeutexListing takes from a line, so lump offsets are not part of
// the comparison.
struct Listed {
    std::string name;
    std::int32_t size;
    bool operator==(const Listed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a mismatch as name and size
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Listed& l) {
    return out << l.name << " " << l.size;
}

std::string Deutex() {
    for (const char* path : {"/usr/games/deutex", "/usr/bin/deutex"}) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return "";
}

// The directory as `deutex -wadir` lists it ("NAME   size\ttype" lines). It
// wants a game WAD of its own for reference, which it finds among the
// installed game data. False when deutex is missing or refuses.
bool DeutexListing(const std::string& wad, std::vector<Listed>& listed) {
    // An empty string stands for no tool, and the function gives up before it makes a directory or
    // starts a shell.
    const std::string deutex = Deutex();
    if (deutex.empty()) {
        return false;
    }
    TempDir work;
    const std::string out = work.file("wadir.txt");
    // The shell changes directory first, so wad has to be an absolute path. Error output goes into
    // the same file, where lines that are not entries are dropped by the pattern below.
    const std::string command =
        "cd '" + work.str() + "' && '" + deutex + "' -wadir '" + wad + "' > '" + out + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    std::istringstream text(test::ReadFile(out));
    // A name without blanks, one or more spaces, a decimal size and a tab: "THINGS   100" followed
    // by a tab gives THINGS and 100. An entry whose name is empty or has a space inside does not
    // match.
    const std::regex entry(R"(^(\S+) +(-?\d+)\t.*$)");
    std::smatch match;
    for (std::string line; std::getline(text, line);) {
        if (std::regex_match(line, match, entry)) {
            listed.push_back({match[1], std::stoi(match[2])});
        }
    }
    return true;
}

std::vector<Listed> OurListing(const clsWad& wad) {
    std::vector<Listed> listed;
    // The bound is inclusive because LastLump is an index, not a count.
    for (std::int32_t i = 0; i <= wad.LastLump(); ++i) {
        listed.push_back({wad.LumpName(i), wad.LumpSize(i)});
    }
    return listed;
}

// Both ends are included and numbers below ten get a leading zero: 1 to 32 gives MAP01 to MAP32.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) {
        names.push_back(prefix + (n < 10 ? "0" : "") + std::to_string(n));
    }
    return names;
}

TEST(RealData, MapsOfTheGames) {
    std::vector<std::string> episodes;
    for (int e = 1; e <= 4; ++e) {
        for (int m = 1; m <= 9; ++m) {
            episodes.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
        }
    }
    struct Game {
        std::string file;
        std::vector<std::string> maps;
        std::string lowest;
    };
    // One installed game is enough for the test to count as run; it is skipped only when none is
    // found.
    int found = 0;
    for (const Game& game : {Game{"freedoom1.wad", episodes, "E1M1"},
                             Game{"freedoom2.wad", Numbered("MAP", 1, 32), "MAP01"},
                             Game{"freedm.wad", Numbered("MAP", 1, 32), "MAP01"}}) {
        const std::string path = GameWad(game.file);
        if (path.empty()) {
            continue;
        }
        ++found;
        clsWad wad;
        wad.OpenWad(path);
        EXPECT_EQ(wad.WadType(), 0) << game.file;
        EXPECT_EQ(MapNames(path).Names, game.maps) << game.file;
        EXPECT_EQ(LowestMap(path), game.lowest) << game.file;
        // Fourteen palettes of 256 colours.
        EXPECT_EQ(wad.LumpSize(wad.NumForName(" playpal")), 14 * 768) << game.file;
    }
    if (found == 0) {
        GTEST_SKIP() << "no game data in " << kGameData;
    }
}

TEST(RealData, DirectoryAsDeutexReadsIt) {
    int compared = 0;
    for (const char* file : {"freedoom1.wad", "freedoom2.wad", "freedm.wad"}) {
        const std::string path = GameWad(file);
        // Declared inside the loop because DeutexListing appends to the vector and does not clear
        // it.
        std::vector<Listed> theirs;
        if (path.empty() || !DeutexListing(path, theirs)) {
            continue;
        }
        ++compared;
        clsWad wad;
        wad.OpenWad(path);
        EXPECT_EQ(OurListing(wad), theirs) << file;
    }
    if (compared == 0) {
        GTEST_SKIP() << "no deutex or no game data";
    }
}

TEST(RealData, DeutexReadsWhatWeWrite) {
    TempDir dir;
    const std::string path = dir.file("ours.wad");
    std::vector<Listed> expected;
    {
        // The inner block destroys this object before deutex reads the file.
        clsWad wad;
        std::string type = "pwad";
        ASSERT_TRUE(wad.CreateWad(path, type));
        auto add = [&](const std::string& name, std::size_t size, const std::string& listed) {
            const std::vector<std::uint8_t> data(size, 0x2A);
            ASSERT_TRUE(wad.AddLump(name, data));
            // Reached only when AddLump succeeded, since ASSERT_TRUE returns from the lambda on
            // failure.
            expected.push_back({listed, static_cast<std::int32_t>(size)});
        };
        add("map01", 0, "MAP01");
        add("THINGS", 100, "THINGS");
        add("linedefs", 140, "LINEDEFS");
        add("DEHACKED", 3, "DEHACKED");
        add("LONGERNAME", 7, "LONGERNA");
        add("EMPTY", 0, "EMPTY");
        // Until this call the header still holds the count CreateWad wrote, which reads as no
        // lumps.
        ASSERT_TRUE(wad.WriteDirectory());
    }
    std::vector<Listed> theirs;
    if (!DeutexListing(path, theirs)) {
        GTEST_SKIP() << "deutex is missing or needs game data it cannot find";
    }
    EXPECT_EQ(theirs, expected);
}

TEST(RealData, AppendingToAGameKeepsItReadable) {
    const std::string game = GameWad("freedoom2.wad");
    if (game.empty()) {
        GTEST_SKIP() << "no freedoom2.wad";
    }
    TempDir dir;
    const std::string path = dir.file("copy.wad");
    std::filesystem::copy_file(game, path);
    std::vector<Listed> expected;
    {
        clsWad wad;
        wad.OpenWad(path);
        // Taken before the append, because the old entries must come back unchanged and in the
        // same order.
        expected = OurListing(wad);
        // The directory lies at the end: the new one covers it whole.
        const std::int32_t wasted = wad.WastedSpace();
        ASSERT_TRUE(wad.AddLump("kbtest", std::vector<std::uint8_t>(1000, 7)));
        ASSERT_TRUE(wad.WriteDirectory());
        EXPECT_EQ(wad.WastedSpace(), wasted);
    }
    expected.push_back({"KBTEST", 1000});
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(OurListing(wad), expected);
    EXPECT_EQ(MapNames(path).Names, Numbered("MAP", 1, 32));
    std::vector<Listed> theirs;
    // No skip without deutex here: our own reader has already checked the result.
    if (DeutexListing(path, theirs)) {
        EXPECT_EQ(theirs, expected);
    }
}

} // namespace
} // namespace kb
