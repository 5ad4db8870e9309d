// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/CommandLine.h"

#include "launch/Demo.h"
#include "launch/RunProgram.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kb {
namespace {

// What a command line reads of the program's state.
struct Lists {
    // Selection holds indexes into Engines and IWads, so a test that changes these lists must keep
    // its indexes in step.
    std::vector<EngineInfo> Engines;
    std::vector<NameValue> IWads;
    clsStringArray PWads;
};

// The worked example: options 0 to 2 defined, 0 and 2 on; two additional
// files, one with a space; skill index 2, map07, no monsters and respawn.
Lists WorkedState() {
    Lists state;
    EngineInfo engine;
    engine.RealName = "Engine";
    engine.Executable = "engine";
    engine.Path = "/games/engine";
    // The second text of each pair is what reaches the command line. "-NoJoy" is in mixed case on
    // purpose, as the expected lines show it as "-nojoy".
    engine.Parameters = {
        {"No music", "-nomusic"}, {"No sound", "-nosfx"}, {"No joystick", "-NoJoy"}};
    // Option 1 stays off, so "-nosfx" must not appear in an expected line.
    engine.Options[0] = true;
    engine.Options[2] = true;
    state.Engines.push_back(engine);
    state.IWads.push_back({"Game", "/games/data/game.wad"});
    state.PWads.Add("/games/mods/my maps.wad");
    state.PWads.Add("/games/mods/music.wad");
    return state;
}

// Needs the state because the demo file's path is derived from the engine's folder. A test that
// changes that folder afterwards has to derive it again.
Selection WorkedSelection(const Lists& state) {
    Selection choice;
    choice.Engine = 0;
    choice.IWad = 0;
    // The index counts from 0 and the switch from 1, so 2 becomes "-skill 3".
    choice.Skill = 2;
    choice.MapName = "map07";
    choice.NoMonsters = true;
    choice.RespawnMonsters = true;
    choice.Parameters = "-width 640";
    choice.DemoFileName = EngineFolderDemoFile(state.Engines[0]);
    // Both demo files are set while RecordDemo and PlayDemo are off: a file name alone must add
    // nothing to the line.
    choice.PlayDemoFile = "/demos/run 1.lmp";
    return choice;
}

// The second selection: no option on, no files, E2M4, no switch, no free parameters.
void MakeSecondSelection(Lists& state, Selection& choice) {
    // Turns the options off but leaves them defined, so the options part of the line becomes
    // empty.
    state.Engines[0].Options = {};
    state.PWads.Clear();
    // An episode and map name in place of "map07": it gives "-warp 2 4", the switch with two
    // numbers.
    choice.MapName = "E2M4";
    choice.NoMonsters = choice.RespawnMonsters = false;
    choice.Parameters.clear();
}

struct LineCase {
    const char* name;
    // Runs on a fresh worked example before the line is built. Empty means that the example is
    // used as it is.
    std::function<void(Lists&, Selection&)> change;
    std::string expected;
};

// Shaped like the change of a LineCase, so that the table can name it directly. The demo file is
// already set by WorkedSelection.
void Record(Lists&, Selection& c) {
    c.RecordDemo = true;
}
void Playback(Lists&, Selection& c) {
    c.PlayDemo = true;
}

// The space at the end belongs to the file group. With the space that "-iwad" brings along, two
// spaces follow the last file.
const std::string kFiles = R"(-file "/games/mods/my maps.wad" "/games/mods/music.wad" )";

TEST(RunCommandLine, MatchesExpectedTextExactly) {
    // The spaces are part of what is checked. After the map come a space, the demo switch, a space
    // and the free parameters, and the spaces stay when a part is empty. So "-warp 7" without a
    // demo is followed by two spaces, and a line without either part ends in two.
    const std::vector<LineCase> cases = {
        {"worked example, run",
         {},
         "-nomusic -nojoy " + kFiles +
             R"( -iwad "/games/data/game.wad" -skill 3 -nomonsters -respawn -warp 7  -width 640)"},
        {"worked example, record", Record,
         "-nomusic -nojoy " + kFiles +
             R"( -iwad "/games/data/game.wad" -skill 3 -nomonsters -respawn -warp 7 -record "/games/engine/temp" -width 640)"},
        {"worked example, playback", Playback,
         "-nomusic -nojoy " + kFiles +
             R"( -iwad "/games/data/game.wad" -skill 3 -nomonsters -respawn -warp 7 -playdemo "/demos/run 1.lmp" -width 640)"},
        {"second selection", MakeSecondSelection,
         R"( -iwad "/games/data/game.wad" -skill 3 -warp 2 4  )"},
        {"options but no files", [](Lists& s, Selection&) { s.PWads.Clear(); },
         R"(-nomusic -nojoy -iwad "/games/data/game.wad" -skill 3 -nomonsters -respawn -warp 7  -width 640)"},
        {"files but no options", [](Lists& s, Selection&) { s.Engines[0].Options = {}; },
         " " + kFiles +
             R"( -iwad "/games/data/game.wad" -skill 3 -nomonsters -respawn -warp 7  -width 640)"},
        {"every switch", [](Lists&, Selection& c) { c.FastMonsters = true; },
         "-nomusic -nojoy " + kFiles +
             R"( -iwad "/games/data/game.wad" -skill 3 -nomonsters -fast -respawn -warp 7  -width 640)"},
        {"fast monsters alone",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             c.FastMonsters = true;
         },
         R"( -iwad "/games/data/game.wad" -skill 3 -fast -warp 2 4  )"},
        {"skill 0",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             // The lowest index: 0 gives "-skill 1", so it must not be taken for "no skill".
             c.Skill = 0;
         },
         R"( -iwad "/games/data/game.wad" -skill 1 -warp 2 4  )"},
        {"skill 4",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             // The highest index of the five skills gives "-skill 5".
             c.Skill = 4;
         },
         R"( -iwad "/games/data/game.wad" -skill 5 -warp 2 4  )"},
        {"map by name, empty map",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             // "+map " keeps its own space, and the two separators after it make three at the end.
             c.MapName.clear();
         },
         R"( -iwad "/games/data/game.wad" -skill 3 +map   )"},
        {"record without free parameters ends in quote and space",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             // The demo switch now stands between the two separators, so just one space is left at
             // the end.
             c.RecordDemo = true;
         },
         R"( -iwad "/games/data/game.wad" -skill 3 -warp 2 4 -record "/games/engine/temp" )"},
        {"playback without free parameters ends in quote and space",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             c.PlayDemo = true;
         },
         R"( -iwad "/games/data/game.wad" -skill 3 -warp 2 4 -playdemo "/demos/run 1.lmp" )"},
        {"record: a dot in a folder name stays",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             s.Engines[0].Path = "/games/Old.Engine";
             // The worked selection was derived from the old folder, so the demo file has to be
             // worked out again after the path has changed.
             c.DemoFileName = EngineFolderDemoFile(s.Engines[0]);
             c.RecordDemo = true;
         },
         R"( -iwad "/games/data/game.wad" -skill 3 -warp 2 4 -record "/games/Old.Engine/temp" )"},
        {"game WAD path with a space is quoted; free parameters as typed",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             s.IWads[0].Value = "/games/my data/Game.WAD";
             // Free parameters are neither trimmed nor lower-cased. Their two leading spaces join
             // the two separators, which makes four before "-Width".
             c.Parameters = "  -Width 640 ";
         },
         R"( -iwad "/games/my data/Game.WAD" -skill 3 -warp 2 4    -Width 640 )"},
        {"a map name with a space is quoted",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             // Unquoted, this name would reach the engine as two arguments, the second of them a
             // switch.
             c.MapName = "0 -TURBO";
         },
         R"( -iwad "/games/data/game.wad" -skill 3 +map "0 -TURBO"  )"},
        {"a quote inside a path is tripled, so it cannot end the quoted part",
         [](Lists& s, Selection& c) {
             MakeSecondSelection(s, c);
             // If the quotes were copied as they are, the first would end the quoted part and
             // "-exec" would become an argument of its own.
             s.PWads.Add(R"(/mods/a" -exec "x.wad)");
         },
         R"( -file "/mods/a""" -exec """x.wad"  -iwad "/games/data/game.wad" -skill 3 -warp 2 4  )"},
    };
    for (const LineCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Built anew for each case, so that no change carries over into the next one.
        Lists state = WorkedState();
        Selection choice = WorkedSelection(state);
        // Calling an empty std::function throws, and the cases without a change have one.
        if (test.change) {
            test.change(state, choice);
        }
        EXPECT_EQ(RunCommandLine(state.Engines, state.IWads, state.PWads, choice), test.expected);
    }
}

