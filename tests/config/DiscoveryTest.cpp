// SPDX-License-Identifier: GPL-3.0-or-later
// Finding installed engines and game WADs: the search order taken from the
// environment, and the searches themselves on a real folder tree.

#include "config/Discovery.h"

#include "ConfigFixtures.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "config/SteamLibraries.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

// PATH entries come first and the two games folders are appended, unless PATH already names them.
// Folders are compared after trailing slashes are dropped: "/usr/local/games/" in the last case
// keeps its third place, is not appended again, and the second "/bin" disappears. The root folder
// must stay "/" and not be trimmed to an empty string.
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
        {"each folder once, where it first comes",
         "/usr/games:/bin:/usr/local/games/:/bin",
         {"/usr/games", "/bin", "/usr/local/games"}},
    };
    for (const Case& c : cases) {
        Environment env;
        env.Path = c.path;
        EXPECT_EQ(EngineSearchPath(env), c.expected) << c.name;
    }
}

TEST(Discovery, TheNotFoundMessageNamesEachFolderOnceInSearchOrder) {
    Environment env;
    // PATH names both games folders here, so the search path has four entries and not six. The
    // expected text shows the join as well: commas between folders, and "or" before the last.
    env.Path = "/usr/local/bin:/usr/games:/usr/local/games:/usr/bin";
    EngineInfo engine;
    engine.Executable = "crispy-doom";
    EXPECT_EQ(NotFoundReason(engine, EngineSearchPath(env)),
              "The program crispy-doom was not found in /usr/local/bin, /usr/games, "
              "/usr/local/games or /usr/bin. Its folder can be set in the setup dialog.");
}

// The three game folders below one XDG data folder.
Folders Xdg(const std::string& folder) {
    // The order of the three is part of what is tested, since the results are compared as whole
    // vectors. The folder must come without a trailing slash, or the expected strings would hold a
    // double one.
    return {folder + "/games/doom", folder + "/doom", folder + "/games/doom3bfg/base/wads"};
}

Folders Joined(std::initializer_list<Folders> parts) {
    Folders all;
    for (const Folders& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The order is DOOMWADDIR, DOOMWADPATH, the XDG data home, then the XDG data folders. A relative
// data home falls back to the default below Home, whereas a relative entry in the list of data
// folders is just dropped: "rel:/abs" leaves "/abs" and does not bring back /usr/local/share and
// /usr/share.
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
         Joined({{"/wads", "/p1", "/p2"}, Xdg("/data/me"), Xdg("/a"), Xdg("/b")})},
        {"defaults",
         {.Home = "/home/me"},
         Joined({Xdg("/home/me/.local/share"), Xdg("/usr/local/share"), Xdg("/usr/share")})},
        {"DOOMWADPATH with empty entries, empty XDG variables count as unset",
         {.Home = "/home/me",
          .XdgDataHome = "",
          .XdgDataDirs = "",
          .DoomWadDir = "",
          .DoomWadPath = "::/p1:::/p2:"},
         Joined({{"/p1", "/p2"},
                 Xdg("/home/me/.local/share"),
                 Xdg("/usr/local/share"),
                 Xdg("/usr/share")})},
        {"relative entries left out",
         {.Home = "/home/me",
          .XdgDataHome = "share",
          .XdgDataDirs = "rel:/abs",
          .DoomWadDir = "wads",
          .DoomWadPath = "p1:/p2"},
         Joined({{"/p2"}, Xdg("/home/me/.local/share"), Xdg("/abs")})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IWadSearchPath(c.env), c.expected) << c.name;
    }
}

