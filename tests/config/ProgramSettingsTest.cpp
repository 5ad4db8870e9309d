// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigFixtures.h"
#include "config/modConfig.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

// Follows the settings from defaults through loading, editing and saving, and checks what is kept
// when a file cannot be read or written. LoadSettings turns the lists of the file into records in
// the state, StoreLists puts the records back into Config, and SaveSettings writes the result;
// WriteConfigFile writes Config alone. Engines must be loaded before the settings, because paths
// and options are attached to engines already in the list. The expected files are compared as
// whole texts, so order, blank lines and line ends count. As elsewhere, an empty ConfigResult
// means success.
TEST(ProgramSettings, FirstStartWritesTheDefaults) {
    ProgramFolder folder;
    EXPECT_EQ(folder.state.ConfigFile, folder.dir.str() + "/kestrelbay.cfg");
    ASSERT_FALSE(WriteConfigFile(folder.state));

    const std::string lastdir = "lastdir = \"" + folder.dir.str() + "\";";
    EXPECT_EQ(folder.Settings(), Crlf({
                                     "type = \"Kestrelbay Configuration file\";",
                                     "engine = -1;",
                                     "iwad = -1;",
                                     "skill = 2;",
                                     "map = -1;",
                                     "fastmonsters = 0;",
                                     "nomonsters = 0;",
                                     "respawnmonsters = 0;",
                                     "deathmatch = 0;",
                                     "parameters = \"\";",
                                     lastdir,
                                     "",
                                     "iwads",
                                     "{",
                                     "}",
                                     "",
                                     "",
                                     "engines",
                                     "{",
                                     "}",
                                     "",
                                     "",
                                     "pwads",
                                     "{",
                                     "}",
                                     "",
                                 }));
    // The windows compare list positions as 16-bit numbers.
    const auto engine = folder.state.Config.ReadSetting("engine");
    ASSERT_TRUE(engine);
    // Tests the stored type and not the value, since a -1 held in another type would look the same
    // in the file.
    EXPECT_TRUE(std::holds_alternative<std::int16_t>(*engine));
}

// A hand-edited file with gaps in its list keys, an engine that is gone, and
// a key the program does not know. "@" stands for the code-1 character that
// replaces a space in an engine key.
constexpr std::string_view kEditedSettings = R"(type = "Kestrelbay Configuration file";
engine = 1;
iwad = 0;
lastdir = "/games";
iwads
{
    7 = "Doom II|/games/doom2.wad";
    3 = "Odd|name|/games/odd.wad";
    9 = "/games/plain/tnt.wad";
    x = "bare.wad";
}
engines
{
    Engine@Two
    {
        path = "/opt/two";
        options = "1010";
    }
    Gone { path = "/opt/gone"; options = "1"; }
    alpha { path = "/opt/alpha"; options = "01"; }
}
pwads
{
    4 = "/mods/a.wad";
    2 = "/mods/b.deh";
}
extra = "kept";
)";

// Builds expected options from the positions that are on, so On({0, 2}) matches the text "1010".
// The indexes are not checked and must be below sixteen.
EngineOptions On(std::initializer_list<std::size_t> Indexes) {
    EngineOptions options{};
    for (std::size_t j : Indexes) {
        options[j] = true;
    }
    return options;
}

// The records expected from the edited text, checked after the first load and again after a save
// and reload. Games keep the order of the file, not of their keys 7, 3, 9, x. Title and path part
// at the first "|", so "Odd|name|/games/odd.wad" gives "Odd" and "name|/games/odd.wad". An entry
// without one takes its file name as title.
void ExpectEditedRecords(const ProgramState& State) {
    EXPECT_EQ(State.IWads, (std::vector<NameValue>{{"Doom II", "/games/doom2.wad"},
                                                   {"Odd", "name|/games/odd.wad"},
                                                   {"tnt.wad", "/games/plain/tnt.wad"},
                                                   {"bare.wad", "bare.wad"}}));
    // On failure this leaves only the helper; the calling test goes on.
    ASSERT_EQ(State.EngineCount(), 3);
    // Engines stand in the order of their engine files, not of the settings: alpha, Engine Two,
    // New One. "Gone" has no engine file and gets no record.
    EXPECT_EQ(State.Engines[0].Path, "/opt/alpha");
    EXPECT_EQ(State.Engines[0].Options, On({1}));
    EXPECT_EQ(State.Engines[1].Path, "/opt/two");
    EXPECT_EQ(State.Engines[1].Options, On({0, 2}));
    // New One is not mentioned in the settings, so it keeps an empty path and no options.
    EXPECT_EQ(State.Engines[2].Path, "");
    EXPECT_EQ(State.Engines[2].Options, On({}));
    // File order again: key 4 stands before key 2, and /mods/a.wad stays first.
    EXPECT_EQ(State.PWads.Items(), (std::vector<std::string>{"/mods/a.wad", "/mods/b.deh"}));
}

