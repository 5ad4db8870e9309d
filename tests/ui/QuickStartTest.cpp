// SPDX-License-Identifier: GPL-3.0-or-later
// The Quick Start choices of the main window: restored when it loads, stored
// the moment they change, and handed to the engine by Run and Launch.

#include "MainWindowHarness.h"
#include "config/Discovery.h"
#include "config/modConfig.h"
#include "launch/CommandLine.h"
#include "text/PathText.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace kb {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// Tests built on this fixture compare three things: what a control shows, what Stored finds in the
// settings, and what reached the scripted desktop. Controls are looked up by object name, so
// renaming one in the window breaks the lookups here.
class QuickStart : public test::MainWindowHarness {
protected:
    // Two engines, two games; the second game has nine maps.
    void TwoOfEach() {
        // The order of these calls fixes the indexes the tests store and pick: 0 is Chocolate Doom
        // or Doom, 1 is PrBoom+ or Doom II.
        AddEngine("Chocolate Doom");
        AddEngine("PrBoom+");
        AddGame("Doom", WriteWad("games/doom.wad", {"E1M1", "E1M2"}));
        // Map indexes above 1 exist only while this game is selected, because the other one has
        // just two maps. Tests that store map 2, 6 or 8 therefore also select game 1.
        AddGame("Doom II", WriteWad("games/doom2.wad", Maps(9)));
    }

    // Gives -1 when nothing is selected. The map box can be typed into, so its text may differ
    // from the entry at this index, and tests check both.
    int Index(const char* box) { return Control<QComboBox>(box)->currentIndex(); }
    std::string Text(const char* box) {
        return Control<QComboBox>(box)->currentText().toStdString();
    }
    bool Ticked(const char* box) { return Control<QCheckBox>(box)->isChecked(); }
};

TEST_F(QuickStart, FirstStartSelectsNoEngineNoGameAndTheMiddleSkill) {
    TwoOfEach();
    Load();
    EXPECT_EQ(Entries("cmbEngines"), (Strings{"Chocolate Doom", "PrBoom+"}));
    EXPECT_EQ(Entries("cmbIWADs"), (Strings{"Doom", "Doom II"}));
    EXPECT_EQ(Index("cmbEngines"), -1);
    EXPECT_EQ(Index("cmbIWADs"), -1);
    // The stored skill counts from 0 and the label from 1, so the default of 2 shows as "(3)".
    EXPECT_EQ(Text("cmbSkill"), "Hurt me plenty. (3)");
    // No entry is selected, yet the box shows MAP01: the text of an editable box does not depend
    // on a selection.
    EXPECT_EQ(Index("cmbMaps"), -1);
    EXPECT_EQ(Text("cmbMaps"), "MAP01");
    for (const char* box :
         {"chkNoMonsters", "chkFastMonsters", "chkRespawnMonsters", "chkDeathmatch"}) {
        EXPECT_FALSE(Ticked(box)) << box;
    }
    EXPECT_EQ(Control<QLineEdit>("txtParameters")->text(), "");
    // Showing the defaults must not count as choosing. The map in particular stays -1, although
    // MAP01 is on display.
    EXPECT_EQ(Stored("skill"), Int16(2));
    EXPECT_EQ(Stored("map"), Int16(-1));
}