// Each folder ahead of "linked" fails for a different reason, so the expected result shows that
// all of these are passed over. A link to a program counts, and the answer is the folder holding
// the link, not the one it leads to.
TEST(Discovery, AnEngineIsFoundInTheFirstFolderHoldingItsProgram) {
    TempDir dir;
    for (const char* name : {"plain", "folder", "linked", "real", "later"}) {
        fs::create_directory(dir.file(name));
    }
    WriteFile(dir.file("plain/engine"), "not executable");
    // The mode is set outright so that the file surely has no execute bit; only its permissions
    // rule it out.
    chmod(dir.file("plain/engine").c_str(), 0644);
    // Folders normally carry execute bits too, so a check of permissions alone would take this one
    // for the program.
    fs::create_directory(dir.file("folder/engine"));
    WriteExecutable(dir.file("real/engine"), "#!/bin/sh\n");
    fs::create_symlink(dir.file("real/engine"), dir.file("linked/engine"));
    WriteExecutable(dir.file("later/engine"), "#!/bin/sh\n");
    WriteFile(dir.file("file"), "");

    // "file/sub" lies below a regular file, so looking there fails in another way than for a
    // folder that is merely missing. Neither may end the search.
    const Folders folders = {dir.file("missing"), dir.file("file/sub"), dir.file("plain"),
                             dir.file("folder"),  dir.file("linked"),   dir.file("real"),
                             dir.file("later")};
    EXPECT_EQ(FindProgramFolder("engine", folders), dir.file("linked"));
    // The same two folders in reverse order give the other answer: the order of the list decides.
    EXPECT_EQ(FindProgramFolder("engine", {dir.file("later"), dir.file("real")}),
              dir.file("later"));
    EXPECT_EQ(FindProgramFolder("other", folders), "");
    // An empty name joined to a folder would name the folder itself, so it must find nothing.
    EXPECT_EQ(FindProgramFolder("", folders), "");
    // A name with a folder in it is no program name to search for.
    EXPECT_EQ(FindProgramFolder("real/engine", {dir.str()}), "");

    ProgramState state;
    state.Engines.resize(3);
    state.Engines[0].Executable = "engine";
    state.Engines[1].Executable = "engine";
    // This folder does not exist, yet it has to survive the search: FindEngines fills in only
    // engines whose Path is empty and does not check the ones already set.
    state.Engines[1].Path = "/chosen/by/the/user";
    state.Engines[2].Executable = "other";
    FindEngines(state, folders);
    EXPECT_EQ(state.Engines[0].Path, dir.file("linked"));
    EXPECT_EQ(state.Engines[1].Path, "/chosen/by/the/user");
    EXPECT_EQ(state.Engines[2].Path, "");
}

// A game needs a name before its .wad ending, in either letter case, and the exact bytes "IWAD" at
// its start. So game.iwad, .wad, the three-byte short.wad and the lower-case lower.wad are all
// left out, as is the PWAD.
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
    // Opening a pipe for reading normally waits for a writer, so a search that opened this one
    // plainly would hang instead of failing.
    ASSERT_EQ(mkfifo((one + "/pipe.wad").c_str(), 0644), 0);
    WadBuilder("IWAD").Write(two + "/c.wad");
    WadBuilder("IWAD").Write(two + "/shared.wad");
    // Reached from the first folder through a link: taken there, once.
    fs::create_symlink(two + "/shared.wad", one + "/z.wad");
    // The target is never created, so the name looks right but leads to no file.
    fs::create_symlink(two + "/gone.wad", one + "/dangling.wad");
    WriteFile(dir.file("file"), "");

    // The last entry is the first folder again, spelled with a slash, and must add nothing. In the
    // result, shared.wad is missing under "two" because z.wad in "one" already stood for the same
    // file.
    const Folders folders = {dir.file("missing"), dir.file("file/sub"), one, two, one + "/"};
    EXPECT_EQ(FindIWads(folders),
              (Folders{one + "/A.WAD", one + "/b.wad", one + "/z.wad", two + "/c.wad"}));
}

// A game WAD at Path, its folders made.
std::string Game(const std::string& Path) {
    // Folders that exist already are no error here, so several games can be put side by side in
    // one folder.
    fs::create_directories(fs::path(Path).parent_path());
    return WadBuilder("IWAD").Write(Path);
}