TEST(ProgramSettings, LoadAndSaveRoundTrip) {
    ProgramFolder folder;
    folder.AddEngine("a.cfg", EngineText("alpha"));
    folder.AddEngine("b.cfg", EngineText("Engine Two"));
    folder.AddEngine("c.cfg", EngineText("New One"));
    // Comes before LoadSettings, which has nothing to attach the stored paths and options to until
    // the engines are in the list.
    ASSERT_FALSE(LoadEngines(folder.state, EnginesFolder(folder.state)));
    std::string edited(kEditedSettings);
    // A raw string cannot spell the code-1 character as an escape, so it is put in here. Only the
    // first "@" is replaced, and the text has just one.
    edited.replace(edited.find('@'), 1, "\x01");
    folder.WriteSettings(edited);

    ASSERT_FALSE(LoadSettings(folder.state));
    ExpectEditedRecords(folder.state);
    // "engine" = 1 is the second engine file in listing order.
    const auto engine = folder.state.Config.ReadSetting("engine");
    ASSERT_TRUE(engine);
    // The number is a position in the loaded engine list, so it only means the right engine while
    // the files keep the same order.
    EXPECT_EQ(ValueInt16(*engine), 1);
    EXPECT_EQ(folder.state.Engines[1].RealName, "Engine Two");

    ASSERT_FALSE(SaveSettings(folder.state));
    // Saving rebuilds the three lists and leaves the rest alone. Keys are renumbered from 0, so 7,
    // 3, 9, x become 0 to 3, and a missing title is now written out. Options are filled up to
    // sixteen digits, "01" becoming "0100000000000000". Gone is dropped, New One is added, and the
    // unknown "extra" keeps its value and its place at the end.
    EXPECT_EQ(folder.Settings(), Crlf({
                                     "type = \"Kestrelbay Configuration file\";",
                                     "engine = 1;",
                                     "iwad = 0;",
                                     "lastdir = \"/games\";",
                                     "",
                                     "iwads",
                                     "{",
                                     "\t0 = \"Doom II|/games/doom2.wad\";",
                                     "\t1 = \"Odd|name|/games/odd.wad\";",
                                     "\t2 = \"tnt.wad|/games/plain/tnt.wad\";",
                                     "\t3 = \"bare.wad|bare.wad\";",
                                     "}",
                                     "",
                                     "",
                                     "engines",
                                     "{",
                                     "\t",
                                     "\talpha",
                                     "\t{",
                                     "\t\tpath = \"/opt/alpha\";",
                                     "\t\toptions = \"0100000000000000\";",
                                     "\t}",
                                     "\t",
                                     "\t",
                                     "\tEngine\x01Two",
                                     "\t{",
                                     "\t\tpath = \"/opt/two\";",
                                     "\t\toptions = \"1010000000000000\";",
                                     "\t}",
                                     "\t",
                                     "\t",
                                     "\tNew\x01One",
                                     "\t{",
                                     "\t\tpath = \"\";",
                                     "\t\toptions = \"0000000000000000\";",
                                     "\t}",
                                     "\t",
                                     "}",
                                     "",
                                     "",
                                     "pwads",
                                     "{",
                                     "\t0 = \"/mods/a.wad\";",
                                     "\t1 = \"/mods/b.deh\";",
                                     "}",
                                     "",
                                     "extra = \"kept\";",
                                 }));

    // The saved file gives the same records back, names with spaces included.
    ProgramState again;
    // Must be set before the defaults are created, as the path of the settings file is worked out
    // from it.
    again.ProgramFolder = folder.dir.str();
    CreateDefaultSettings(again);
    ASSERT_FALSE(LoadEngines(again, EnginesFolder(again)));
    ASSERT_FALSE(LoadSettings(again));
    // The rewritten file looks different from the edited one, with new keys and padded options,
    // yet has to yield the same records.
    ExpectEditedRecords(again);
}