TEST_F(QuickStart, EveryStoredChoiceIsRestoredAndStaysStored) {
    TwoOfEach();
    // The single 0 among the four check boxes would expose a box restored from another one's
    // setting.
    const std::pair<const char*, SettingValue> stored[] = {
        {"engine", Int16(1)},          {"iwad", Int16(1)},
        {"skill", Int16(4)},           {"map", Int16(2)},
        {"nomonsters", Int16(1)},      {"fastmonsters", Int16(0)},
        {"respawnmonsters", Int16(1)}, {"deathmatch", Int16(1)},
        {"parameters", "-width 640"s}};
    for (const auto& [key, value] : stored) {
        Store(key, value);
    }
    // Load reads the settings into the controls, so everything has to be stored before it.
    Load();

    EXPECT_EQ(Text("cmbEngines"), "PrBoom+");
    EXPECT_EQ(Text("cmbIWADs"), "Doom II");
    EXPECT_EQ(Text("cmbSkill"), "NIGHTMARE! (5)");
    // The third map, although choosing the game selected another first.
    EXPECT_EQ(Entries("cmbMaps"), Maps(9));
    EXPECT_EQ(Index("cmbMaps"), 2);
    EXPECT_EQ(Text("cmbMaps"), "MAP03");
    EXPECT_TRUE(Ticked("chkNoMonsters"));
    EXPECT_FALSE(Ticked("chkFastMonsters"));
    EXPECT_TRUE(Ticked("chkRespawnMonsters"));
    EXPECT_TRUE(Ticked("chkDeathmatch"));
    EXPECT_EQ(Control<QLineEdit>("txtParameters")->text(), "-width 640");
    // Filling and selecting in the boxes during Load could write back through the change handlers.
    // Reading each setting again shows that the restored values survived, above all the map after
    // its list was refilled.
    for (const auto& [key, value] : stored) {
        EXPECT_EQ(Stored(key), value) << key;
    }
}

TEST_F(QuickStart, AStoredIndexOutsideItsListSelectsNothingAndIsKept) {
    TwoOfEach();
    struct Case {
        const char* what;
        SettingValue engine, iwad, skill, map;
    };
    // The first row holds the smallest index past each list: two engines, five skills and nine
    // maps make 2, 5 and 9. In the last row 65538 cut to 16 bits would be 2, which is a valid map,
    // so a range check made after narrowing would wrongly select MAP03.
    const Case cases[] = {
        {"beyond the end", Int16(2), Int16(1), Int16(5), Int16(9)},
        {"below -1", Int16(-2), Int16(1), Int16(-7), Int16(-3)},
        {"no number", "two"s, Int16(1), "x"s, "MAP02"s},
        {"beyond 16 bits", std::int32_t{70000}, Int16(1), std::int32_t{-40000}, 65538},
    };
    // Each round overwrites all four settings and loads again, so no round depends on the
    // selection the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store("engine", c.engine);
        Store("iwad", c.iwad);
        Store("skill", c.skill);
        Store("map", c.map);
        Load();
        EXPECT_EQ(Index("cmbEngines"), -1);
        EXPECT_EQ(Index("cmbSkill"), -1);
        // The game is valid in each row, so the map list is filled and the map is refused for its
        // own value alone.
        EXPECT_EQ(Index("cmbIWADs"), 1);
        EXPECT_EQ(Index("cmbMaps"), -1);
        EXPECT_EQ(Text("cmbMaps"), "MAP01");
        // The bad value stays exactly as it was stored, text included. It is neither reset to -1
        // nor narrowed to 16 bits.
        EXPECT_EQ(Stored("engine"), c.engine);
        EXPECT_EQ(Stored("skill"), c.skill);
        EXPECT_EQ(Stored("map"), c.map);
    }
    // Until the user chooses.
    Pick("cmbEngines", 0);
    // Index 8 is the last of the nine maps. These picks replace the unusable values left by the
    // final round.
    Pick("cmbMaps", 8);
    EXPECT_EQ(Stored("engine"), Int16(0));
    EXPECT_EQ(Stored("map"), Int16(8));
}

