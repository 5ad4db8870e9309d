// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigFixtures.h"
#include "config/modConfig.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

// Checks how engine files are picked from a folder, read into records or refused, and how an
// engine's option switches are turned into text and back. Nearly all tests build a temporary
// program folder of their own, write small engine files into it and run LoadEngines or
// LoadEngineFile on its state, so cases cannot disturb one another through names already taken.
// The two loaders report in opposite senses: LoadEngines gives back a problem that is empty on
// success, while LoadEngineFile gives true when an engine was added. The helper here reduces the
// loaded list to its names in list order, so one comparison shows both which engines were taken
// and in what sequence.
std::vector<std::string> RealNames(const ProgramState& State) {
    std::vector<std::string> names;
    for (const EngineInfo& engine : State.Engines) {
        names.push_back(engine.RealName);
    }
    return names;
}

// The real names tell which file each engine came from. Upper case sorts before lower case in byte
// order, so A.CFG comes ahead of a.cfg, then b.cfg, then link.cfg, whatever order they were added
// in. The extension itself counts in either case.
TEST(LoadEngines, TakesEngineFilesInByteOrderOfTheirNames) {
    ProgramFolder folder;
    folder.AddEngine("b.cfg", EngineText("Bravo"));
    folder.AddEngine("a.cfg", EngineText("alpha"));
    folder.AddEngine("A.CFG", EngineText("Upper"));
    folder.AddEngine(".hidden.cfg", EngineText("Hidden"));
    folder.AddEngine("notes.txt", EngineText("Text"));
    folder.AddEngine("old.cfg.bak", EngineText("Backup"));
    // A folder may carry the right extension too; it must be passed over, not opened as an engine
    // file.
    fs::create_directory(folder.dir.file("engines/folder.cfg"));
    WriteFile(folder.dir.file("outside.txt"), EngineText("Linked"));
    // The link ends in .cfg and its target in .txt, so "Linked" in the result shows that the
    // entry's own name is tested, not the name of the file it leads to.
    fs::create_symlink(folder.dir.file("outside.txt"), folder.dir.file("engines/link.cfg"));
    // The target is never created. A link that leads nowhere has to be skipped without failing the
    // whole load.
    fs::create_symlink(folder.dir.file("missing.txt"), folder.dir.file("engines/dangling.cfg"));

    // False means no problem came back. The assertion stops the test here, since the list would
    // say little after a failed load.
    ASSERT_FALSE(LoadEngines(folder.state, EnginesFolder(folder.state)));
    EXPECT_EQ(RealNames(folder.state),
              (std::vector<std::string>{"Upper", "alpha", "Bravo", "Linked"}));
}