// The expected order is the home Steam library, the one from Steam's list, the Flatpak one, then
// "GOG Games" and "Games/Heroic". Each wrapped Game call both creates a file and records its path,
// so moving such a line changes the expected order too.
TEST(Discovery, GamesAreFoundInEverySteamLibraryAndTheGogFolders) {
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string steam = home + "/.local/share/Steam";
    const std::string common = steam + "/steamapps/common";
    // A second library outside the home folder, named by Steam's list, and
    // the Flatpak Steam's own library.
    const std::string other = dir.file("mnt/games/SteamLibrary");
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    fs::create_directories(home + "/.steam");
    fs::create_directories(other + "/steamapps/common");
    // The folder has to exist before libraryfolders.vdf is written into it below.
    fs::create_directories(steam + "/steamapps");
    fs::create_directories(flatpak + "/steamapps/common");
    // Both ~/.steam links lead to the one Steam folder.
    fs::create_symlink(steam, home + "/.steam/steam");
    fs::create_symlink(steam, home + "/.steam/root");
    // The list names the Steam folder itself as "0", which the links reach already, and the second
    // library as "1" with a trailing slash. The paths expected from that library hold no double
    // slash. The nested "apps" block is there to be skipped without losing the path beside it.
    WriteFile(steam + "/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam +
                  "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2280\"\t\t\"1\"\n\t\t}\n\t}\n"
                  "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                  other + "/\"\n\t}\n}\n");

    Folders expected;
    expected.push_back(Game(common + "/Doom 2/base/DOOM2.WAD"));
    expected.push_back(Game(common + "/Ultimate Doom/rerelease/doom.wad"));
    expected.push_back(Game(common + "/Ultimate Doom/rerelease/doom2.wad"));
    // Written next to two real games but not added to the expected list: being in a known folder
    // is not enough without the IWAD mark.
    WadBuilder("PWAD").Write(common + "/Ultimate Doom/rerelease/extras.wad");
    expected.push_back(Game(other + "/steamapps/common/Final Doom/base/TNT.WAD"));
    expected.push_back(Game(other + "/steamapps/common/DOOM 3 BFG Edition/base/wads/DOOM.WAD"));
    expected.push_back(Game(flatpak + "/steamapps/common/Master Levels of Doom/doom2/doom2.wad"));
    expected.push_back(Game(home + "/GOG Games/DOOM II/doom2.wad"));
    expected.push_back(Game(home + "/GOG Games/Final Doom/plutonia.wad"));
    expected.push_back(Game(home + "/Games/Heroic/The Ultimate DOOM/doom.wad"));
    // Only the known folders of a library are read.
    Game(common + "/Doom 2/elsewhere/doom2.wad");
    // A regular file where the search looks for game folders; it must be passed by without ending
    // the walk.
    WriteFile(home + "/GOG Games/not a folder.wad", "");

    const Environment env{.Home = home};
    const Folders stores = StoreSearchPath(env);
    // Each library once, however many names lead to it.
    EXPECT_EQ(std::count(stores.begin(), stores.end(), common + "/Doom 2/base"), 1)
        << stores.size();
    EXPECT_EQ(FindIWads(stores), expected);
}

