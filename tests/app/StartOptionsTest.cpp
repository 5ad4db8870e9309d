// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own options: how the arguments are read, and what start-up
// does with a preset named there (--preset, --run, --continue).

#include "FakeDesktop.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "app/ProgramOptions.h"
#include "app/modMain.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "presets/PresetStore.h"
#include "ui/PresetsPart.h"
#include "ui/frmMain.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kb {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

TEST(ProgramOptions, TheOwnOptionsAreTakenOutAndEverythingElseIsAFile) {
    // One command line and all that must be read from it. The error is only expected to be there
    // or not; its wording is left open.
    struct Case {
        Strings arguments;
        std::string preset;
        bool run, resume, help;
        Strings files;
        bool error;
    };
    // An unknown option such as "-b" counts as a file, and after "--" so do the program's own
    // options. An error doesn't clear what was read: --run with --continue sets both flags and the
    // error, while a --preset without a name, or with an empty one after the equals sign, leaves
    // the name empty.
    const Case cases[] = {
        {{}, "", false, false, false, {}, false},
        {{"a.wad", "-b", "c d.deh"}, "", false, false, false, {"a.wad", "-b", "c d.deh"}, false},
        {{"--preset", "My game", "--run"}, "My game", true, false, false, {}, false},
        {{"--preset=Sunlust", "--continue", "x.wad"},
         "Sunlust",
         false,
         true,
         false,
         {"x.wad"},
         false},
        {{"--", "--run", "--preset"}, "", false, false, false, {"--run", "--preset"}, false},
        {{"-h"}, "", false, false, true, {}, false},
        {{"x", "--help"}, "", false, false, true, {"x"}, false},
        {{"--preset"}, "", false, false, false, {}, true},
        {{"--preset="}, "", false, false, false, {}, true},
        {{"--run", "--continue"}, "", true, true, false, {}, true},
    };
    for (const Case& c : cases) {
        const ProgramOptions options = ReadProgramOptions(c.arguments);
        // The arguments as text, so that a failure names the command line it belongs to.
        const std::string name = testing::PrintToString(c.arguments);
        EXPECT_EQ(options.Preset, c.preset) << name;
        EXPECT_EQ(options.Run, c.run) << name;
        EXPECT_EQ(options.Continue, c.resume) << name;
        EXPECT_EQ(options.Help, c.help) << name;
        EXPECT_EQ(options.Files, c.files) << name;
        EXPECT_EQ(!options.Error.empty(), c.error) << name;
    }
    const std::string help = HelpText("kestrelbay");
    for (const char* option : {"--preset NAME", "--run", "--continue", "--help", "FILE"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// A program folder as an earlier run left it: an engine that can be started, a game, and a
// settings file with one preset that isn't chosen. The tests start a new program on it with a
// state of their own, so what they find there came through the file.
class PresetStart : public testing::Test {
protected:
    PresetStart() {
        state.ProgramFolder = folder.str();
        fs::create_directories(folder.path() / "engines");
        test::WriteFile(folder.file("engines/tester.cfg"),
                        "type = \"Kestrelbay engine file\";\r\nexecutable = \"engine\";\r\n"
                        "realname = \"Tester\";\r\n");
        const std::string bin = folder.file("bin");
        fs::create_directories(bin);
        test::WriteExecutable(bin + "/engine", "#!/bin/sh\n");
        // Write gives back the path of the file, which the preset and the tests use as the game.
        game = test::WadBuilder("IWAD").Map("MAP01").Write(folder.file("doom2.wad"));

        // The settings of an earlier run that made a preset, and chose none.
        ProgramState earlier;
        earlier.ProgramFolder = folder.str();
        CreateDefaultSettings(earlier);
        EngineInfo engine;
        // The same name as in the engine file; the preset refers to the engine by it as well.
        engine.RealName = "Tester";
        engine.Path = bin;
        earlier.Engines = {engine};
        earlier.IWads = {{"Doom II", game}};
        PresetList list;
        Preset mine;
        // The id, not the name, becomes the preset's folder below "presets"; the name is what
        // --preset is given.
        mine.Id = "mine1";
        mine.Name = "Mine";
        mine.Choices.Engine = "Tester";
        mine.Choices.Game = game;
        mine.Choices.Skill = 3;
        mine.Choices.Parameters = "-mine";
        list.Presets = {mine};
        // The presets go into the configuration first, because SaveSettings then writes that
        // configuration to the disk. Its result tests false when all went well.
        StorePresets(earlier.Config, list);
        EXPECT_FALSE(SaveSettings(earlier));
    }

    test::TempDir folder;
    std::string game;
    ProgramState state;
    test::FakeDesktop desktop;
};

TEST_F(PresetStart, AnUnknownNameEndsBeforeAnyWindowWithAMessageOnStandardError) {
    const std::string before = test::ReadFile(folder.file("kestrelbay.cfg"));
    modMain program(state, desktop, [] {});
    // Name, run and continue, in this order. They are set before Main, which acts on them.
    program.SetStart({"Nobody's", true, false});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(program.Main());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kestrelbay: there is no preset named \"Nobody's\".\n");
    EXPECT_EQ(program.MainWindow(), nullptr);
    // Not even a message box was asked for: someone who starts the program from a terminal or a
    // script gets the answer there.
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(test::ReadFile(folder.file("kestrelbay.cfg")), before);
}

TEST_F(PresetStart, ThePresetNamedIsChosenAndRunOrContinueStartsItsGame) {
    // Each round sets exactly one of the two flags, since both together are an error.
    for (const bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "--continue" : "--run");
        ProgramState fresh;
        fresh.ProgramFolder = folder.str();
        // A desktop for each round, so that the single start counted below belongs to this one.
        test::FakeDesktop starts;
        modMain program(fresh, starts, [] {});
        program.SetStart({"Mine", !resume, resume});
        // Set before Main, because the game is started within it: the check for one start follows
        // without any events processed.
        starts.AnswerStart(5);
        ASSERT_TRUE(program.Main());
        const Preset* chosen = program.MainWindow()->Presets().Chosen();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->Name, "Mine");
        ASSERT_EQ(starts.starts.size(), 1u);
        const Strings& arguments = starts.starts[0].arguments;
        // Only the preset holds "-mine", so finding it shows that the preset's choices reached the
        // command line.
        EXPECT_NE(std::find(arguments.begin(), arguments.end(), "-mine"), arguments.end());
        EXPECT_NE(std::find(arguments.begin(), arguments.end(), game), arguments.end());
        // Its folder is there for the engine's saves.
        EXPECT_TRUE(fs::is_directory(folder.file("presets/mine1")));
        program.ShutDown();
    }
}

TEST_F(PresetStart, WithoutOptionsTheRememberedChoiceStandsAndNothingStarts) {
    modMain program(state, desktop, [] {});
    ASSERT_TRUE(program.Main());
    // The earlier run saved a preset but chose none, so having one in the list must not select it.
    EXPECT_EQ(program.MainWindow()->Presets().Chosen(), nullptr);
    EXPECT_TRUE(desktop.starts.empty());
    program.ShutDown();
}

} // namespace
} // namespace kb