TEST_F(QuickStart, EveryChangeIsStoredAtOnce) {
    TwoOfEach();
    Load();
    // The keyboard focus set further down reaches a control only once its window is shown.
    Show();
    Pick("cmbEngines", 1);
    EXPECT_EQ(Stored("engine"), Int16(1));
    Pick("cmbIWADs", 1);
    EXPECT_EQ(Stored("iwad"), Int16(1));
    Pick("cmbSkill", 0);
    EXPECT_EQ(Stored("skill"), Int16(0));
    Pick("cmbMaps", 3);
    EXPECT_EQ(Stored("map"), Int16(3));

    // Each box starts unticked, so the mouse click stores 1 and the space bar then stores 0. Both
    // ways of toggling are covered, and all four boxes end unticked, which keeps their switches
    // out of the command line checked at the end.
    for (const auto& [box, key] : {std::pair{"chkNoMonsters", "nomonsters"},
                                   {"chkFastMonsters", "fastmonsters"},
                                   {"chkRespawnMonsters", "respawnmonsters"},
                                   {"chkDeathmatch", "deathmatch"}}) {
        SCOPED_TRACE(box);
        Click(box);
        EXPECT_EQ(Stored(key), Int16(1));
        QTest::keyClick(Control(box), Qt::Key_Space);
        EXPECT_EQ(Stored(key), Int16(0));
    }

    // Each keystroke.
    auto* parameters = Control<QLineEdit>("txtParameters");
    parameters->setFocus();
    QTest::keyClick(parameters, Qt::Key_Minus);
    EXPECT_EQ(Stored("parameters"), SettingValue("-"s));
    QTest::keyClicks(parameters, "width 640");
    EXPECT_EQ(Stored("parameters"), SettingValue("-width 640"s));
    // Selecting everything and deleting it empties the box in a single edit. The setting then
    // holds an empty string and keeps no earlier text.
    parameters->selectAll();
    QTest::keyClick(parameters, Qt::Key_Delete);
    EXPECT_EQ(Stored("parameters"), SettingValue(""s));

    // A typed map name is no choice from the list, Enter or not.
    auto* maps = Control<QComboBox>("cmbMaps");
    maps->lineEdit()->selectAll();
    QTest::keyClicks(maps, "map05");
    // The answer has to be queued before the key is pressed, because the start happens while the
    // key event is handled.
    desktop.AnswerStart(1); // Enter runs the game, on the shown name
    QTest::keyClick(maps, Qt::Key_Return);
    EXPECT_EQ(Stored("map"), Int16(3));
    EXPECT_EQ(Index("cmbMaps"), 3);
    EXPECT_EQ(Text("cmbMaps"), "map05");
    ASSERT_EQ(desktop.starts.size(), 1u);
    // Skill index 0 becomes "-skill 1". The typed map05 becomes "-warp 5" although the selected
    // index 3 is MAP04, so the shown text wins over the selection.
    EXPECT_EQ(desktop.starts[0].arguments,
              (Strings{"-iwad", state.IWads[1].Value, "-skill", "1", "-warp", "5"}));
}

// The parameters box holds any length: nothing is cut when the window
// loads, and typing goes on at the end.
TEST_F(QuickStart, LongParametersAreKeptWhole) {
    TwoOfEach();
    std::string parameters;
    // Each piece carries the length reached so far, first level0, then level23, so a lost or moved
    // piece would change the text. The result is longer than the 32767 characters a QLineEdit
    // takes unless its limit is raised.
    while (parameters.size() < 100'000) {
        parameters += " -file /wads/level" + std::to_string(parameters.size()) + ".wad";
    }
    Store("parameters", parameters);
    Load();
    Show();
    auto* box = Control<QLineEdit>("txtParameters");
    // The text is plain ASCII, so the count of QChars equals the count of bytes.
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(parameters.size()));
    EXPECT_EQ(Stored("parameters"), SettingValue(parameters));
    box->setFocus();
    // Moves the cursor to the end without selecting, so the keys that follow append and do not
    // replace the text.
    box->end(false);
    QTest::keyClicks(box, " -x");
    EXPECT_EQ(Stored("parameters"), SettingValue(parameters + " -x"));
}