TEST(RunCommandLine, FileSwitchesGroupFilesOfTheirTypesAfterTheFileGroup) {
    // Two extensions share "-deh", so their files must end up in one group and not in two.
    const std::vector<NameValue> dehSwitches{{"deh", "-deh"}, {"bex", "-deh"}, {"lmp", "-x"}};
    struct Case {
        const char* name;
        std::vector<NameValue> switches;
        std::vector<std::string> files;
        std::string expected; // up to "-iwad"
    };
    // In the second case the files come as one.DEH, a.wad, two.bex, b.wad. The WADs still go
    // first, after "-file", then both patches after a single "-deh", and each group keeps the
    // order of the list.
    const std::vector<Case> cases = {
        {"no switches: every file after -file",
         {},
         {"/m/a.wad", "/m/p.deh"},
         R"( -file "/m/a.wad" "/m/p.deh"  -iwad)"},
        {"patches after -deh, in their order, any case",
         dehSwitches,
         {"/m/one.DEH", "/m/a.wad", "/m/two.bex", "/m/b.wad"},
         R"( -file "/m/a.wad" "/m/b.wad" -deh "/m/one.DEH" "/m/two.bex"  -iwad)"},
        {"only patches: no -file", dehSwitches, {"/m/p.deh"}, R"( -deh "/m/p.deh"  -iwad)"},
        {"groups in the order of their first file",
         dehSwitches,
         {"/m/d.lmp", "/m/p.deh"},
         R"( -x "/m/d.lmp" -deh "/m/p.deh"  -iwad)"},
        {"a dot in a folder is no extension",
         dehSwitches,
         {"/m/x.deh/patch"},
         R"( -file "/m/x.deh/patch"  -iwad)"},
        {"a switch given as -file joins the file group",
         {{"pk3", "-file"}},
         {"/m/a.pk3", "/m/b.wad"},
         R"( -file "/m/a.pk3" "/m/b.wad"  -iwad)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Lists state = WorkedState();
        // Without options the line starts directly with the space before the first file group.
        state.Engines[0].Options = {};
        state.Engines[0].FileSwitches = test.switches;
        state.PWads.Clear();
        for (const std::string& file : test.files) {
            state.PWads.Add(file);
        }
        Selection choice = WorkedSelection(state);
        const std::string line = RunCommandLine(state.Engines, state.IWads, state.PWads, choice);
        // Cuts the line right behind "-iwad", which is 5 characters long, so the cases need not
        // repeat the rest.
        EXPECT_EQ(line.substr(0, line.find("-iwad") + 5), test.expected);
        // Each file is still one argument.
        const std::vector<std::string> arguments = SplitArguments(line);
        for (const std::string& file : test.files) {
            // Exactly one match shows that a file is neither lost, nor split, nor listed in two
            // groups.
            EXPECT_EQ(std::count(arguments.begin(), arguments.end(), file), 1) << file;
        }
    }
}

TEST(LaunchCommandLine, MatchesExpectedTextExactly) {
    // The launch line takes no additional files and leaves the game WAD's path bare unless it
    // needs quotes. With no options on, it begins with the space before "-iwad".
    const std::vector<LineCase> cases = {
        {"worked example", {}, "-nomusic -nojoy -iwad /games/data/game.wad"},
        {"second selection", MakeSecondSelection, " -iwad /games/data/game.wad"},
        {"ignores skill and run mode",
         [](Lists&, Selection& c) {
             // An index that would be refused for a run must not matter here, as the skill is not
             // part of this line.
             c.Skill = -1;
             c.RecordDemo = true;
         },
         "-nomusic -nojoy -iwad /games/data/game.wad"},
        // Bare, the engine would receive two arguments.
        {"game WAD path with a space is quoted after all",
         [](Lists& s, Selection&) { s.IWads[0].Value = "/games/my data/game.wad"; },
         R"(-nomusic -nojoy -iwad "/games/my data/game.wad")"},
    };
    for (const LineCase& test : cases) {
        SCOPED_TRACE(test.name);
        Lists state = WorkedState();
        Selection choice = WorkedSelection(state);
        if (test.change) {
            test.change(state, choice);
        }
        EXPECT_EQ(LaunchCommandLine(state.Engines, state.IWads, choice), test.expected);
    }
}

// What the engine finally receives, once the start has split the text.
TEST(CommandLines, ReachTheEngineAsTheseArguments) {
    using Args = std::vector<std::string>;
    const Args worked = {"-nomusic",
                         "-nojoy",
                         "-file",
                         "/games/mods/my maps.wad",
                         "/games/mods/music.wad",
                         "-iwad",
                         "/games/data/game.wad",
                         "-skill",
                         "3",
                         "-nomonsters",
                         "-respawn",
                         "-warp",
                         "7"};
    // Copies the common arguments and adds the tail, so that each check below spells out only what
    // differs.
    auto with = [&](Args tail) {
        Args all = worked;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    Lists state = WorkedState();
    Selection choice = WorkedSelection(state);
    // The doubled spaces of the text disappear in the split, and the path with a space arrives
    // whole and without its quotes.
    EXPECT_EQ(SplitArguments(RunCommandLine(state.Engines, state.IWads, state.PWads, choice)),
              with({"-width", "640"}));
    choice.RecordDemo = true;
    EXPECT_EQ(SplitArguments(RunCommandLine(state.Engines, state.IWads, state.PWads, choice)),
              with({"-record", "/games/engine/temp", "-width", "640"}));
    // Switched off before playback is switched on, so that just one demo mode is set at a time.
    choice.RecordDemo = false;
    choice.PlayDemo = true;
    EXPECT_EQ(SplitArguments(RunCommandLine(state.Engines, state.IWads, state.PWads, choice)),
              with({"-playdemo", "/demos/run 1.lmp", "-width", "640"}));
    // PlayDemo is still on here, and the launch line must not show it.
    EXPECT_EQ(SplitArguments(LaunchCommandLine(state.Engines, state.IWads, choice)),
              (Args{"-nomusic", "-nojoy", "-iwad", "/games/data/game.wad"}));

    // Paths with spaces and quotes stay whole, in both lines.
    state.IWads[0].Value = R"(/games/my "best" data/game.wad)";
    state.PWads.Clear();
    state.PWads.Add(R"(/mods/a" -exec "x.wad)");
    choice.PlayDemo = false;
    choice.Parameters.clear();
    // A full round trip: each quote in a path is written as three and read back as one, so the
    // engine gets the exact path.
    EXPECT_EQ(SplitArguments(RunCommandLine(state.Engines, state.IWads, state.PWads, choice)),
              (Args{"-nomusic", "-nojoy", "-file", R"(/mods/a" -exec "x.wad)", "-iwad",
                    R"(/games/my "best" data/game.wad)", "-skill", "3", "-nomonsters", "-respawn",
                    "-warp", "7"}));
    EXPECT_EQ(SplitArguments(LaunchCommandLine(state.Engines, state.IWads, choice)),
              (Args{"-nomusic", "-nojoy", "-iwad", R"(/games/my "best" data/game.wad)"}));

    // So do map names, from a WAD or typed.
    for (const std::string name : {"0 -TURBO", R"(A" -FAST ")", "X\t-NOMONSTERS"}) {
        SCOPED_TRACE(name);
        // The names are in capitals already, since "+map" writes its name in upper case and the
        // result is compared with the name itself.
        choice.MapName = name;
        const Args arguments =
            SplitArguments(RunCommandLine(state.Engines, state.IWads, state.PWads, choice));
        // Stops before the step back by two from the end, which would be undefined on a shorter
        // list.
        ASSERT_GE(arguments.size(), 2u);
        // Demo, free parameters and preset places are all empty here, so the map switch and its
        // name are the last two arguments.
        EXPECT_EQ(Args(arguments.end() - 2, arguments.end()), (Args{"+map", name}));
    }
}

TEST(EngineProgram, IsTheEngineFolderAndExecutable) {
    const Lists state = WorkedState();
    EXPECT_EQ(EngineProgram(state.Engines, 0), "/games/engine/engine");
    // The list has a single engine, so index 1 is the first one outside it and gives an empty
    // program.
    EXPECT_EQ(EngineProgram(state.Engines, 1), "");
}

TEST(EngineParameters, ListsSwitchedOnOptionsInLowerCase) {
    EngineInfo engine;
    // Two more options than the sixteen flags set in the last case, so that the case can show
    // "-opt16" and "-opt17" staying out.
    for (int i = 0; i < 18; ++i) {
        engine.Parameters.push_back({"", "-Opt" + std::to_string(i)});
    }
    struct Case {
        const char* name;
        std::vector<int> on;
        // How many options the engine defines, which may be fewer than the highest flag switched
        // on.
        std::size_t defined;
        std::string expected;
    };
    // The flags are set in the order 9, 1, 15, yet the text follows the index. With 3 options
    // defined, flag 5 has nothing to name and leaves no extra space either.
    const std::vector<Case> cases = {
        {"none on", {}, 18, ""},
        {"index order, single spaces", {9, 1, 15}, 18, "-opt1 -opt9 -opt15"},
        {"a flag for an undefined option adds nothing", {0, 5}, 3, "-opt0"},
        {"only one undefined flag on", {5}, 3, ""},
        {"options beyond sixteen never count",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         18,
         "-opt0 -opt1 -opt2 -opt3 -opt4 -opt5 -opt6 -opt7 -opt8 -opt9 -opt10 -opt11 -opt12 "
         "-opt13 -opt14 -opt15"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EngineInfo e = engine;
        // Shortens the list but not the flags, so a flag can point past the last defined option.
        e.Parameters.resize(test.defined);
        for (int i : test.on) {
            e.Options[static_cast<std::size_t>(i)] = true;
        }
        EXPECT_EQ(EngineParameters(e), test.expected);
    }
}

TEST(EngineParameters, TrimsOuterSpacesOfTheWholeText) {
    EngineInfo engine;
    engine.Parameters = {{"", " -A "}, {"", "-B  "}};
    engine.Options[0] = engine.Options[1] = true;
    // Joined with one space, the parts make " -a  -b  ". Only the outer spaces go, so the two
    // between the switches remain.
    EXPECT_EQ(EngineParameters(engine), "-a  -b");
}

TEST(MapParameter, FollowsTheShapeOfTheName) {
    // "MAP" and two more characters, or the four-character form "ExMy", give "-warp"; other
    // lengths give "+map". Only the shape is checked, not the digits: the number is read as far as
    // it goes, so "Map1x" gives 1, "map 7" gives 7 and "MAPAB" gives 0.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"MAP01", "-warp 1"},
        {"map15", "-warp 15"},
        {"E1M8", "-warp 1 8"},
        {"e4m1", "-warp 4 1"},
        {"START", "+map START"},
        {"E1M10", "+map E1M10"},
        {"MAP100", "+map MAP100"},
        {"MAP1", "+map MAP1"},
        {"MAPAB", "-warp 0"},
        {"", "+map "},
        {"MAP00", "-warp 0"},
        {"map 7", "-warp 7"},
        {"Map1x", "-warp 1"},
        {"ExMy", "-warp 0 0"},
        {"start", "+map START"},
        // Names from a WAD or typed: white space or a quote makes them one
        // quoted argument.
        {"0 -turbo", R"(+map "0 -TURBO")"},
        {"e1m1 ", R"(+map "E1M1 ")"},
        {"A\tB", "+map \"A\tB\""},
        {R"(A"B)", R"(+map "A"""B")"},
        {R"(x" -a)", R"(+map "X""" -A")"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(MapParameter(name), expected) << "map name \"" << name << "\"";
    }
}

TEST(ValidateSelection, ReportsTheFirstMissingItem) {
    const std::string noEngine = "Please select an engine to launch the game with.";
    const std::string noGame = "Please select a game WAD to launch the game with.\r\nIf there are "
                               "no game WADs available in the list, please specify them in the "
                               "Setup dialog.";
    const std::string noSkill = "Please select a skill to launch the game with.";
    struct Case {
        const char* name;
        std::int16_t engine, iwad, skill;
        bool checkSkill;
        std::optional<std::string> expected;
    };
    // The checks run in the order engine, game WAD, skill, and the first failure decides the
    // message. An index past the end of its list counts as not selected, just as a negative one
    // does.
    const std::vector<Case> cases = {
        {"complete", 0, 0, 2, true, std::nullopt},
        {"nothing selected: engine first", -1, -1, -1, true, noEngine},
        {"engine beyond the list", 7, 0, 2, true, noEngine},
        {"engine below -1", -5, 0, 2, true, noEngine},
        {"game WAD before skill", 0, -1, -1, true, noGame},
        {"game WAD beyond the list", 0, 1, 2, true, noGame},
        {"no skill", 0, 0, -1, true, noSkill},
        {"skill beyond the box", 0, 0, 5, true, noSkill},
        {"skill not checked for Launch", 0, 0, -1, false, std::nullopt},
        {"game WAD still checked for Launch", 0, -1, -1, false, noGame},
    };
    // Shared by all cases because none changes it. With one engine and one game WAD, 0 is the only
    // valid index for both.
    const Lists state = WorkedState();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Selection choice;
        choice.Engine = test.engine;
        choice.IWad = test.iwad;
        choice.Skill = test.skill;
        EXPECT_EQ(ValidateSelection(state.Engines, state.IWads, choice, test.checkSkill),
                  test.expected);
    }
}

// A hand-edited settings file can name an engine or game WAD that is not
// there; nothing may read beyond the lists.
TEST(CommandLines, IndexesOutsideTheListsReadNothing) {
    Lists state = WorkedState();
    Selection choice = WorkedSelection(state);
    // Both lists have one entry, so 7 and 3 lie well outside them.
    choice.Engine = 7;
    choice.IWad = 3;
    EXPECT_EQ(EngineParameters(state.Engines, choice.Engine), "");
    EXPECT_EQ(EngineProgram(state.Engines, -2), "");
    // The options and the path are both empty, which leaves just the fixed text between them.
    EXPECT_EQ(LaunchCommandLine(state.Engines, state.IWads, choice), " -iwad ");
    // The run line always quotes the game WAD, so an empty path shows as a pair of quotes instead
    // of nothing.
    EXPECT_NE(RunCommandLine(state.Engines, state.IWads, state.PWads, choice).find(R"(-iwad "" )"),
              std::string::npos);
}

// The engine of a preset's own saves: every save key, loading by slot.
void SaveKeys(Lists& s, Selection&) {
    // Sets only the engine's half, the switches. Without the places of PresetPlaces they must not
    // change the line.
    s.Engines[0].SaveFolderSwitch = "-savedir";
    s.Engines[0].LoadGameSwitch = "-loadgame";
    s.Engines[0].SaveFilePattern = "doomsav*.dsg";
    s.Engines[0].ConfigSwitch = "-config";
}
// Sets only the selection's half, the paths. Without the engine's switches they must not change
// the line.
void PresetPlaces(Lists&, Selection& c) {
    c.SaveFolder = "/home/p/presets/7";
    c.LoadSaveFile = "/home/p/presets/7/doomsav3.dsg";
    c.EngineConfigFile = "/home/p/presets/7/engine.cfg";
}
void Both(Lists& s, Selection& c) {
    SaveKeys(s, c);
    PresetPlaces(s, c);
}

// Ends with the separator after the map. With nothing in between, the cases add " -width 640",
// which gives the two spaces of the plain run line.
const std::string kRunHead =
    "-nomusic -nojoy " + kFiles +
    R"( -iwad "/games/data/game.wad" -skill 3 -nomonsters -respawn -warp 7 )";
// The 3 comes from matching "doomsav3.dsg" against "doomsav*.dsg". There is no space at either
// end, so the text fits both the run line and the launch line.
const std::string kPlaces =
    R"(-savedir "/home/p/presets/7" -loadgame 3 -config "/home/p/presets/7/engine.cfg")";

// A preset's places go after the map and the demo switch, before the free
// parameters; each needs both the engine's key and the selection's place.
TEST(RunCommandLine, PresetPlacesFollowTheMapWhereTheEngineNamesTheirSwitches) {
    const std::vector<LineCase> cases = {
        {"keys without places: as today", SaveKeys, kRunHead + " -width 640"},
        {"places without keys: as today", PresetPlaces, kRunHead + " -width 640"},
        {"keys and places", Both, kRunHead + kPlaces + " -width 640"},
        {"no free parameters",
         [](Lists& s, Selection& c) {
             Both(s, c);
             // The separator before the free parameters stays even when there are none, so the
             // line ends in a space.
             c.Parameters.clear();
         },
         kRunHead + kPlaces + " "},
        {"after the demo switch",
         [](Lists& s, Selection& c) {
             Both(s, c);
             // The demo switch goes between the map and the places, so a single space parts it
             // from "-savedir".
             c.RecordDemo = true;
         },
         kRunHead + R"(-record "/games/engine/temp" )" + kPlaces + " -width 640"},
        {"only the folder",
         [](Lists& s, Selection& c) {
             Both(s, c);
             // Each place stands for itself: without a save and a configuration file only the
             // folder switch is left.
             c.LoadSaveFile.clear();
             c.EngineConfigFile.clear();
         },
         kRunHead + R"(-savedir "/home/p/presets/7" -width 640)"},
        {"the engine names only its folder switch",
         [](Lists& s, Selection& c) {
             Both(s, c);
             // The same result from the other side: the places are set, but the engine has no
             // switches for two of them.
             s.Engines[0].LoadGameSwitch.clear();
             s.Engines[0].ConfigSwitch.clear();
         },
         kRunHead + R"(-savedir "/home/p/presets/7" -width 640)"},
        {"a save whose name gives no slot is not loaded",
         [](Lists& s, Selection& c) {
             Both(s, c);
             // "X" is no number, so "-loadgame" is dropped together with its value, while the
             // folder and the configuration stay.
             c.LoadSaveFile = "/home/p/presets/7/doomsavX.dsg";
         },
         kRunHead +
             R"(-savedir "/home/p/presets/7" -config "/home/p/presets/7/engine.cfg" -width 640)"},
        {"by file: the name relative to the save folder, quoted",
         [](Lists& s, Selection& c) {
             Both(s, c);
             // The engine now takes a file name instead of a slot, so "0001" is not turned into a
             // number and the name needs quotes for its space.
             s.Engines[0].LoadGameByFile = true;
             s.Engines[0].SaveFilePattern = "*.zds";
             c.LoadSaveFile = "/home/p/presets/7/save 0001.zds";
         },
         kRunHead +
             R"(-savedir "/home/p/presets/7" -loadgame "save 0001.zds" -config "/home/p/presets/7/engine.cfg" -width 640)"},
        {"a folder with a quote stays one argument",
         [](Lists& s, Selection& c) {
             SaveKeys(s, c);
             // Only the folder is set, so the other two switches stay out although the engine
             // names them.
             c.SaveFolder = R"(/p/a" -exec "b)";
         },
         kRunHead + R"(-savedir "/p/a""" -exec """b" -width 640)"},
    };
    for (const LineCase& test : cases) {
        SCOPED_TRACE(test.name);
        Lists state = WorkedState();
        Selection choice = WorkedSelection(state);
        // Called without a check, as each case in this table has a change.
        test.change(state, choice);
        EXPECT_EQ(RunCommandLine(state.Engines, state.IWads, state.PWads, choice), test.expected);
    }
    // Launch: after the game WAD, and nothing without the keys.
    Lists state = WorkedState();
    Selection choice = WorkedSelection(state);
    // Places alone first. The same state gets its switches further down, so the second check sees
    // both halves.
    PresetPlaces(state, choice);
    EXPECT_EQ(LaunchCommandLine(state.Engines, state.IWads, choice),
              "-nomusic -nojoy -iwad /games/data/game.wad");
    SaveKeys(state, choice);
    EXPECT_EQ(LaunchCommandLine(state.Engines, state.IWads, choice),
              "-nomusic -nojoy -iwad /games/data/game.wad " + kPlaces);
    // Splitting the text shows that the quotes around the places do not reach the engine.
    EXPECT_EQ(SplitArguments(LaunchCommandLine(state.Engines, state.IWads, choice)),
              (std::vector<std::string>{"-nomusic", "-nojoy", "-iwad", "/games/data/game.wad",
                                        "-savedir", "/home/p/presets/7", "-loadgame", "3",
                                        "-config", "/home/p/presets/7/engine.cfg"}));
}

TEST(SaveSlot, IsTheNumberTheStarStandsFor) {
    struct Case {
        const char* pattern;
        const char* name;
        std::optional<int> slot;
    };
    // The star must stand for one to four digits, and the rest of the name must match exactly,
    // capitals included. Leading zeros do not count, so "0007" is slot 7. A semicolon parts
    // alternative patterns, and a wildcard after the first star is allowed, as in "save*.*". For
    // "*.zds" the star stands for "save0001", which is not a number.
    const Case cases[] = {
        {"doomsav*.dsg", "doomsav3.dsg", 3},
        {"doomsav*.dsg", "doomsav0.dsg", 0},
        {"doomsav*.dsg", "doomsav12.dsg", 12},
        {"doomsav*.dsg", "doomsav0007.dsg", 7},
        {"doomsav*.dsg", "doomsav12345.dsg", std::nullopt}, // five digits
        {"doomsav*.dsg", "doomsav.dsg", std::nullopt},
        {"doomsav*.dsg", "doomsav3a.dsg", std::nullopt},
        {"doomsav*.dsg", "doomsav3.dsg.bak", std::nullopt},
        {"doomsav*.dsg", "DOOMSAV3.DSG", std::nullopt},
        {"doomsav*.dsg", "woofsav3.dsg", std::nullopt},
        {"woofsav*.dsg;doomsav*.dsg", "doomsav5.dsg", 5},
        {"dsda-doom-savegame*.dsg", "dsda-doom-savegame2.dsg", 2},
        {"save*.*", "save4.dsg", 4},
        {"*.zds", "save0001.zds", std::nullopt},
        {"sav?*.dsg", "save1.dsg", std::nullopt}, // a wildcard before the star
        {"doomsav.dsg", "doomsav.dsg", std::nullopt},
        {"", "doomsav3.dsg", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveSlot(c.pattern, c.name), c.slot) << c.pattern << " " << c.name;
    }
}

TEST(CanLoadSaves, NeedsTheFolderAndLoadSwitchesAndThePattern) {
    EngineInfo engine;
    // A new engine names no switches and no pattern, so it cannot load.
    EXPECT_FALSE(CanLoadSaves(engine));
    engine.SaveFolderSwitch = "-savedir";
    engine.SaveFilePattern = "doomsav*.dsg";
    EXPECT_FALSE(CanLoadSaves(engine)); // dsda-doom's case: it saves, but cannot load at start
    engine.LoadGameSwitch = "-loadgame";
    EXPECT_TRUE(CanLoadSaves(engine));
    // Taking the folder switch away again shows that the load switch and the pattern are not
    // enough without it.
    engine.SaveFolderSwitch.clear();
    EXPECT_FALSE(CanLoadSaves(engine));
}

TEST(RemoveExtension, CutsOnlyTheFileNamesExtension) {
    // The last dot of the file name decides, so "first.run.txt" loses just ".txt". A dot in a
    // folder is left alone, and a dot at the very end is removed although nothing follows it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/games/engine/temp.lmp", "/games/engine/temp"},
        {"/games/Old.Engine/temp.lmp", "/games/Old.Engine/temp"},
        {"/games/old.engine/temp", "/games/old.engine/temp"},
        {"/demos/first.run.txt", "/demos/first.run"},
        {"/demos/first", "/demos/first"},
        {"first.", "first"},
        {"demo.lmp", "demo"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RemoveExtension(text), expected) << "text \"" << text << "\"";
    }
}

} // namespace
} // namespace kb
