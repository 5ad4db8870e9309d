// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the chosen engine against the scripted desktop: the arguments of
// `flatpak run`, and what happens when flatpak itself is missing. (There is
// no Flatpak runtime here; a Flatpak engine really started through a fake
// `flatpak` is in tests/ui/RecordTest.cpp.)

#include "launch/EngineStart.h"

#include "FakeDesktop.h"
#include "TempDir.h"
#include "launch/CommandPlan.h"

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
         {{"doom2.wad", "/doom2.wad", "", "/a b:c/x.wad"}, {}},
         {"run", "--filesystem=/a b:c:ro", "org.example.Port", "-x", "two words"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlatpakRunArguments("org.example.Port", c.files, {"-x", "two words"}), c.expected)
            << c.name;
    }
}

TEST(EngineStart, AFlatpakEngineWithoutFlatpakIsNotStartedAndSaysWhy) {
    TempDir dir;
    LaunchRecords state;
    state.EngineSearchPath = {dir.str()};
    EngineInfo engine;
    engine.Executable = "port";
    engine.Flatpak = "org.example.Port";
    engine.Path = "/var/lib/flatpak/exports/bin";
    FakeDesktop desktop;
    const ProgramStart start = StartEngine(desktop, state, engine, "-iwad x", {}, true);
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
        ASSERT_EQ(command.Message, "");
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
            .Message.starts_with(std::string(kLaunchFailedMessage) + "\r\nThe program port"));
}

} // namespace
} // namespace kb::test