// Typing writes nothing, also a name that equals an entry, whichever way the
// typing ends: only choosing from the list does. Run takes the typed name.
TEST_F(QuickStart, TypingAMapNameStoresNothing) {
    TwoOfEach();
    // With an engine and a game selected, Return and Enter can really start something. Map 6 is
    // neither the first entry nor the one typed below, so a change in either direction shows.
    Store("engine", Int16(0));
    Store("iwad", Int16(1));
    Store("map", Int16(6));
    Load();
    Show();
    auto* maps = Control<QComboBox>("cmbMaps");
    // Tab only leaves the box, while Return and Enter also run the game. MAP05 is entry 4 of the
    // list, so a combo box that turned a matching text into a selection would move the index from
    // 6 to 4.
    for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(end);
        maps->setFocus();
        maps->lineEdit()->selectAll();
        QTest::keyClicks(maps, "MAP05");
        // Cleared in each round so that the count of one below belongs to this key alone.
        desktop.starts.clear();
        if (end != Qt::Key_Tab) {
            desktop.AnswerStart(1); // Enter runs the game
        }
        QTest::keyClick(maps, end);
        EXPECT_EQ(Stored("map"), Int16(6));
        EXPECT_EQ(Index("cmbMaps"), 6);
        EXPECT_EQ(Text("cmbMaps"), "MAP05");
        if (end != Qt::Key_Tab) {
            ASSERT_EQ(desktop.starts.size(), 1u);
            const Strings& arguments = desktop.starts[0].arguments;
            // The map comes last here because no free parameters are stored; otherwise they would
            // follow it.
            EXPECT_EQ(Strings(arguments.end() - 2, arguments.end()), (Strings{"-warp", "5"}));
        }
    }
    // Leaving the box by the mouse ends the typing too.
    maps->setFocus();
    maps->lineEdit()->selectAll();
    QTest::keyClicks(maps, "MAP02");
    Click("chkNoMonsters");
    EXPECT_EQ(Stored("map"), Int16(6));
    // Choosing from the list still stores.
    Pick("cmbMaps", 4);
    EXPECT_EQ(Stored("map"), Int16(4));
    EXPECT_EQ(Text("cmbMaps"), "MAP05");
}

TEST_F(QuickStart, PickingTheSelectedEntryAgainStoresItAgain) {
    TwoOfEach();
    Store("engine", Int16(1));
    Store("iwad", Int16(1));
    Store("skill", Int16(3));
    Store("map", Int16(4));
    Load();
    // The game comes last because picking it refills the map box. By then the map setting is back
    // at 4, and the check after the loop shows that the refill left it there.
    for (const auto& [box, key, index] : {std::tuple{"cmbEngines", "engine", 1},
                                          {"cmbSkill", "skill", 3},
                                          {"cmbMaps", "map", 4},
                                          {"cmbIWADs", "iwad", 1}}) {
        SCOPED_TRACE(box);
        // The setting is changed behind the window's back while the box keeps its selection. The
        // index does not change when the same entry is picked, so a handler tied only to index
        // changes would leave the -1 standing.
        Store(key, Int16(-1));
        Pick(box, index);
        EXPECT_EQ(Stored(key), Int16(index));
        EXPECT_EQ(Index(box), index);
    }
    // Picking the game again refilled the map box and kept the map.
    EXPECT_EQ(Stored("map"), Int16(4));
}