// Reading is all or nothing: text that breaks a rule anywhere gives an empty list, even when a
// good path came before the fault. The limits are tested from the shared constants, so changing
// one of them moves the tests along.
TEST(Discovery, ALibraryListThatIsDamagedHugeOrDeepGivesNothing) {
    const std::string good = "\"libraryfolders\" { \"0\" { \"path\" \"/lib/one\" } }";
    // The outer block and its "0" are two levels; Extra more inside them.
    const auto deep = [](std::size_t Extra) {
        std::string text = "\"libraryfolders\" { \"0\" { \"path\" \"/lib/one\" ";
        for (std::size_t i = 0; i < Extra; ++i) {
            text += "\"k\" { ";
        }
        for (std::size_t i = 0; i < Extra; ++i) {
            text += "} ";
        }
        return text + "} }";
    };
    std::string many = "\"libraryfolders\" {";
    // The loop includes the limit itself and so writes one library too many: were the limit 3, the
    // entries would run from "0" to "3". They use the older form, with the path directly as the
    // value.
    for (std::size_t i = 0; i <= kMostSteamLibraries; ++i) {
        many += " \"" + std::to_string(i) + "\" \"/lib/" + std::to_string(i) + "\"";
    }
    many += " }";
    std::string huge = good;
    // The padding is blank and follows valid text, so only the length, good.size() beyond the
    // limit, can be the reason for refusing it.
    huge.append(kMostSteamFileBytes, ' ');
    struct Case {
        const char* name;
        std::string text;
        Folders expected;
    };
    // In the older form, the entry whose value is "1" and the one with a relative path give no
    // library, and the escaped quotes come out as plain ones. A "path" counts only directly inside
    // a numbered block of "libraryfolders", not one level deeper in "apps" nor under another
    // top-level key.
    const Case cases[] = {
        {"blocks with paths", good, {"/lib/one"}},
        {"the older form, comments, escapes, any letter case",
         "// written by Steam\n\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1\"\n"
         "\t\"1\"\t\"/mnt/my \\\"games\\\"\"\n\t\"2\"\t\"relative/one\"\n}\n",
         {"/mnt/my \"games\""}},
        {"a path elsewhere is no library",
         "\"libraryfolders\" { \"0\" { \"apps\" { \"path\" \"/not/this\" } } } "
         "\"other\" { \"0\" { \"path\" \"/nor/this\" } }",
         {}},
        {"an unclosed quote", "\"libraryfolders\" { \"0\" { \"path\" \"/lib/one } }", {}},
        {"an unclosed block", "\"libraryfolders\" { \"0\" { \"path\" \"/lib/one\" }", {}},
        {"a stray close", good + " }", {}},
        {"a key without a value", "\"libraryfolders\" { \"0\" { \"path\" } }", {}},
        {"a block without a key", "{ \"0\" \"/lib/one\" }", {}},
        {"nested as deep as allowed", deep(kMostSteamLevels - 2), {"/lib/one"}},
        {"nested one level too deep", deep(kMostSteamLevels - 1), {}},
        {"more libraries than allowed", many, {}},
        {"too long", huge, {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSteamLibraries(c.text), c.expected) << c.name;
    }
    TempDir dir;
    WriteFile(dir.file("huge.vdf"), huge);
    WriteFile(dir.file("good.vdf"), good);
    fs::create_directory(dir.file("folder.vdf"));
    ASSERT_EQ(mkfifo(dir.file("pipe.vdf").c_str(), 0644), 0);
    // The good file is read first to show that the empty results below come from the files and not
    // from a reader that always returns nothing.
    EXPECT_EQ(ReadSteamLibraries(dir.file("good.vdf")), Folders{"/lib/one"});
    for (const char* name : {"huge.vdf", "folder.vdf", "pipe.vdf", "missing.vdf"}) {
        EXPECT_EQ(ReadSteamLibraries(dir.file(name)), Folders{}) << name;
    }
}

// Opening the pipe without blocking and then checking its type would give the right results, yet
// still fail here. The type has to be known before any open.
TEST(Discovery, NothingButARegularFileIsOpened) {
    TempDir dir;
    const std::string pipe = dir.file("game.wad");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink(pipe, dir.file("link.wad"));
    // Told of every opening of the pipe, whoever opens it.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch belongs to the pipe itself and not to its name, so an opening through link.wad is
    // reported as well.
    ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);

    EXPECT_EQ(FindIWads({dir.str()}), Folders{});
    EXPECT_FALSE(IsGameWad(pipe));
    EXPECT_FALSE(IsGameWad(dir.file("link.wad")));
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the pipe was opened";
    close(watch);
}

TEST(Discovery, NoMoreGamesAreAddedThanTheStoredPositionCanName) {
    TempDir dir;
    WadBuilder("IWAD").Write(dir.file("a.wad"));
    WadBuilder("IWAD").Write(dir.file("b.wad"));
    ProgramState state;
    // One place is left for two games. The fillers share a path that is not in the searched
    // folder, so they cannot be mistaken for a.wad or b.wad.
    state.IWads.resize(kMostIWads - 1, {"Game", "/elsewhere.wad"});
    EXPECT_FALSE(AddFoundIWads(state, {dir.str()}));
    ASSERT_EQ(state.IWads.size(), kMostIWads);
    EXPECT_EQ(state.IWads.back().Value, dir.file("a.wad"));
    // Nothing left to add: no reason to say anything.
    state.IWads.pop_back();
    state.IWads.pop_back();
    // The two removals took out a.wad and one filler, leaving kMostIWads - 2 entries. Both games
    // now fit exactly, and a list that is full with nothing left over still counts as success.
    EXPECT_TRUE(AddFoundIWads(state, {dir.str()}));
    EXPECT_EQ(state.IWads.size(), kMostIWads);
    // Those that did not fit, for the message.
    state.IWads.pop_back();
    state.IWads.pop_back();
    // a.wad and b.wad were just taken off again, so two places are free for three games. The first
    // two in name order fill them and c.wad is the one reported.
    WadBuilder("IWAD").Write(dir.file("c.wad"));
    Folders leftOut;
    EXPECT_FALSE(AddFoundIWads(state, {dir.str()}, &leftOut));
    EXPECT_EQ(leftOut, Folders{dir.file("c.wad")});
}