// What another thread writes: the same bytes as SaveSettings, and nothing
// changed in the records or Config afterwards reaches it, nested nodes included.
TEST(ProgramSettings, ASnapshotWritesWhatSaveWritesAndKeepsItsMoment) {
    ProgramFolder folder;
    folder.AddEngine("a.cfg", EngineText("alpha"));
    ASSERT_FALSE(LoadEngines(folder.state, EnginesFolder(folder.state)));
    // "other" is a key the program does not know, with a node inside a node. It is there to show
    // that the snapshot copies such content at depth and does not share it.
    folder.WriteSettings("type = \"Kestrelbay Configuration file\";\r\nparameters = \"-a\";\r\n"
                         "other\r\n{\r\ndeep\r\n{\r\nkey = 1;\r\n}\r\n}\r\n"
                         "pwads\r\n{\r\n0 = \"/mods/a.wad\";\r\n}\r\n");
    ASSERT_FALSE(LoadSettings(folder.state));
    // Changed in the record only and not yet stored in Config, so the snapshot has to bring the
    // lists up to date itself to match what SaveSettings writes.
    folder.state.Engines[0].Path = "/opt/alpha";

    const clsConfiguration snapshot = SettingsSnapshot(folder.state);
    // Kept as text, so that later changes are measured against the bytes of this moment.
    const std::string taken = snapshot.OutputConfiguration();
    ASSERT_FALSE(SaveSettings(folder.state));
    EXPECT_EQ(taken, folder.Settings());
    EXPECT_TRUE(snapshot.MatchesFile(folder.state.ConfigFile));

    // The changes touch each kind of content: a single value, the patch list, an engine's path and
    // the unknown nested node.
    folder.state.Config.WriteSetting("parameters", std::string("-b"));
    folder.state.PWads.Add("/mods/b.wad");
    folder.state.Engines[0].Path = "/opt/moved";
    // Carries the changed records into Config. If the snapshot shared its list nodes with Config,
    // its own output would change at this step.
    StoreLists(folder.state);
    folder.state.Config.RemoveSetting("other");
    EXPECT_EQ(snapshot.OutputConfiguration(), taken);
    // A file that is not there counts as different; it is not an error.
    EXPECT_FALSE(snapshot.MatchesFile(folder.state.ConfigFile + ".missing"));
    ASSERT_FALSE(SaveSettings(folder.state));
    // The same snapshot matched before the second save. Now the file holds the newer settings, so
    // it no longer does.
    EXPECT_FALSE(snapshot.MatchesFile(folder.state.ConfigFile));
}

// The list of removed games is rebuilt in place like the others: a snapshot
// holds its own copy.
TEST(ProgramSettings, ASnapshotKeepsTheRemovedGamesOfItsMoment) {
    ProgramFolder folder;
    folder.WriteSettings("type = \"Kestrelbay Configuration file\";\r\n");
    ASSERT_FALSE(LoadSettings(folder.state));
    // Set after loading, so the list reaches the snapshot from the record and not from the file.
    folder.state.RemovedIWads = {"/games/a.wad"};

    const clsConfiguration snapshot = SettingsSnapshot(folder.state);
    const std::string taken = snapshot.OutputConfiguration();
    // Makes sure the list is in the snapshot at all. Without this the last comparison would also
    // pass if removed games were never written.
    ASSERT_NE(taken.find("/games/a.wad"), std::string::npos);
    // Another path and one entry more, so a shared node would show up both in content and in
    // length.
    folder.state.RemovedIWads = {"/games/b.wad", "/games/c.wad"};
    StoreLists(folder.state);
    EXPECT_EQ(snapshot.OutputConfiguration(), taken);
}