TEST_F(QuickStart, ChoicesSurviveAnEndAndANewStart) {
    // The engines come from files in this test, because each start replaces the whole state and an
    // engine added only in memory would be gone.
    for (const char* name : {"Chocolate Doom", "PrBoom+"}) {
        test::WriteFile(PathOf("engines/"s + name + ".cfg"),
                        "type = \"Kestrelbay engine file\";\r\nexecutable = \"engine\";\r\n"
                        "realname = \""s +
                            name +
                            "\";\r\nparameters\r\n{\r\n}\r\n"
                            "filetypes\r\n{\r\n\twad = \"WAD files\";\r\n}\r\n");
    }
    const std::string doom2 = WriteWad("games/doom2.wad", Maps(9));
    // Its MAP05 is also a map of the game, so the joined list at the end still has nine entries
    // and not ten.
    const std::string extra = WriteWad("wads/extra.wad", {"MAP05"}, "PWAD");
    // Start-up as the program does it.
    const auto start = [this] {
        // A fresh state drops everything the previous start held. Defaults come first and the
        // saved settings after them, so that saved values replace defaults and not the other way
        // round.
        state = ProgramState();
        state.ProgramFolder = dir.str();
        CreateDefaultSettings(state);
        // A failed ASSERT inside the lambda leaves only the lambda; the test itself would go on.
        ASSERT_FALSE(LoadEngines(state, EnginesFolder(state)));
        // The first start finds no settings file. The second finds the one written by
        // SaveSettings.
        if (std::filesystem::exists(state.ConfigFile)) {
            ASSERT_FALSE(LoadSettings(state));
        }
        Load();
        Show();
    };

    start();
    // The games are added after the start, since it would have thrown them away with the old
    // state.
    AddGame("Doom", WriteWad("games/doom.wad", {"E1M1"}));
    AddGame("Doom II", doom2);
    window->SetupLists(); // as the setup dialog does after adding games
    Pick("cmbEngines", 1);
    // The game is picked before the map because choosing a game refills the map box; index 2 has
    // to refer to the maps of Doom II.
    Pick("cmbIWADs", 1);
    Pick("cmbMaps", 2);
    Pick("cmbSkill", 3);
    Click("chkFastMonsters");
    Click("chkDeathmatch");
    Control<QLineEdit>("txtParameters")->setFocus();
    QTest::keyClicks(Control("txtParameters"), "-width 640");
    // The file dialog's answer is queued before the click that opens it.
    desktop.AnswerOpenFiles({extra});
    Click("cmdAdd");
    // A typed map name is not remembered.
    Control<QComboBox>("cmbMaps")->lineEdit()->selectAll();
    QTest::keyClicks(Control("cmbMaps"), "E9M9");
    // Saving comes after the typing, so a typed name that had reached the settings would be
    // written and would show after the second start.
    ASSERT_FALSE(SaveSettings(state));
    window.reset();

    // Nothing is added or picked again from here on. The games, the additional file and all
    // choices have to come back from the settings file.
    start();
    EXPECT_EQ(Text("cmbEngines"), "PrBoom+");
    EXPECT_EQ(Text("cmbIWADs"), "Doom II");
    EXPECT_EQ(Index("cmbMaps"), 2);
    // The picked entry returns, not the E9M9 typed after it.
    EXPECT_EQ(Text("cmbMaps"), "MAP03");
    EXPECT_EQ(Text("cmbSkill"), "Ultra-Violence! (4)");
    EXPECT_FALSE(Ticked("chkNoMonsters"));
    EXPECT_TRUE(Ticked("chkFastMonsters"));
    EXPECT_FALSE(Ticked("chkRespawnMonsters"));
    EXPECT_TRUE(Ticked("chkDeathmatch"));
    EXPECT_EQ(Control<QLineEdit>("txtParameters")->text(), "-width 640");
    EXPECT_EQ(state.PWads.Items(), Strings{extra});
    EXPECT_EQ(Entries("cmbMaps"), Maps(9));
}

// Engine, game, files and choices as a user would have them set.
class Starting : public QuickStart {
protected:
    // The engine defines three options and has the first and third on; two
    // additional files, one with a space; the seventh map; no monsters and
    // respawning monsters; free parameters.
    void WorkedExample() {
        EngineInfo& engine = AddEngine("Engine");
        // The capitals in -NoJoy matter: the command line is expected to carry it as -nojoy, in
        // lower case.
        engine.Parameters = {
            {"No music", "-nomusic"}, {"No sound", "-nosfx"}, {"No joystick", "-NoJoy"}};
        // Options runs parallel to Parameters by index, so 0 and 2 turn on -nomusic and -nojoy and
        // leave -nosfx out.
        engine.Options[0] = engine.Options[2] = true;
        AddGame("Game", WriteWad("Data/game.wad", Maps(9)));
        // The space in the name shows that a path travels as one argument and is not split.
        state.PWads.Add(PathOf("Mods/my maps.wad"));
        state.PWads.Add(PathOf("Mods/music.wad"));
        Store("engine", Int16(0));
        Store("iwad", Int16(0));
        Store("skill", Int16(2));
        Store("map", Int16(6));
        Store("nomonsters", Int16(1));
        Store("respawnmonsters", Int16(1));
        // Stored as one string but handed to the engine as two arguments, split at the space.
        Store("parameters", "-width 640"s);
    }

