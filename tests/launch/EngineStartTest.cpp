// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the chosen engine against the scripted desktop: the arguments of
// `flatpak run`, and what happens when flatpak itself is missing. (There is
// no Flatpak runtime here; a Flatpak engine really started through a fake
// `flatpak` is in tests/ui/RecordTest.cpp.)

#include "launch/EngineStart.h"

#include "FakeDesktop.h"
#include "TempDir.h"
#include "config/Discovery.h"
#include "launch/CommandPlan.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kb::test {
namespace {

using Strings = std::vector<std::string>;

TEST(EngineStart, FlatpakRunIsGivenEachFolderOnceAndTheEngineArgumentsUnchanged) {
    struct Case {
        const char* name;
        EngineFiles files;
        Strings expected;
    };
    const Case cases[] = {
        {"read folders in order, each once",
         {{"/games/doom2.wad", "/mods/a.wad", "/games/b.deh", "/mods/c.wad"}, {}},
         {"run", "--filesystem=/games:ro", "--filesystem=/mods:ro", "org.example.Port", "-x",
          "two words"}},
        {"a folder also written is writable only",
         {{"/games/doom2.wad", "/demos/old.lmp"}, {"/demos/new"}},
         {"run", "--filesystem=/games:ro", "--filesystem=/demos:rw", "org.example.Port", "-x",
          "two words"}},
        {"no relative paths, not the root",
         {{"doom2.wad", "/doom2.wad", "", "/a b/x.wad"}, {}},
         {"run", "--filesystem=/a b:ro", "org.example.Port", "-x", "two words"}},
    };
    for (const Case& c : cases) {
        const FlatpakRun run =
            FlatpakRunArguments("org.example.Port", c.files, {"-x", "two words"});
        EXPECT_EQ(run.Reason, "") << c.name;
        EXPECT_EQ(run.Arguments, c.expected) << c.name;
    }
}

// Flatpak reads a folder's name up to the first ":" that no "\" escapes,
// and the mode after it: an unescaped name could share another folder, or
// the same one writable. (tests/launch/FlatpakOverrideTest.cpp hands these
// to the real flatpak.)
TEST(EngineStart, FolderNamesAreEscapedAsFlatpakReadsThem) {
    struct Case {
        const char* folder;
        const char* option;
    };
    const Case cases[] = {
        {"/T/games/:", R"(--filesystem=/T/games/\::ro)"},
        {"/T/mods:x", R"(--filesystem=/T/mods\:x:ro)"},
        {R"(/T/back\)", R"(--filesystem=/T/back\\:ro)"},
        {R"(/T/\:ro:rw\\)", R"(--filesystem=/T/\\\:ro\:rw\\\\:ro)"},
        {"/T/plain name;=,", "--filesystem=/T/plain name;=,:ro"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlatpakFilesystemOption(c.folder, false), c.option) << c.folder;
    }
    EXPECT_EQ(FlatpakFilesystemOption("/T/a:b", true), R"(--filesystem=/T/a\:b:rw)");
    EXPECT_EQ(FlatpakRunArguments("org.example.Port", {{"/T/games/:/doom2.wad"}, {}}, {}).Arguments,
              (Strings{"run", R"(--filesystem=/T/games/\::ro)", "org.example.Port"}));
}

// Where the engine finds each file inside the sandbox: the same path in a
// folder it is given, the host's /usr and /etc below /run/host, and no path
// at all in the folders Flatpak keeps for itself.
TEST(EngineStart, FilesInTheSystemsFoldersAreReachedThroughRunHostOrRefused) {
    struct Case {
        const char* file;
        Strings grants;     // the options before the id
        const char* inside; // the argument the engine gets for the file
    };
    const Case cases[] = {
        {"/usr/share/games/doom/freedoom2.wad",
         {"--filesystem=host-os:ro"},
         "/run/host/usr/share/games/doom/freedoom2.wad"},
        {"/usr/local/share/doom/doom2.wad",
         {"--filesystem=host-os:ro"},
         "/run/host/usr/local/share/doom/doom2.wad"},
        {"/etc/doom/game.wad", {"--filesystem=host-etc:ro"}, "/run/host/etc/doom/game.wad"},
        // Names that only begin like the system's are folders as any other.
        {"/usrdata/a.wad", {"--filesystem=/usrdata:ro"}, "/usrdata/a.wad"},
        {"/library/a.wad", {"--filesystem=/library:ro"}, "/library/a.wad"},
        {"/run/user/1000/a.wad", {"--filesystem=/run/user/1000:ro"}, "/run/user/1000/a.wad"},
        // Taken out of the path: flatpak refuses "..".
        {"/T/cwd/../mods/./a.wad", {"--filesystem=/T/mods:ro"}, "/T/mods/a.wad"},
        {"/T/../usr/share/doom/a.wad",
         {"--filesystem=host-os:ro"},
         "/run/host/usr/share/doom/a.wad"},
    };
    for (const Case& c : cases) {
        const FlatpakRun run =
            FlatpakRunArguments("org.example.Port", {{c.file}, {}}, {"-iwad", c.file, "-x"});
        EXPECT_EQ(run.Reason, "") << c.file;
        Strings expected{"run"};
        expected.insert(expected.end(), c.grants.begin(), c.grants.end());
        expected.insert(expected.end(), {"org.example.Port", "-iwad", c.inside, "-x"});
        EXPECT_EQ(run.Arguments, expected) << c.file;
    }

    // host-os once for every file under /usr; a path the user typed in a
    // folder given is found there too, any other is left as it is.
    const FlatpakRun both = FlatpakRunArguments(
        "org.example.Port", {{"/usr/share/doom/a.wad", "/usr/b/c.wad", "/home/me/d.wad"}, {}},
        {"/usr/share/doom/x.cfg", "/usr/other/y.cfg", "/home/me/e.wad", "/home/e.wad", "usr/z"});
    EXPECT_EQ(both.Arguments,
              (Strings{"run", "--filesystem=host-os:ro", "--filesystem=/home/me:ro",
                       "org.example.Port", "/run/host/usr/share/doom/x.cfg", "/usr/other/y.cfg",
                       "/home/me/e.wad", "/home/e.wad", "usr/z"}));

    for (const char* reserved : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/app",
                                 "/dev", "/proc", "/run/host", "/run/flatpak"}) {
        const std::string file = std::string(reserved) + "/doom/x.wad";
        const FlatpakRun run = FlatpakRunArguments("org.example.Port", {{file}, {}}, {});
        EXPECT_EQ(run.Reason, "The Flatpak engine cannot be given " + file + ": Flatpak keeps " +
                                  reserved +
                                  " for itself. Move the file into another folder to "
                                  "use it.");
        EXPECT_TRUE(run.Arguments.empty()) << file;
    }
    // A recording can go nowhere under /usr or /etc.
    EXPECT_EQ(FlatpakRunArguments("org.example.Port", {{}, {"/usr/games/temp.lmp"}}, {}).Reason,
              "The Flatpak engine cannot write /usr/games/temp.lmp: Flatpak shares /usr with it "
              "only to read.");
}