TEST(ProgramSettings, ListsThatAreMissingOrNoNodeCountAsEmpty) {
    struct Case {
        const char* body;
        // The order is part of the check. A key that was in the file keeps its place, even if its
        // value was no node, and missing lists are added at the end as iwads, engines, pwads. In
        // the third case pwads therefore stays ahead of skill, and only engines is added.
        std::vector<std::string> savedKeys; // top-level keys after saving
    };
    const Case cases[] = {
        {"", {"type", "iwads", "engines", "pwads"}},
        {"iwads = \"a|b\";\nengines = 5;\n", {"type", "iwads", "engines", "pwads"}},
        {"pwads;\nskill = 3;\niwads\n{\n}\n", {"type", "pwads", "skill", "iwads", "engines"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ProgramFolder folder;
        folder.AddEngine("a.cfg", EngineText("alpha"));
        ASSERT_FALSE(LoadEngines(folder.state, EnginesFolder(folder.state)));
        // Leftovers in the records: loading must clear them even when the file has no usable list
        // to put in their place.
        folder.state.IWads.push_back({"stale", "/stale.wad"});
        folder.state.PWads.Add("/stale.wad");
        folder.WriteSettings(std::string(kSettingsTypeLine) + c.body);

        ASSERT_FALSE(LoadSettings(folder.state));
        EXPECT_TRUE(folder.state.IWads.empty());
        // Count is -1 for an empty list, not 0.
        EXPECT_EQ(folder.state.PWads.Count(), -1);
        EXPECT_EQ(folder.state.Engines[0].Path, "");

        // Gives the rebuilt iwads node an entry to hold, so the save is shown to turn a text or a
        // bare key into a real list.
        folder.state.IWads.push_back({"Game", "/game.wad"});
        ASSERT_FALSE(SaveSettings(folder.state));
        clsConfiguration saved;
        // Read back through the parser and not compared as text, as only the keys and the one game
        // matter here.
        ASSERT_FALSE(saved.LoadConfiguration(folder.state.ConfigFile));
        std::vector<std::string> keys;
        for (const auto& entry : saved.Root()->Entries()) {
            keys.push_back(entry.first);
        }
        EXPECT_EQ(keys, c.savedKeys);
        const auto iwads = saved.ReadSetting("iwads", std::nullopt, true);
        // Both parts are needed before the next line: the setting must exist, and it must be a
        // node that can be searched.
        ASSERT_TRUE(iwads && ValueNode(*iwads));
        EXPECT_EQ(ValueText(*ValueNode(*iwads)->Find("0")), "Game|/game.wad");
    }
}

TEST(ProgramSettings, AFileOfAnotherKindIsCorruptedAndStaysUntouched) {
    // The first five fail on the type: another text, another letter case, a number, none at all,
    // and an empty file. The last two have the right type but a key given twice, at the top level
    // or inside a list, which spoils the whole file and not just that entry.
    const char* const texts[] = {
        "type = \"Something else\";\niwads\n{\n0 = \"a|b\";\n}\n",
        "type = \"kestrelbay configuration file\";\n",
        "type = 5;\n",
        "engine = 1;\n",
        "",
        "type = \"Kestrelbay Configuration file\";\nengine = 1;\nengine = 2;\n",
        "type = \"Kestrelbay Configuration file\";\niwads\n{\n0 = \"a|b\";\n0 = \"c|d\";\n}\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ProgramFolder folder;
        folder.WriteSettings(text);

        const ConfigResult problem = LoadSettings(folder.state);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, ConfigProblem::Kind::Corrupted);
        EXPECT_EQ(problem->message, kCorruptedMessage);
        EXPECT_TRUE(problem->fatal());
        // The user may still want to repair the file by hand, so refusing it must not rewrite it.
        EXPECT_EQ(folder.Settings(), text);
        // Some of these texts hold a game list that could be read; none of it may reach the
        // records once the file is refused.
        EXPECT_TRUE(folder.state.IWads.empty());
        // Config keeps the defaults.
        const auto skill = folder.state.Config.ReadSetting("skill");
        ASSERT_TRUE(skill);
        // 2 is the skill written at first start, so the refused file has not replaced or emptied
        // Config.
        EXPECT_EQ(ValueInt16(*skill), 2);
    }
}

TEST(ProgramSettings, AnUnreadableFileIsFatalAndNamesTheFile) {
    ProgramFolder folder;
    const std::string prefix =
        "Kestrelbay could not read its settings file " + folder.state.ConfigFile + ": ";

    // Missing: reading must not create it.
    ConfigResult problem = LoadSettings(folder.state);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ConfigProblem::Kind::Unreadable);
    EXPECT_TRUE(problem->fatal());
    // The reason is the system's own text with a full stop added.
    EXPECT_EQ(problem->message, prefix + "No such file or directory.");
    EXPECT_FALSE(fs::exists(folder.state.ConfigFile));

    // Works only because the failed load above made no file under this name.
    fs::create_directory(folder.state.ConfigFile);
    problem = LoadSettings(folder.state);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ConfigProblem::Kind::Unreadable);
    // The reason for a folder is not spelled out here, so the checks cover the shape of the
    // message: the known start, some text after it and a single full stop at the end.
    EXPECT_TRUE(problem->message.starts_with(prefix)) << problem->message;
    // One character beyond the start would be the full stop alone, so the message must be longer
    // than that.
    EXPECT_GT(problem->message.size(), prefix.size() + 1) << "no reason given";
    EXPECT_TRUE(problem->message.ends_with(".")) << problem->message;
    EXPECT_FALSE(problem->message.ends_with("..")) << problem->message;
    EXPECT_TRUE(fs::is_directory(folder.state.ConfigFile));
}