    // These helpers read entry 0 of the lists, so they are valid only after an engine and a game
    // have been added. Folder ends in a slash because the working directory is expected in that
    // form.
    std::string Program() const { return state.Engines[0].Path + "/engine"; }
    std::string Folder() const { return state.Engines[0].Path + "/"; }
    std::string Game() const { return state.IWads[0].Value; }
};

TEST_F(Starting, RunAndLaunchStartTheEngineWithTheChoices) {
    WorkedExample();
    Load();
    // One answer is queued for each start, in the order of the clicks.
    desktop.AnswerStart(41);
    desktop.AnswerStart(42);
    Click("cmdRun");
    Click("cmdLaunch");
    ASSERT_EQ(desktop.starts.size(), 2u);
    EXPECT_EQ(desktop.starts[0].program, Program());
    // The order is engine options, additional files, game, skill, monster switches, map and free
    // parameters. Indexes become numbers counted from 1: skill 2 gives "-skill 3" and map 6 gives
    // "-warp 7".
    EXPECT_EQ(
        desktop.starts[0].arguments,
        (Strings{"-nomusic", "-nojoy", "-file", state.PWads.Item(0), state.PWads.Item(1), "-iwad",
                 Game(), "-skill", "3", "-nomonsters", "-respawn", "-warp", "7", "-width", "640"}));
    EXPECT_EQ(desktop.starts[0].workingDirectory, Folder());
    EXPECT_EQ(desktop.starts[1].program, Program());
    // Launch passes only the engine options and the game. Files, skill, switches, map and free
    // parameters are left to Run.
    EXPECT_EQ(desktop.starts[1].arguments, (Strings{"-nomusic", "-nojoy", "-iwad", Game()}));
    EXPECT_EQ(desktop.starts[1].workingDirectory, Folder());
    // A plain run waits for nothing, and starting writes no settings.
    EXPECT_TRUE(desktop.waits.empty());
    EXPECT_FALSE(std::filesystem::exists(state.ConfigFile));
}

TEST_F(Starting, RunTakesTheMapNameShownAndNothingElseBeyondTheChoices) {
    // This engine has no options set, and no skill is stored, so "-skill 3" below comes from the
    // default index 2.
    AddEngine("Engine");
    AddGame("Game", WriteWad("Data/game.wad", Maps(9)));
    Store("engine", Int16(0));
    Store("iwad", Int16(0));
    Load();
    Show();
    auto* maps = Control<QComboBox>("cmbMaps");
    maps->lineEdit()->selectAll();
    QTest::keyClicks(maps, "e2m4");
    desktop.AnswerStart(7);
    // Enter, from a box that is no button.
    QTest::keyClick(maps, Qt::Key_Return);
    ASSERT_EQ(desktop.starts.size(), 1u);
    // An episode map gives two numbers: e2m4 becomes "-warp 2 4", with the lower-case letters
    // accepted.
    EXPECT_EQ(desktop.starts[0].arguments,
              (Strings{"-iwad", Game(), "-skill", "3", "-warp", "2", "4"}));
}

// Held down, the Return key repeats; the game starts once per press,
// wherever the focus is.
TEST_F(Starting, AHeldReturnKeyStartsTheGameOnce) {
    WorkedExample();
    Load();
    Show();
    for (const char* focus : {"cmdRun", "cmdLaunch", "cmbSkill", "txtParameters", "lstFiles"}) {
        SCOPED_TRACE(focus);
        Control(focus)->setFocus();
        desktop.starts.clear();
        // Only one start is provided for, whatever number of presses the held key sends.
        desktop.AnswerStart(1);
        for (int repeat = 0; repeat < 5; ++repeat) {
            // As the window system sends a held key: the first press, then
            // repeated releases and presses.
            for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                if (repeat == 0 && type == QEvent::KeyRelease) {
                    continue;
                }
                // The last argument is the auto-repeat flag. It is false for the first press and
                // true for the rest, which is how a held key can be told from a new press.
                QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                              repeat > 0);
                QApplication::sendEvent(QApplication::focusWidget(), &key);
            }
        }
        EXPECT_EQ(desktop.starts.size(), 1u);
        // The next press starts it again.
        desktop.AnswerStart(2);
        // keyClick sends a press without the auto-repeat flag, so it counts as new. The starts are
        // not cleared in between, hence the total of two.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(desktop.starts.size(), 2u);
    }
}

