// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveFixtures.h"
#include "saves/SaveFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <vector>

namespace kb {
namespace {

using test::SaveFixture;
using test::TempDir;

// Checks which files ListSaves takes from a folder, in what order, and what is still known of one
// whose content no reader understands. CopyWithTime puts fixture saves into a temporary folder
// with a chosen modification time, because the order depends on it and plain copies would all be
// about equally new. Names reduces the result to file names, so that one comparison covers both
// the choice of files and their order.
void CopyWithTime(const std::string& From, const std::string& To, std::int64_t Time) {
    std::filesystem::copy_file(From, To, std::filesystem::copy_options::overwrite_existing);
    // utimes takes the access time first and the modification time second, each as seconds and
    // microseconds.
    const timeval times[2] = {{static_cast<time_t>(Time), 0}, {static_cast<time_t>(Time), 0}};
    ASSERT_EQ(::utimes(To.c_str(), times), 0);
}

std::vector<std::string> Names(const std::vector<SaveGame>& Saves) {
    std::vector<std::string> names;
    for (const SaveGame& save : Saves) {
        names.push_back(save.FileName);
    }
    return names;
}

TEST(ListSaves, NewestFirstOfTheFilesThePatternNames) {
    TempDir dir;
    CopyWithTime(SaveFixture("chocolate-slot2.dsg"), dir.file("doomsav2.dsg"), 2000);
    CopyWithTime(SaveFixture("chocolate-loaded-slot3.dsg"), dir.file("doomsav3.dsg"), 3000);
    CopyWithTime(SaveFixture("chocolate-slot2.dsg"), dir.file("doomsav0.dsg"), 1000);
    // As new as slot 3: the greater name comes first.
    CopyWithTime(SaveFixture("chocolate-slot2.dsg"), dir.file("doomsav1.dsg"), 3000);
    // Not the engine's: another name, a folder, a pipe (never opened).
    CopyWithTime(SaveFixture("woof-slot2.dsg"), dir.file("woofsav1.dsg"), 4000);
    // The folder and the pipe both have names that fit doomsav*.dsg, so only their kind can keep
    // them out of the list.
    std::filesystem::create_directory(dir.file("doomsav4.dsg"));
    ASSERT_EQ(::mkfifo(dir.file("doomsav5.dsg").c_str(), 0600), 0);

    // Read by name, the pipe is never opened either (that would block).
    EXPECT_FALSE(ReadSaveGame(dir.file("doomsav5.dsg")).Understood);

    const std::vector<SaveGame> saves = ListSaves(dir.str(), "doomsav*.dsg");
    // The times are 3000, 3000, 2000 and 1000. woofsav1.dsg is the newest with 4000, but the
    // pattern does not name it.
    EXPECT_EQ(Names(saves), (std::vector<std::string>{"doomsav3.dsg", "doomsav1.dsg",
                                                      "doomsav2.dsg", "doomsav0.dsg"}));
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves[0].Description, "AFTER LOADING");
    EXPECT_EQ(saves[0].Map, "MAP07");
    EXPECT_EQ(saves[0].ModifiedTime, 3000);
    EXPECT_EQ(saves[0].Path, dir.file("doomsav3.dsg"));

    // Several patterns.
    EXPECT_EQ(Names(ListSaves(dir.str(), "woofsav*.dsg;doomsav0.dsg")),
              (std::vector<std::string>{"woofsav1.dsg", "doomsav0.dsg"}));
}

TEST(ListSaves, ASaveNoReaderKnowsIsListedByNameAndTime) {
    TempDir dir;
    test::WriteFile(dir.file("doomsav1.dsg"), "not a save at all");
    const std::vector<SaveGame> saves = ListSaves(dir.str(), "*.dsg");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_FALSE(saves[0].Understood);
    EXPECT_EQ(saves[0].FileName, "doomsav1.dsg");
    // The file was written just now, so its exact time is unknown; it only has to be filled in.
    EXPECT_GT(saves[0].ModifiedTime, 0);
}

TEST(ListSaves, EveryFormatInOneFolder) {
    TempDir dir;
    for (const char* name :
         {"chocolate-slot2.dsg", "crispy-slot2.dsg", "dsda-slot2.dsg", "woof-slot2.dsg"}) {
        std::filesystem::copy_file(SaveFixture(name), dir.file(name));
    }
    test::WriteZds(dir.file("save0001.zds"), test::ZdsInfo("Blue key run", "MAP07"));
    // A link to a save counts as the save.
    std::filesystem::create_symlink(dir.file("woof-slot2.dsg"), dir.file("link.dsg"));
    const std::vector<SaveGame> saves = ListSaves(dir.str(), "*.dsg;*.zds");
    // Four copied fixtures, the GZDoom save and the link make six: the link is listed beside its
    // target, not merged with it.
    ASSERT_EQ(saves.size(), 6u);
    for (const SaveGame& save : saves) {
        SCOPED_TRACE(save.FileName);
        EXPECT_TRUE(save.Understood);
        EXPECT_EQ(save.Map, "MAP07");
    }
}

TEST(ListSaves, AMissingFolderOrNoPatternListsNothing) {
    TempDir dir;
    // A save that fits is there, so the empty results for the last two patterns come from the
    // pattern alone.
    std::filesystem::copy_file(SaveFixture("chocolate-slot2.dsg"), dir.file("doomsav2.dsg"));
    EXPECT_TRUE(ListSaves(dir.file("missing"), "*.dsg").empty());
    EXPECT_TRUE(ListSaves(dir.file("doomsav2.dsg"), "*.dsg").empty()); // a file, no folder
    EXPECT_TRUE(ListSaves(dir.str(), "").empty());
    // A lone separator has only empty patterns around it, and these must not match everything.
    EXPECT_TRUE(ListSaves(dir.str(), ";").empty());
}

} // namespace
} // namespace kb