TEST(ProgramSettings, AnUnwritableFileIsReportedAndNothingIsLost) {
    struct Case {
        const char* name;
        // Takes the folder as changeable, because the second case also moves the program folder in
        // its state.
        void (*prepare)(ProgramFolder&);
        const char* kept; // a file that must keep its content
    };
    const Case cases[] = {
        {"a folder in its place",
         [](ProgramFolder& folder) {
             fs::create_directory(folder.state.ConfigFile);
             // Content that would be lost if a save cleared the folder out of its way.
             WriteFile(folder.state.ConfigFile + "/keep", "kept");
         },
         "kestrelbay.cfg/keep"},
        {"a program folder that is a file",
         [](ProgramFolder& folder) {
             WriteFile(folder.dir.file("file"), "kept");
             folder.state.ProgramFolder = folder.dir.file("file");
             // The defaults are made again because the path of the settings file was worked out
             // from the old program folder. It now lies below a regular file, where nothing can be
             // created.
             CreateDefaultSettings(folder.state);
         },
         "file"},
    };
    for (const Case& c : cases) {
        // Both ways of writing must fail alike: SaveSettings, which stores the lists first, and
        // WriteConfigFile on its own. The trace names only the case, not which of the two was
        // used.
        for (bool throughSaveSettings : {false, true}) {
            SCOPED_TRACE(c.name);
            ProgramFolder folder;
            c.prepare(folder);
            const ConfigResult problem =
                throughSaveSettings ? SaveSettings(folder.state) : WriteConfigFile(folder.state);
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->kind, ConfigProblem::Kind::Unwritable);
            // Unlike an unreadable or corrupted file, a failed write is not fatal, since the
            // settings are still held in memory.
            EXPECT_FALSE(problem->fatal());
            // Built after the preparation, as the second case changes the path of the settings
            // file.
            const std::string prefix =
                "Kestrelbay could not write its settings file " + folder.state.ConfigFile + ": ";
            EXPECT_TRUE(problem->message.starts_with(prefix)) << problem->message;
            EXPECT_GT(problem->message.size(), prefix.size() + 1) << "no reason given";
            EXPECT_TRUE(problem->message.ends_with(".")) << problem->message;
            EXPECT_EQ(ReadFile(folder.dir.file(c.kept)), "kept");
        }
    }
}

} // namespace
} // namespace kb::test