// Each start finds the games that did not fit again; the message is news
// only for another set of them.
TEST(Discovery, GamesLeftOutAreToldOfOncePerSet) {
    struct Step {
        Folders leftOut;
        bool told;
    };
    // The steps share one state and depend on their order. A smaller set is news as much as a
    // larger one, and the empty step clears the memory, which is why the same single game is told
    // of again in the last step.
    const Step steps[] = {
        {{"/g/a.wad", "/g/b.wad"}, true},
        {{"/g/a.wad", "/g/b.wad"}, false}, // the next start
        {{"/g/b.wad", "/g/a.wad"}, false}, // found in another order
        {{"/g/a.wad", "/g/b.wad", "/g/c.wad"}, true},
        {{"/g/a.wad"}, true},
        {{}, false}, // room for all of them: forgotten
        {{"/g/a.wad"}, true},
    };
    ProgramState state;
    int number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++number);
        EXPECT_EQ(NewlyLeftOutIWads(state, step.leftOut), step.told);
        // The remembered set lives in this setting. It must be gone, not stored empty, once no
        // game is left out.
        EXPECT_EQ(state.Config.ReadSetting("leftoutiwads").has_value(), !step.leftOut.empty());
    }
}

// The result is still true: a game skipped because the user removed it does not count as one that
// found no room. The new game gets its file name as title, as no title is known for it here.
TEST(Discovery, ARemovedGameIsNotAddedAgain) {
    TempDir dir;
    WadBuilder("IWAD").Write(dir.file("kept.wad"));
    WadBuilder("IWAD").Write(dir.file("removed.wad"));
    WadBuilder("IWAD").Write(dir.file("new.wad"));
    ProgramState state;
    state.IWads.push_back({"Kept", dir.file("kept.wad")});
    state.RemovedIWads.push_back(dir.file("removed.wad"));
    EXPECT_TRUE(AddFoundIWads(state, {dir.str()}));
    EXPECT_EQ(state.IWads, (std::vector<NameValue>{{"Kept", dir.file("kept.wad")},
                                                   {"new.wad", dir.file("new.wad")}}));
}

TEST(Discovery, GamesListedOrRemovedAreNotOpenedAgainNorAddedUnderAnotherName) {
    TempDir dir;
    WadBuilder("IWAD").Write(dir.file("kept.wad"));
    WadBuilder("IWAD").Write(dir.file("removed.wad"));
    // Both links lead to files already known under another name. Comparing paths alone would let
    // them in, so the files behind the names have to be compared.
    fs::create_symlink(dir.file("kept.wad"), dir.file("z-kept.wad"));
    fs::create_symlink(dir.file("removed.wad"), dir.file("z-removed.wad"));
    ProgramState state;
    state.IWads.push_back({"Kept", dir.file("kept.wad")});
    state.RemovedIWads.push_back(dir.file("removed.wad"));
    // The watches are set only after the files are written, since the builder's own opening of
    // them would otherwise be recorded and fail the test.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const char* name : {"kept.wad", "removed.wad"}) {
        ASSERT_GE(inotify_add_watch(watch, dir.file(name).c_str(), IN_OPEN), 0);
    }

    EXPECT_TRUE(AddFoundIWads(state, {dir.str()}));
    EXPECT_EQ(state.IWads, (std::vector<NameValue>{{"Kept", dir.file("kept.wad")}}));
    char events[4096];
    // Openings through the z- links would show here too, as the watches follow the files. Known
    // games must therefore be recognised without reading their contents.
    EXPECT_LT(read(watch, events, sizeof events), 0) << "a known game was opened";
    close(watch);
}