TEST(EngineStart, AFlatpakEngineWithoutFlatpakIsNotStartedAndSaysWhy) {
    TempDir dir;
    LaunchRecords state;
    state.EngineSearchPath = {dir.str()};
    EngineInfo engine;
    engine.Executable = "port";
    engine.Flatpak = "org.example.Port";
    engine.Path = dir.file("data/flatpak/exports/bin");
    std::filesystem::create_directories(engine.Path);
    WriteExecutable(engine.Path + "/org.example.Port", "#!/bin/sh\n");
    FakeDesktop desktop;
    const StartResult start = StartEngine(desktop, state, engine, "-iwad x", {}, true);
    EXPECT_FALSE(start.Started);
    EXPECT_EQ(start.Reason, "The program flatpak was not found in " + dir.str() +
                                ". Its folder can be set in the setup dialog.");
    EXPECT_TRUE(desktop.calls.empty());

    // With flatpak there, the engine starts and a recording is waited for.
    WriteExecutable(dir.file("flatpak"), "#!/bin/sh\n");
    desktop.AnswerStart(7);
    desktop.AnswerWait();
    EXPECT_TRUE(StartEngine(desktop, state, engine, "-iwad x", {}, true).Started);
    EXPECT_EQ(desktop.calls, (Strings{"StartProcess", "WaitForProcess"}));
    ASSERT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(desktop.starts[0].program, dir.file("flatpak"));
    EXPECT_EQ(desktop.starts[0].arguments, (Strings{"run", "org.example.Port", "-iwad", "x"}));
}