TEST_F(Starting, AnIncompleteSelectionIsReportedAndStartsNothing) {
    struct Case {
        const char* button;
        bool engine, game, skill;
        std::string message; // "" = the engine starts
    };
    // When everything is missing, only the engine is reported, so one click gives one message. The
    // last row shows that Launch needs no skill, which fits its command line.
    const Case cases[] = {
        {"cmdRun", false, true, true, std::string(kNoEngineMessage)},
        {"cmdRun", true, false, true, std::string(kNoGameWadMessage)},
        {"cmdRun", true, true, false, std::string(kNoSkillMessage)},
        {"cmdRun", false, false, false, std::string(kNoEngineMessage)},
        {"cmdLaunch", false, true, true, std::string(kNoEngineMessage)},
        {"cmdLaunch", true, false, true, std::string(kNoGameWadMessage)},
        {"cmdLaunch", true, true, false, ""},
    };
    // Called once, outside the loop, because each call would add another engine and game to the
    // state.
    WorkedExample();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(&c - cases));
        // -1 stands for no selection, and 0 is the only engine and the only game in the lists.
        Store("engine", Int16(c.engine ? 0 : -1));
        Store("iwad", Int16(c.game ? 0 : -1));
        Store("skill", Int16(c.skill ? 2 : -1));
        Load();
        desktop.starts.clear();
        desktop.messages.clear();
        if (c.message.empty()) {
            desktop.AnswerStart(1);
        } else {
            // The message box has to be announced before the click, since it opens while the click
            // is handled.
            desktop.ExpectMessageBox();
        }
        Click(c.button);
        if (c.message.empty()) {
            EXPECT_EQ(desktop.starts.size(), 1u);
            EXPECT_TRUE(desktop.messages.empty());
        } else {
            EXPECT_TRUE(desktop.starts.empty());
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_EQ(desktop.messages[0].text, c.message);
            EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
        }
    }
}

TEST_F(Starting, ARefusedStartIsReportedWithItsCause) {
    WorkedExample();
    const std::string folder = state.Engines[0].Path + "/";
    // The literal is in two parts because E is a hexadecimal digit and would otherwise be read
    // into the \x7f escape. The file looks like a program but lacks the permission to run.
    test::WriteFile(folder + "unpacked", "\x7f"
                                         "ELF");
    const std::string runFailed(kRunFailedMessage);
    const std::string launchFailed(kLaunchFailedMessage);
    const std::string notExecutable = "The file " + folder +
                                      "unpacked is not executable: it lacks the permission to run "
                                      "as a program.";
    const std::string missing = "The file " + folder + "no-such-engine does not exist.";
    struct Case {
        const char* button;
        const char* executable;
        bool asked; // the desktop is asked, and refuses
        std::string message;
    };
    // "engine" passes the checks made beforehand, so only the desktop can refuse it, and the
    // message then has no second line. The other two fail those checks, so the cause is known and
    // the desktop is not asked to start anything.
    const Case cases[] = {
        {"cmdRun", "engine", true, runFailed},
        {"cmdRun", "no-such-engine", false, runFailed + "\r\n" + missing},
        {"cmdRun", "unpacked", false, runFailed + "\r\n" + notExecutable},
        {"cmdLaunch", "engine", true, launchFailed},
        {"cmdLaunch", "no-such-engine", false, launchFailed + "\r\n" + missing},
        {"cmdLaunch", "unpacked", false, launchFailed + "\r\n" + notExecutable},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.executable);
        // Changed after Load on purpose of the case: the click reads the engine from the state, so
        // no reload is needed between rows.
        state.Engines[0].Executable = c.executable;
        desktop.messages.clear();
        desktop.calls.clear();
        if (c.asked) {
            desktop.AnswerStart(std::nullopt);
        }
        desktop.ExpectMessageBox();
        Click(c.button);
        // Nothing is opened as a document.
        const Strings calls =
            c.asked ? Strings{"StartProcess", "MessageBox"} : Strings{"MessageBox"};
        // The comparison covers the order too: the refusal comes first and the message after it.
        EXPECT_EQ(desktop.calls, calls);
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, c.message);
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    }
}