// The choice goes by the file name in the path, in any letter case, and returns a position:
// freedoom2.wad wins from the last place. freedoom1.wad has no such preference, so DOOM2.WAD at 1
// is chosen over it. With neither preferred game the first entry is taken, and an empty list gives
// -1.
TEST(Discovery, AFirstStartPrefersFreedoomPhase2ThenDoomII) {
    struct Case {
        Folders names;
        int expected;
    };
    const Case cases[] = {
        {{"/a/doom.wad", "/b/DOOM2.WAD", "/c/freedoom2.wad"}, 2},
        {{"/a/doom.wad", "/b/DOOM2.WAD", "/c/freedoom1.wad"}, 1},
        {{"/a/tnt.wad", "/b/plutonia.wad"}, 0},
        {{}, -1},
    };
    for (const Case& c : cases) {
        std::vector<NameValue> games;
        for (const std::string& name : c.names) {
            // All titles are equal, so only the path can decide.
            games.push_back({"Title", name});
        }
        EXPECT_EQ(PreferredIWad(games), c.expected) << c.names.size();
    }
    std::vector<EngineInfo> engines(3);
    EXPECT_EQ(FirstFoundEngine(engines), -1);
    // Two engines have a folder, and the earlier one is the answer. An empty Path is what marks an
    // engine as not found.
    engines[1].Path = "/usr/games";
    engines[2].Path = "/usr/bin";
    EXPECT_EQ(FirstFoundEngine(engines), 1);
}

TEST(Discovery, AnEngineWithoutAProgramIsFoundAsAFlatpak) {
    TempDir dir;
    const std::string user = dir.file("data/flatpak/exports/bin");
    const std::string system = dir.file("var/lib/flatpak/exports/bin");
    fs::create_directories(user);
    fs::create_directories(system);
    fs::create_directories(dir.file("games"));
    WriteExecutable(system + "/org.example.Both", "#!/bin/sh\n");
    // The same Flatpak is exported in both places, and the user's folder must win over the system
    // one.
    WriteExecutable(user + "/org.example.Both", "#!/bin/sh\n");
    WriteExecutable(system + "/org.example.System", "#!/bin/sh\n");
    WriteExecutable(system + "/org.example.Native", "#!/bin/sh\n");
    WriteExecutable(dir.file("games/native"), "#!/bin/sh\n");

    EXPECT_EQ(
        FlatpakSearchPath({.Home = "/home/me"}),
        (Folders{"/home/me/.local/share/flatpak/exports/bin", "/var/lib/flatpak/exports/bin"}));
    EXPECT_EQ(FlatpakSearchPath({.Home = "/home/me", .XdgDataHome = "/data/"}),
              (Folders{"/data/flatpak/exports/bin", "/var/lib/flatpak/exports/bin"}));

    ProgramState state;
    // Flatpak folders are taken from the state, while folders for ordinary programs are passed to
    // FindEngines. Pointing them into the temporary tree keeps Flatpaks installed on the machine
    // out of the result.
    state.FlatpakSearchPath = {user, system};
    struct Row {
        const char* executable;
        const char* flatpak;
        std::string path;
        bool isFlatpak;
    };
    const Row rows[] = {
        {"both", "org.example.Both", user, true},
        {"system", "org.example.System", system, true},
        // Its own program wins over the Flatpak.
        {"native", "org.example.Native", dir.file("games"), false},
        {"nowhere", "org.example.Missing", "", false},
        {"plain", "", "", false},
    };
    for (const Row& row : rows) {
        EngineInfo engine;
        engine.Executable = row.executable;
        engine.Flatpak = row.flatpak;
        state.Engines.push_back(engine);
    }
    FindEngines(state, {dir.file("games")});
    // Engines were added in the order of the rows and the search leaves them in place, so one
    // index serves both lists.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(state.Engines[i].Path, rows[i].path) << rows[i].executable;
        EXPECT_EQ(IsFlatpakEngine(state.Engines[i]), rows[i].isFlatpak) << rows[i].executable;
        EXPECT_EQ(state.Engines[i].FoundAsFlatpak, rows[i].isFlatpak) << rows[i].executable;
    }
}