// Nothing starts for a Flatpak that is gone or a file the sandbox cannot
// reach; the reason is what the window shows.
TEST(EngineStart, AnUninstalledFlatpakOrAFileOutOfItsReachStartsNothing) {
    TempDir dir;
    LaunchRecords state;
    state.EngineSearchPath = {dir.str()};
    WriteExecutable(dir.file("flatpak"), "#!/bin/sh\n");
    EngineInfo engine;
    engine.Executable = "port";
    engine.Flatpak = "org.example.Port";
    engine.Path = dir.file("data/flatpak/exports/bin");
    std::filesystem::create_directories(engine.Path);
    const std::string launcher = engine.Path + "/org.example.Port";
    WriteExecutable(launcher, "#!/bin/sh\n");

    FakeDesktop desktop;
    const StartResult refused = StartEngine(desktop, state, engine, "-iwad /lib/doom/x.wad",
                                            {{"/lib/doom/x.wad"}, {}}, false);
    EXPECT_FALSE(refused.Started);
    EXPECT_TRUE(refused.Reason.starts_with("The Flatpak engine cannot be given /lib/doom/x.wad"))
        << refused.Reason;

    // Uninstalling takes the launcher and leaves the folder; a dangling
    // link is no launcher either.
    std::filesystem::remove(launcher);
    std::filesystem::create_symlink(dir.file("gone"), launcher);
    const StartResult gone = StartEngine(desktop, state, engine, "-iwad x", {}, false);
    EXPECT_FALSE(gone.Started);
    EXPECT_EQ(gone.Reason, NotFoundReason(engine, state.EngineSearchPath));
    EXPECT_TRUE(gone.Reason.starts_with("The program port was not found in " + dir.str() +
                                        " or among the installed Flatpak programs"))
        << gone.Reason;
    EXPECT_TRUE(desktop.calls.empty());
}

// The command shown and copied is the one started: for a program of its own
// and through flatpak; an engine found nowhere gives Run's message.
TEST(EngineStart, TheCommandPlanIsWhatRunStarts) {
    TempDir dir;
    LaunchRecords state;
    state.EngineSearchPath = {dir.str()};
    WriteExecutable(dir.file("flatpak"), "#!/bin/sh\n");
    WriteExecutable(dir.file("port"), "#!/bin/sh\n");
    state.IWads.push_back({"Doom II", "/games/doom2.wad"});
    state.PWads.Add("/mods/a b.wad");
    EngineInfo own;
    own.RealName = "Own";
    own.Executable = "port";
    own.Path = dir.str();
    EngineInfo sandboxed = own;
    sandboxed.RealName = "Sandboxed";
    sandboxed.Flatpak = "org.example.Port";
    EngineInfo missing = own;
    missing.RealName = "Missing";
    missing.Path.clear();
    state.Engines = {own, sandboxed, missing};

    Selection choice;
    choice.IWad = 0;
    choice.Skill = 2;
    choice.MapName = "MAP01";
    for (std::int16_t engine = 0; engine < 2; ++engine) {
        SCOPED_TRACE(engine);
        choice.Engine = engine;
        const CommandPlan command = PlanCommand(state, choice, CommandKind::Run);
        ASSERT_EQ(command.Reason, "");
        FakeDesktop desktop;
        desktop.AnswerStart(1);
        ASSERT_TRUE(StartEngine(desktop, state, state.Engines[engine],
                                RunCommandLine(state.Engines, state.IWads, state.PWads, choice),
                                RunFiles(state, choice), false)
                        .Started);
        EXPECT_EQ(command.Plan, (StartPlan{desktop.starts[0].program, desktop.starts[0].arguments,
                                           desktop.starts[0].workingDirectory}));
    }
    choice.Engine = 2;
    EXPECT_TRUE(
        PlanCommand(state, choice, CommandKind::Launch)
            .Reason.starts_with(std::string(kLaunchFailedMessage) + "\r\nThe program port"));
}

} // namespace
} // namespace kb::test