TEST_F(Starting, AnEngineFoundNowhereIsNamedWithWhereItWasLookedFor) {
    WorkedExample();
    state.EngineSearchPath = {"/opt/bin", "/usr/local/games", "/usr/games"};
    struct Case {
        const char* flatpak;
        std::string reason;
    };
    // The two texts differ in how the list ends. Without a Flatpak id, "or" stands before the last
    // folder; with one, the folders are joined by commas and the Flatpak programs take the last
    // place.
    const Case cases[] = {
        {"", "The program gzdoom was not found in /opt/bin, /usr/local/games or /usr/games. Its "
             "folder can be set in the setup dialog."},
        {"org.zdoom.GZDoom",
         "The program gzdoom was not found in /opt/bin, /usr/local/games, /usr/games or among "
         "the installed Flatpak programs (Flathub: org.zdoom.GZDoom). Its folder can be set in "
         "the setup dialog."},
    };
    Load();
    for (const Case& c : cases) {
        for (const auto& [button, failed] : {std::pair{"cmdRun", kRunFailedMessage},
                                             std::pair{"cmdLaunch", kLaunchFailedMessage}}) {
            SCOPED_TRACE(std::string(button) + " " + c.flatpak);
            state.Engines[0].Executable = "gzdoom";
            state.Engines[0].Flatpak = c.flatpak;
            // With no folder of its own, the engine can only be looked for along EngineSearchPath,
            // which is the list the message names.
            state.Engines[0].Path.clear();
            desktop.messages.clear();
            desktop.calls.clear();
            desktop.ExpectMessageBox();
            Click(button);
            EXPECT_EQ(desktop.calls, Strings{"MessageBox"});
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_EQ(desktop.messages[0].text, std::string(failed) + "\r\n" + c.reason);
        }
    }
}

// A Flatpak engine that cannot start says why in the failure message, and
// nothing starts: a file its sandbox cannot reach, a Flatpak uninstalled.
TEST_F(Starting, AFlatpakEngineThatCannotStartSaysWhy) {
    WorkedExample();
    const std::string flatpak = PathOf("bin/flatpak");
    test::WriteExecutable(flatpak, "#!/bin/sh\n");
    state.EngineSearchPath = {std::string(FolderBeforeLastSlash(flatpak))};
    EngineInfo& engine = state.Engines[0];
    const std::string launcher = PathOf("data/flatpak/exports/bin/org.example.Port");
    test::WriteExecutable(launcher, "#!/bin/sh\n");
    engine.Flatpak = "org.example.Port";
    engine.Path = FolderBeforeLastSlash(launcher);
    // The file need not exist, because the folder /proc is already reason enough to refuse it.
    state.PWads.Add("/proc/doom/x.wad");
    Load();
    desktop.ExpectMessageBox();
    Click("cmdRun");
    EXPECT_EQ(desktop.calls, Strings{"MessageBox"});
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              std::string(kRunFailedMessage) +
                  "\r\nThe Flatpak engine cannot be given /proc/doom/x.wad: Flatpak keeps /proc "
                  "for itself. Move the file into another folder to use it.");

    // With its launcher gone, the application counts as uninstalled. Launch passes no additional
    // files, so the one in /proc plays no part in this second message.
    std::filesystem::remove(launcher);
    desktop.calls.clear();
    desktop.ExpectMessageBox();
    Click("cmdLaunch");
    EXPECT_EQ(desktop.calls, Strings{"MessageBox"});
    // The messages were not cleared after the first click, so the new one is the second in the
    // list.
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[1].text, std::string(kLaunchFailedMessage) + "\r\n" +
                                            NotFoundReason(engine, state.EngineSearchPath));
}

} // namespace
} // namespace kb