// The folder of a Flatpak found at start-up is not stored but looked for at
// every start, so that one uninstalled since is an engine not found; a
// folder the user set in the setup dialog is stored and stays.
TEST(Discovery, AFoundFlatpakIsLookedForAgainAtEveryStart) {
    ProgramFolder folder;
    ProgramState& state = folder.state;
    const std::string bin = folder.dir.file("data/flatpak/exports/bin");
    fs::create_directories(bin);
    WriteExecutable(bin + "/org.example.Chosen", "#!/bin/sh\n");
    WriteExecutable(bin + "/org.example.Found", "#!/bin/sh\n");
    // The folder list stays in the state across the saving and loading below, so each later
    // FindEngines call looks in the same place.
    state.FlatpakSearchPath = {bin};
    folder.AddEngine("chosen.cfg", EngineText("Chosen", "flatpak = \"org.example.Chosen\";\n"));
    folder.AddEngine("found.cfg", EngineText("Found", "flatpak = \"org.example.Found\";\n"));
    ASSERT_FALSE(LoadEngines(state, folder.dir.file("engines")));
    FindEngines(state, {});
    // Stops the test before the two elements are referred to. The positions also rely on
    // chosen.cfg being loaded before found.cfg.
    ASSERT_EQ(state.EngineCount(), 2);
    // Both references are used again after LoadSettings and FindEngines, so those calls must
    // update the engines in place: replacing the vector's elements would leave the references
    // dangling.
    EngineInfo& chosen = state.Engines[0];
    const EngineInfo& found = state.Engines[1];
    EXPECT_EQ(found.Path, bin);
    EXPECT_TRUE(found.FoundAsFlatpak);
    // As the setup dialog sets a folder.
    chosen.Path = bin;
    // Path is now the same for both engines, and this flag alone separates them: SaveSettings
    // stores the folder when it is false and leaves it out when it is true.
    chosen.FoundAsFlatpak = false;
    ASSERT_FALSE(SaveSettings(state));

    ASSERT_FALSE(LoadSettings(state));
    EXPECT_EQ(chosen.Path, bin);
    // Loading has to clear the old folder rather than keep it. A leftover Path would make the next
    // search skip this engine.
    EXPECT_EQ(found.Path, "");
    FindEngines(state, {});
    EXPECT_EQ(found.Path, bin);

    // Both uninstalled.
    fs::remove(bin + "/org.example.Chosen");
    fs::remove(bin + "/org.example.Found");
    // found.Path still holds the folder at this point, although the program is gone. Saving leaves
    // it out, loading clears it and the search finds nothing, so the engine ends up as not found.
    ASSERT_FALSE(SaveSettings(state));
    ASSERT_FALSE(LoadSettings(state));
    FindEngines(state, {});
    EXPECT_EQ(found.Path, "");
    EXPECT_EQ(chosen.Path, bin);
    // The two questions differ: the engine still counts as a Flatpak by its settings, while the
    // launcher check looks for the file, which has been removed.
    EXPECT_TRUE(IsFlatpakEngine(chosen));
    EXPECT_FALSE(HasFlatpakLauncher(chosen));
}

// Titles are looked up by file name without regard to letter case, so FREEDOOM2.WAD matches the
// lower-case key. An empty title counts as none and the file name is used. The separator is taken
// out of the title only: my|game.wad becomes "mygame.wad" while its path stays whole.
TEST(Discovery, FoundGamesAreTitledFromTheAutoDetectionFile) {
    TempDir dir;
    WadBuilder("IWAD").Write(dir.file("FREEDOOM2.WAD"));
    WadBuilder("IWAD").Write(dir.file("my|game.wad"));
    WadBuilder("IWAD").Write(dir.file("unknown.wad"));
    WadBuilder("IWAD").Write(dir.file("listed.wad"));

    ProgramState state;
    ASSERT_FALSE(state.AutoDetect.InputConfiguration("freedoom2.wad = \"Freedoom: Phase 2\";\n"
                                                     "unknown.wad = \"\";\n"));
    // Already listed under a title of the user's own, which must be kept, with no second entry
    // added for the same file.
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