// Four ways to end up with no candidate file at all. They differ on disk, but the caller must see
// the same kind, the same message and an empty list.
TEST(LoadEngines, NoEngineFileIsFatal) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert to it.
        void (*prepare)(const TempDir&);
    };
    const Case cases[] = {
        {"missing folder",
         [](const TempDir& dir) {
             // fs::remove takes away a folder only while it is empty, so this case must not add an
             // engine first.
             fs::remove(dir.file("engines"));
         }},
        {"empty folder",
         [](const TempDir&) {
         }},
        {"only other entries",
         [](const TempDir& dir) {
             // These three entries each miss by one rule: the wrong extension, a leading dot, and
             // a folder instead of a file.
             WriteFile(dir.file("engines/readme.txt"), EngineText("Text"));
             WriteFile(dir.file("engines/.x.cfg"), EngineText("Hidden"));
             fs::create_directory(dir.file("engines/sub.cfg"));
         }},
        {"path through a file",
         [](const TempDir& dir) {
             // With a regular file under the folder's name, listing it fails for another reason
             // than a missing folder does, yet the outcome has to be the same.
             fs::remove(dir.file("engines"));
             WriteFile(dir.file("engines"), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        // The disk must be in its final shape before the load, as LoadEngines looks at the folder
        // only when called.
        c.prepare(folder.dir);
        const ConfigResult problem = LoadEngines(folder.state, EnginesFolder(folder.state));
        // The lines below reach into the problem, which is valid only when there is one.
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, ConfigProblem::Kind::NoEngineFiles);
        EXPECT_EQ(problem->message, kNoEnginesMessage);
        EXPECT_TRUE(problem->fatal());
        EXPECT_TRUE(folder.state.Engines.empty());
    }
}

// The counterpart of the fatal case: candidates with the right extension exist, so no problem is
// reported even though neither yields an engine. One has a foreign type, the other is empty and so
// has no type.
TEST(LoadEngines, FilesOfAnotherTypeOnlyLeaveTheListEmpty) {
    ProgramFolder folder;
    folder.AddEngine("a.cfg", "type = \"Something else\";\nrealname = \"A\";\n");
    folder.AddEngine("b.cfg", "");
    EXPECT_FALSE(LoadEngines(folder.state, EnginesFolder(folder.state)));
    EXPECT_TRUE(folder.state.Engines.empty());
}

TEST(LoadEngineFile, ReadsEveryFieldInFileOrder) {
    ProgramFolder folder;
    // The keys are written without a dash, as p0 to p19. The loader adds it, so p0 = "Caption 0"
    // is expected back as the pair "Caption 0" and "-p0".
    std::string parameters = "parameters\n{\n";
    for (int i = 0; i < 20; ++i) {
        parameters += "\tp" + std::to_string(i) + " = \"Caption " + std::to_string(i) + "\";\n";
    }
    parameters += "}\n";
    folder.AddEngine("e.cfg",
                     "type = \"Kestrelbay engine file\";\nexecutable = \"my-engine\";\n"
                     "realname = \"My Engine\";\ndemoext = \"lmp\";\n" +
                         parameters +
                         "filetypes\n{\n\twad = \"WAD files\";\n\tdeh = \"Patches\";\n}\n");

    ASSERT_TRUE(LoadEngineFile(folder.state, folder.dir.file("engines/e.cfg")));
    ASSERT_EQ(folder.state.EngineCount(), 1);
    const EngineInfo& engine = folder.state.Engines[0];
    EXPECT_EQ(engine.RealName, "My Engine");
    EXPECT_EQ(engine.Executable, "my-engine");
    EXPECT_EQ(engine.DemoExt, "lmp");
    // The caption comes first and the key second, as for parameters, but the extension gets no
    // dash: wad = "WAD files" becomes "WAD files" and "wad".
    EXPECT_EQ(engine.FileTypes, (std::vector<NameValue>{{"WAD files", "wad"}, {"Patches", "deh"}}));
    // All twenty are kept; only the first sixteen can be switched on.
    ASSERT_EQ(engine.Parameters.size(), 20u);
    EXPECT_EQ(engine.Parameters[0], (NameValue{"Caption 0", "-p0"}));
    EXPECT_EQ(engine.Parameters[19], (NameValue{"Caption 19", "-p19"}));
    // Path and options are the user's own choices and come from the settings file, so reading an
    // engine file leaves them at their defaults.
    EXPECT_TRUE(engine.Path.empty());
    EXPECT_EQ(engine.Options, EngineOptions{});
}

TEST(LoadEngineFile, ListsThatAreMissingOrNoNodeCountAsEmpty) {
    // In turn: both keys absent, values of the wrong type, a key with no value beside a text, and
    // real but empty nodes. None of them makes the file unusable.
    const char* const bodies[] = {
        "",
        "parameters = \"-nomusic\";\nfiletypes = 3;\n",
        "parameters;\nfiletypes = \"wad\";\n",
        "parameters\n{\n}\nfiletypes\n{\n}\n",
    };
    for (const char* body : bodies) {
        // The body serves as the label of the case, so the first one shows up in a failure as an
        // empty trace.
        SCOPED_TRACE(body);
        ProgramFolder folder;
        folder.AddEngine("e.cfg", EngineText("Engine", body));
        ASSERT_TRUE(LoadEngineFile(folder.state, folder.dir.file("engines/e.cfg")));
        EXPECT_TRUE(folder.state.Engines[0].Parameters.empty());
        EXPECT_TRUE(folder.state.Engines[0].FileTypes.empty());
    }
}

// Of the eight entries two survive, and a refused one neither fails the file nor disturbs its
// neighbours. The pair is turned round compared with file types: the extension comes first, then
// the switch. DEH becomes deh, and two extensions may share one switch.
TEST(LoadEngineFile, FileSwitchesKeepSingleSwitchWordsWithLowerCaseExtensions) {
    ProgramFolder folder;
    // The text is unescaped twice, by C++ and by the settings parser. The kvx value stands in the
    // file as -x\"y and is read as -x"y, which is how the quote gets into the switch.
    folder.AddEngine("e.cfg", EngineText("Engine", "fileswitches\n{\n"
                                                   "\tDEH = \"-deh\";\n"
                                                   "\tbex = \"-deh\";\n"
                                                   "\tpk3 = \"\";\n"        // no switch
                                                   "\tzip = \"file\";\n"    // no "-"
                                                   "\tlmp = \"-a -b\";\n"   // two words
                                                   "\tkvx = \"-x\\\"y\";\n" // a quote
                                                   "\tmus = 7;\n"           // a number
                                                   "\tsub\n\t{\n\t}\n"      // a node
                                                   "}\n"));
    ASSERT_TRUE(LoadEngineFile(folder.state, folder.dir.file("engines/e.cfg")));
    EXPECT_EQ(folder.state.Engines[0].FileSwitches,
              (std::vector<NameValue>{{"deh", "-deh"}, {"bex", "-deh"}}));
}

// The id is handed to `flatpak run` and names a launcher file: anything
// that is no application id leaves the engine without one.
TEST(LoadEngineFile, TheFlatpakKeyTakesOnlyAnApplicationId) {
    struct Case {
        const char* value;
        const char* kept;
    };
    // The accepted ids have three or more parts separated by dots: org.example, with two, is
    // refused, while com.example.Sub.Port, with four, is kept. An empty part at the start, middle
    // or end spoils the id, as does a leading dash, a slash, a space, a line end or a letter
    // outside ASCII.
    const Case cases[] = {
        {"org.zdoom.GZDoom", "org.zdoom.GZDoom"},
        {"io.github.a_b-c.Port2", "io.github.a_b-c.Port2"},
        {"com.example.Sub.Port", "com.example.Sub.Port"},
        {"--filesystem=host", ""},
        {"-org.example.Port", ""},
        {"org.example", ""},
        {"org..Port", ""},
        {".org.example.Port", ""},
        {"org.example.Port.", ""},
        {"org.example/Port", ""},
        {"org.example.Port x", ""},
        {"org.example.Port\\nx", ""},
        {"org.example.P\xc3\xb6rt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The engine has the same name in each case, so a shared state would refuse the second
        // file as already loaded.
        ProgramFolder folder;
        folder.AddEngine("e.cfg",
                         EngineText("Engine", "flatpak = \"" + std::string(c.value) + "\";\n"));
        // A refused id costs the engine only this one field; the file is still taken.
        ASSERT_TRUE(LoadEngineFile(folder.state, folder.dir.file("engines/e.cfg")));
        EXPECT_EQ(folder.state.Engines[0].Flatpak, c.kept);
    }
}

// The save keys: each value is kept only when usable, like a file switch;
// a bad one counts as not given, and the rest of the file still loads.
TEST(LoadEngineFile, SaveKeysKeepUsableValuesAndIgnoreTheRest) {
    struct Case {
        const char* name;
        const char* body;
        EngineInfo expected; // only the save fields are compared
    };
    // Builds the expected record from the five save fields, in the order folder switch, load
    // switch, by file, pattern, config switch. Four of the five are texts, so swapped arguments
    // would still compile.
    auto info = [](const char* folder, const char* load, bool byFile, const char* pattern,
                   const char* config) {
        EngineInfo engine;
        engine.SaveFolderSwitch = folder;
        engine.LoadGameSwitch = load;
        engine.LoadGameByFile = byFile;
        engine.SaveFilePattern = pattern;
        engine.ConfigSwitch = config;
        return engine;
    };
    const Case cases[] = {
        {"none", "", info("", "", false, "", "")},
        {"all, by slot",
         "savedir = \"-savedir\";\nloadgame = \"-loadgame\";\nloadgameby = \"slot\";\n"
         "savefiles = \"doomsav*.dsg\";\nconfig = \"-config\";\n",
         info("-savedir", "-loadgame", false, "doomsav*.dsg", "-config")},
        {"by file, in any case", "loadgame = \"-loadgame\";\nloadgameby = \"FILE\";\n",
         info("", "-loadgame", true, "", "")},
        {"an unknown way to load counts as a slot",
         "loadgame = \"-loadgame\";\nloadgameby = \"name\";\n",
         info("", "-loadgame", false, "", "")},
        {"several patterns", "savefiles = \"a*.dsg;b*.dsg\";\n",
         info("", "", false, "a*.dsg;b*.dsg", "")},
        {"switches without a dash, with a space, a quote, empty, a number",
         "savedir = \"save\";\nloadgame = \"-load game\";\nconfig = \"-c\\\"x\";\n"
         "savefiles = 7;\n",
         info("", "", false, "7", "")},
        {"a lone dash, an empty switch", "savedir = \"-\";\nconfig = \"\";\n",
         info("", "", false, "", "")},
        {"a pattern with a folder, or only separators",
         "savefiles = \"../*.dsg\";\nsavedir = \"-save\";\n", info("-save", "", false, "", "")},
        {"only separators", "savefiles = \" ; \";\n", info("", "", false, "", "")},
        {"a node instead of a text", "savedir\n{\n}\nloadgame = \"-loadgame\";\n",
         info("", "-loadgame", false, "", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        folder.AddEngine("e.cfg", EngineText("Engine", c.body));
        ASSERT_TRUE(LoadEngineFile(folder.state, folder.dir.file("engines/e.cfg")));
        const EngineInfo& engine = folder.state.Engines[0];
        // Compared one by one, because the expected record has no name or other data and would
        // never equal the loaded engine as a whole.
        EXPECT_EQ(engine.SaveFolderSwitch, c.expected.SaveFolderSwitch);
        EXPECT_EQ(engine.LoadGameSwitch, c.expected.LoadGameSwitch);
        EXPECT_EQ(engine.LoadGameByFile, c.expected.LoadGameByFile);
        EXPECT_EQ(engine.SaveFilePattern, c.expected.SaveFilePattern);
        EXPECT_EQ(engine.ConfigSwitch, c.expected.ConfigSwitch);
    }
}

TEST(LoadEngineFile, SkipsFilesItCannotUse) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first four fail on the type, which must be a text and match in letter case. Next come
    // files that cannot be parsed, then names that clash or hold characters a settings key cannot
    // carry. "Taken\001Name" clashes because a space is stored as the code-1 character in an
    // engine key, so both names would share one entry.
    const Case cases[] = {
        {"another type", "type = \"Other engine file\";\nrealname = \"A\";\n"},
        {"type in other case", "type = \"kestrelbay engine file\";\nrealname = \"A\";\n"},
        {"type as a number", "type = 1;\nrealname = \"A\";\n"},
        {"no type", "realname = \"A\";\n"},
        {"duplicate key", EngineText("A", "demoext = \"dem\";\n")},
        {"duplicate key in a list",
         EngineText("A", "filetypes\n{\nwad = \"a\";\nwad = \"b\";\n}\n")},
        {"nested too deep", EngineText("A", std::string(1000, '{'))},
        {"name already loaded", EngineText("Taken Name")},
        {"same settings key", EngineText("Taken\\001Name")},
        {"name with ;", EngineText("a;b")},
        {"name with =", EngineText("a=b")},
        {"name with /", EngineText("a/b")},
        {"name with {", EngineText("a{b")},
        {"name with }", EngineText("a}b")},
        {"name with a line end", EngineText("a\\nb")},
        {"name with a tab", EngineText("a\\tb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        folder.AddEngine("taken.cfg", EngineText("Taken Name"));
        // This engine has to be in the list before the second file is read; the two clashing cases
        // have nothing to collide with otherwise.
        ASSERT_TRUE(LoadEngineFile(folder.state, folder.dir.file("engines/taken.cfg")));
        folder.AddEngine("e.cfg", c.text);
        EXPECT_FALSE(LoadEngineFile(folder.state, folder.dir.file("engines/e.cfg")));
        // A skipped file leaves the list exactly as it was, with no half-filled record at its end.
        EXPECT_EQ(RealNames(folder.state), std::vector<std::string>{"Taken Name"});
    }
}

// Reading a path that does not exist must fail quietly and leave the folder as it was, rather than
// open the file in a way that makes it.
TEST(LoadEngineFile, NeverCreatesAMissingFile) {
    ProgramFolder folder;
    EXPECT_FALSE(LoadEngineFile(folder.state, folder.dir.file("engines/none.cfg")));
    EXPECT_FALSE(fs::exists(folder.dir.file("engines/none.cfg")));
}

TEST(EngineOptions, TextHoldsOneDigitPerOption) {
    struct Case {
        const char* text;
        std::vector<int> preset; // switched on before decoding
        std::vector<int> on;     // switched on afterwards
    };
    // The position of a character is the number of the option, and only a "1" switches it on. In
    // "1x1 1" the x and the space do nothing but still take up positions 1 and 3, so options 0, 2
    // and 4 end up on.
    const Case cases[] = {
        {"", {}, {}},
        {"1", {}, {0}},
        {"0110", {}, {1, 2}},
        {"1x1 1", {}, {0, 2, 4}},
        {"0000", {0, 3}, {0, 3}}, // a "0" never clears
        {"11111111111111110000", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"0000000000000000111", {}, {}}, // past the sixteenth: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EngineOptions options{};
        for (int j : c.preset) {
            options[static_cast<std::size_t>(j)] = true;
        }
        // Decoding adds to what is already set, so a caller who wants exactly the options in the
        // text must start from a cleared array.
        DecodeOptions(c.text, options);
        EngineOptions expected{};
        for (int j : c.on) {
            expected[static_cast<std::size_t>(j)] = true;
        }
        EXPECT_EQ(options, expected);
    }

    EngineOptions options{};
    options[0] = options[2] = options[15] = true;
    // Encoding writes a digit for each of the sixteen options, trailing zeros included: 0, 2 and
    // 15 give a "1" in the first, third and last place.
    EXPECT_EQ(EncodeOptions(options), "1010000000000001");
    EXPECT_EQ(EncodeOptions(EngineOptions{}), std::string(16, '0'));
}

} // namespace
} // namespace kb::test
