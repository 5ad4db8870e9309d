// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/AdditionalFiles.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kb {
namespace {

using test::TempDir;
using test::WriteFile;

// Checks the helpers around the list of additional files: the filter text of the file dialog, the
// name of the text file that goes with a WAD, and the search for that file on disk. The name is
// worked out from the path alone, while the search compares names in real temporary folders
// without regard to case. This constant is the filter expected whenever no engine adds file types.
const std::string kNoEngineFilter = "WAD files (*.wad)|*.wad|All files (*.*)|*.*";

TEST(BuildFileFilter, OffersTheEnginesFileTypes) {
    std::vector<EngineInfo> engines(2); // the second names no file types
    engines[0].FileTypes = {{"WAD files", "wad"}, {"Patches", "deh"}};

    // A filter is a row of label and pattern pairs parted by bars. The combined entry comes first
    // and puts a semicolon after each pattern, the last one included.
    EXPECT_EQ(BuildFileFilter(engines, 0),
              "All supported files|*.wad;*.deh;|WAD files "
              "(*.wad)|*.wad|Patches (*.deh)|*.deh|All files (*.*)|*.*");
    // No selection, an engine without file types and an index just past the two engines all fall
    // back to the same filter.
    EXPECT_EQ(BuildFileFilter(engines, -1), kNoEngineFilter);
    EXPECT_EQ(BuildFileFilter(engines, 1), kNoEngineFilter);
    EXPECT_EQ(BuildFileFilter(engines, 2), kNoEngineFilter);
}

TEST(TextFileName, ReplacesTheFileNamesExtensionInLowerCase) {
    // The whole path is lower-cased, folders too. Only a dot in the last part counts as an
    // extension, so "v1.2/readme" gains ".txt" and keeps its folder.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/WADS/Level.WAD", "/wads/level.txt"},
        {"/games/v1.2/map.v2.wad", "/games/v1.2/map.v2.txt"},
        {"/games/v1.2/readme", "/games/v1.2/readme.txt"},
        {"/games/level", "/games/level.txt"},
        {"Level.PK3", "level.txt"},
        {"/games/\xC3\x89T\xC3\x89.WAD", "/games/\xC3\x89t\xC3\x89.txt"}, // only ASCII changes
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(TextFileName(path), expected) << "path \"" << path << "\"";
    }
}

TEST(FindAccompanyingTextFile, MatchesTheNameInAnyCaseInItsFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Mods" / "v1.2");
    WriteFile(dir.file("Mods/Level.TXT"), "text");
    WriteFile(dir.file("Mods/v1.2/README.txt"), "text");

    // The folder keeps its case: lower-casing it would miss "Mods".
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("Mods/LEVEL.wad")), dir.file("Mods/Level.TXT"));
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("Mods/v1.2/readme")),
              dir.file("Mods/v1.2/README.txt"));
    // No match gives an empty string, not a path that might be created.
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("Mods/other.wad")), "");
    // The file name matches in any case but the folder does not: "mods" is not "Mods".
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("mods/level.wad")), "");
}

TEST(FindAccompanyingTextFile, PicksTheLowestOfSeveralMatches) {
    TempDir dir;
    WriteFile(dir.file("level.txt"), "");
    WriteFile(dir.file("LEVEL.TXT"), "");
    WriteFile(dir.file("Level.txt"), "");
    // Capitals sort before small letters, so "LEVEL.TXT" comes before "Level.txt" and "level.txt".
    // The answer thus does not depend on the order in which the folder is listed.
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("level.wad")), dir.file("LEVEL.TXT"));
}

TEST(FindAccompanyingTextFile, IgnoresWhatIsNotAFile) {
    TempDir dir;
    // A folder may carry the very name searched for and must not be returned.
    std::filesystem::create_directory(dir.path() / "level.txt");
    WriteFile(dir.file("plain"), "");
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("level.wad")), "");
    // Here a plain file stands where the folder should be; like the missing folder below, it gives
    // an empty result.
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("plain/level.wad")), "");
    EXPECT_EQ(FindAccompanyingTextFile(dir.file("missing/level.wad")), "");
}

// A bare name is looked up in the current folder, and the answer says so:
// opened as a bare name it would be taken from the program's folder.
TEST(FindAccompanyingTextFile, ABareNameIsFoundInTheCurrentFolder) {
    TempDir dir;
    WriteFile(dir.file("Level.TXT"), "read me");
    // Declared after the temporary folder, so it is destroyed before that folder is.
    const test::CurrentFolder inDir(dir.path());
    EXPECT_EQ(FindAccompanyingTextFile("level.wad"), "./Level.TXT");
}

} // namespace
} // namespace kb
