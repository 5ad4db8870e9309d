// SPDX-License-Identifier: GPL-3.0-or-later
// Finding installed engines and game WADs: the search order taken from the
// environment, and the searches themselves on a real folder tree.

#include "config/Discovery.h"

#include "TempDir.h"
#include "WadBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

TEST(Discovery, EnginesAreLookedForOnPathThenInTheGamesFolders) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
        Folders expected;
    };
    const Case cases[] = {
        {"in order, trailing slashes dropped",
         "/home/me/bin:/usr/bin/:/bin",
         {"/home/me/bin", "/usr/bin", "/bin", "/usr/local/games", "/usr/games"}},
        // An empty entry means the current folder, which is no place to store.
        {"empty and relative entries left out",
         ":/usr/bin::bin:./x:/",
         {"/usr/bin", "/", "/usr/local/games", "/usr/games"}},
        {"no PATH", std::nullopt, {"/usr/local/games", "/usr/games"}},
    };
    for (const Case& c : cases) {
        Environment env;
        env.Path = c.path;
        EXPECT_EQ(EngineSearchPath(env), c.expected) << c.name;
    }
}

TEST(Discovery, GamesAreLookedForInTheDoomAndXdgFolders) {
    struct Case {
        const char* name;
        Environment env;
        Folders expected;
    };
    const Case cases[] = {
        {"everything set, in order",
         {.Home = "/home/me",
          .XdgDataHome = "/data/me",
          .XdgDataDirs = "/a:/b/",
          .DoomWadDir = "/wads/",
          .DoomWadPath = "/p1:/p2"},
         {"/wads", "/p1", "/p2", "/data/me/games/doom", "/a/games/doom", "/b/games/doom"}},
        {"defaults",
         {.Home = "/home/me"},
         {"/home/me/.local/share/games/doom", "/usr/local/share/games/doom",
          "/usr/share/games/doom"}},
        {"DOOMWADPATH with empty entries, empty XDG variables count as unset",
         {.Home = "/home/me",
          .XdgDataHome = "",
          .XdgDataDirs = "",
          .DoomWadDir = "",
          .DoomWadPath = "::/p1:::/p2:"},
         {"/p1", "/p2", "/home/me/.local/share/games/doom", "/usr/local/share/games/doom",
          "/usr/share/games/doom"}},
        {"relative entries left out",
         {.Home = "/home/me",
          .XdgDataHome = "share",
          .XdgDataDirs = "rel:/abs",
          .DoomWadDir = "wads",
          .DoomWadPath = "p1:/p2"},
         {"/p2", "/home/me/.local/share/games/doom", "/abs/games/doom"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IWadSearchPath(c.env), c.expected) << c.name;
    }
}

TEST(Discovery, AnEngineIsFoundInTheFirstFolderHoldingItsProgram) {
    TempDir dir;
    for (const char* name : {"plain", "folder", "linked", "real", "later"}) {
        fs::create_directory(dir.file(name));
    }
    WriteFile(dir.file("plain/engine"), "not executable");
    chmod(dir.file("plain/engine").c_str(), 0644);
    fs::create_directory(dir.file("folder/engine"));
    WriteExecutable(dir.file("real/engine"), "#!/bin/sh\n");
    fs::create_symlink(dir.file("real/engine"), dir.file("linked/engine"));
    WriteExecutable(dir.file("later/engine"), "#!/bin/sh\n");
    WriteFile(dir.file("file"), "");

    const Folders folders = {dir.file("missing"), dir.file("file/sub"), dir.file("plain"),
                             dir.file("folder"),  dir.file("linked"),   dir.file("real"),
                             dir.file("later")};
    EXPECT_EQ(FindProgramFolder("engine", folders), dir.file("linked"));
    EXPECT_EQ(FindProgramFolder("engine", {dir.file("later"), dir.file("real")}),
              dir.file("later"));
    EXPECT_EQ(FindProgramFolder("other", folders), "");
    EXPECT_EQ(FindProgramFolder("", folders), "");
    // A name with a folder in it is no program name to search for.
    EXPECT_EQ(FindProgramFolder("real/engine", {dir.str()}), "");

    ProgramState state;
    state.Engines.resize(3);
    state.Engines[0].Executable = "engine";
    state.Engines[1].Executable = "engine";
    state.Engines[1].Path = "/chosen/by/the/user";
    state.Engines[2].Executable = "other";
    FindEngines(state, folders);
    EXPECT_EQ(state.Engines[0].Path, dir.file("linked"));
    EXPECT_EQ(state.Engines[1].Path, "/chosen/by/the/user");
    EXPECT_EQ(state.Engines[2].Path, "");
}

TEST(Discovery, GameWadsAreIWadFilesFolderByFolderInByteOrder) {
    TempDir dir;
    const std::string one = dir.file("one");
    const std::string two = dir.file("two");
    fs::create_directory(one);
    fs::create_directory(two);
    WadBuilder("IWAD").Write(one + "/b.wad");
    WadBuilder("IWAD").Map("MAP01").Write(one + "/A.WAD");
    WadBuilder("PWAD").Write(one + "/patch.wad");
    WadBuilder("IWAD").Write(one + "/game.iwad");
    WadBuilder("IWAD").Write(one + "/.wad");
    WriteFile(one + "/short.wad", "IWA");
    WriteFile(one + "/lower.wad", "iwad and more");
    fs::create_directory(one + "/folder.wad");
    ASSERT_EQ(mkfifo((one + "/pipe.wad").c_str(), 0644), 0);
    WadBuilder("IWAD").Write(two + "/c.wad");
    WadBuilder("IWAD").Write(two + "/shared.wad");
    // Reached from the first folder through a link: taken there, once.
    fs::create_symlink(two + "/shared.wad", one + "/z.wad");
    fs::create_symlink(two + "/gone.wad", one + "/dangling.wad");
    WriteFile(dir.file("file"), "");

    const Folders folders = {dir.file("missing"), dir.file("file/sub"), one, two, one + "/"};
    EXPECT_EQ(FindIWads(folders),
              (Folders{one + "/A.WAD", one + "/b.wad", one + "/z.wad", two + "/c.wad"}));
}

TEST(Discovery, FoundGamesAreTitledFromTheAutoDetectionFile) {
    TempDir dir;
    WadBuilder("IWAD").Write(dir.file("FREEDOOM2.WAD"));
    WadBuilder("IWAD").Write(dir.file("my|game.wad"));
    WadBuilder("IWAD").Write(dir.file("unknown.wad"));
    WadBuilder("IWAD").Write(dir.file("listed.wad"));

    ProgramState state;
    ASSERT_FALSE(state.AutoDetect.InputConfiguration("freedoom2.wad = \"Freedoom: Phase 2\";\n"
                                                     "unknown.wad = \"\";\n"));
    state.IWads.push_back({"Mine", dir.file("listed.wad")});
    AddFoundIWads(state, {dir.str()});

    EXPECT_EQ(state.IWads, (std::vector<NameValue>{
                               {"Mine", dir.file("listed.wad")},
                               {"Freedoom: Phase 2", dir.file("FREEDOOM2.WAD")},
                               // "|" separates title and path in the settings file.
                               {"mygame.wad", dir.file("my|game.wad")},
                               {"unknown.wad", dir.file("unknown.wad")},
                           }));
}

} // namespace
} // namespace kb::test
