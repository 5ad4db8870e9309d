// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's presets: making and managing them, choosing one and the
// plain setup, changes kept in the chosen one, what is stored; Continue and
// the saves dialog with real save files in the preset's folder.

#include "MainWindowHarness.h"
#include "config/NetPlaySettings.h"
#include "launch/CommandLine.h"
#include "presets/PresetPlaces.h"
#include "presets/PresetStore.h"
#include "ui/PresetsPart.h"
#include "ui/frmSaves.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class Presets : public MainWindowHarness {
protected:
    void TwoOfEach() {
        AddEngine("Chocolate Doom");
        EngineInfo& loads = AddEngine("Crispy Doom");
        loads.LoadGameSwitch = "-loadgame";
        loads.SaveFolderSwitch = "-savedir";
        loads.SaveFilePattern = "doomsav*.dsg";
        AddGame("Doom", WriteWad("games/doom.wad", {"E1M1", "E1M2"}));
        AddGame("Doom II", WriteWad("games/doom2.wad", Maps(9)));
    }
    PresetsPart& Part() { return window->Presets(); }
    void Trigger(const char* action) {
        auto* item = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }
    std::string Parameters() { return Control<QLineEdit>("txtParameters")->text().toStdString(); }
    void SetParameters(const char* text) { Control<QLineEdit>("txtParameters")->setText(text); }
    int Index(const char* box) { return Control<QComboBox>(box)->currentIndex(); }
    Strings Names() {
        Strings names;
        for (const Preset& preset : Part().List().Presets) {
            names.push_back(preset.Name);
        }
        return names;
    }
    // Makes a preset of the window's choices now, named Name.
    void NewPreset(const std::string& name) {
        desktop.AnswerInputBox(name);
        Trigger("itmNewPreset");
    }
    std::string WriteSave(const std::string& folder, const std::string& name, time_t when) {
        fs::create_directories(folder);
        const std::string path = folder + "/" + name;
        WriteFile(path, "save");
        const timespec times[2] = {{when, 0}, {when, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
};

TEST_F(Presets, WithoutPresetsTheWindowWritesNoNewKey) {
    TwoOfEach();
    Load();
    EXPECT_EQ(Entries("cmbPresets"), (Strings{"(no preset)"}));
    EXPECT_EQ(Control<QComboBox>("cmbPresets")->accessibleName(), "Preset");
    Pick("cmbEngines", 1);
    Pick("cmbIWADs", 1);
    SetParameters("-fast");
    EXPECT_EQ(state.Config.Root()->Find(kPresetsKey), nullptr);
    EXPECT_FALSE(Control<QPushButton>("cmdSaves")->isEnabled());
}

TEST_F(Presets, MadeChangedRenamedCopiedMovedDeletedAndRestoredFromTheFile) {
    TwoOfEach();
    Load();
    Pick("cmbEngines", 0);
    Pick("cmbIWADs", 0);
    SetParameters("-plain");

    // New: the window's choices now, under the name typed.
    NewPreset("Sunlust");
    EXPECT_EQ(desktop.inputs.back().title, "New preset");
    EXPECT_EQ(Entries("cmbPresets"), (Strings{"(no preset)", "Sunlust"}));
    EXPECT_EQ(Index("cmbPresets"), 1);
    // Changes go into the chosen preset.
    Pick("cmbEngines", 1);
    Pick("cmbIWADs", 1);
    Pick("cmbMaps", 6);
    SetParameters("-preset");
    desktop.AnswerOpenFiles({WriteText("mods/sunlust.wad")});
    Click("cmdAdd");
    const Preset* sunlust = Part().Chosen();
    ASSERT_NE(sunlust, nullptr);
    EXPECT_EQ(sunlust->Choices.Engine, "Crispy Doom");
    EXPECT_EQ(sunlust->Choices.Game, state.IWads[1].Value);
    EXPECT_EQ(sunlust->Choices.Map, "MAP07");
    EXPECT_EQ(sunlust->Choices.Parameters, "-preset");
    EXPECT_EQ(sunlust->Choices.Files, Strings{dir.file("mods/sunlust.wad")});

    // The plain setup kept its own choices meanwhile.
    Pick("cmbPresets", 0);
    EXPECT_EQ(Index("cmbEngines"), 0);
    EXPECT_EQ(Index("cmbIWADs"), 0);
    EXPECT_EQ(Parameters(), "-plain");
    EXPECT_TRUE(state.PWads.Items().empty());
    Pick("cmbPresets", 1);
    EXPECT_EQ(Index("cmbEngines"), 1);
    EXPECT_EQ(Control<QComboBox>("cmbMaps")->currentText(), "MAP07");
    EXPECT_EQ(Parameters(), "-preset");
    EXPECT_EQ(state.PWads.Items(), Strings{dir.file("mods/sunlust.wad")});

    // Rename keeps the id, and with it the folder.
    const std::string id = Part().Chosen()->Id;
    desktop.AnswerInputBox("Sunlust (UV)");
    Trigger("itmRenamePreset");
    EXPECT_EQ(Part().Chosen()->Id, id);
    EXPECT_EQ(Names(), (Strings{"Sunlust (UV)"}));
    // A name another preset has is refused, and nothing changes.
    Trigger("itmDuplicatePreset");
    EXPECT_EQ(Names(), (Strings{"Sunlust (UV)", "Sunlust (UV) (2)"}));
    EXPECT_NE(Part().Chosen()->Id, id);
    desktop.AnswerInputBox("Sunlust (UV)");
    desktop.ExpectMessageBox();
    Trigger("itmRenamePreset");
    EXPECT_EQ(Names(), (Strings{"Sunlust (UV)", "Sunlust (UV) (2)"}));
    SetParameters("-copy");
    Trigger("itmMovePresetUp");
    EXPECT_EQ(Names(), (Strings{"Sunlust (UV) (2)", "Sunlust (UV)"}));
    EXPECT_EQ(Entries("cmbPresets"), (Strings{"(no preset)", "Sunlust (UV) (2)", "Sunlust (UV)"}));
    EXPECT_EQ(Index("cmbPresets"), 1);
    EXPECT_FALSE(window->findChild<QAction*>("itmMovePresetUp")->isEnabled());

    // Delete asks first; No keeps it.
    desktop.AnswerYesNo(false);
    Trigger("itmDeletePreset");
    EXPECT_EQ(Names().size(), 2u);
    Pick("cmbPresets", 2);
    EXPECT_EQ(Parameters(), "-preset");
    Pick("cmbPresets", 1);
    EXPECT_EQ(Parameters(), "-copy");
    desktop.AnswerYesNo(true);
    Trigger("itmDeletePreset");
    EXPECT_NE(desktop.questions.back().find("Sunlust (UV) (2)"), std::string::npos);
    EXPECT_EQ(Names(), (Strings{"Sunlust (UV)"}));
    // Deleting the chosen one goes back to the plain setup.
    EXPECT_EQ(Index("cmbPresets"), 0);
    EXPECT_EQ(Parameters(), "-plain");

    // Chosen again, then the file read anew by a new window.
    Pick("cmbPresets", 1);
    const PresetList before = Part().List();
    clsConfiguration reread;
    ASSERT_FALSE(reread.InputConfiguration(state.Config.OutputConfiguration()));
    state.Config = std::move(reread);
    Load();
    EXPECT_EQ(Part().List(), before);
    EXPECT_EQ(Entries("cmbPresets"), (Strings{"(no preset)", "Sunlust (UV)"}));
    EXPECT_EQ(Index("cmbPresets"), 1);
    EXPECT_EQ(Index("cmbEngines"), 1);
    EXPECT_EQ(Parameters(), "-preset");
    Pick("cmbPresets", 0);
    EXPECT_EQ(Parameters(), "-plain");
}

TEST_F(Presets, TheKeyboardChoosesAPresetAsTheMouseDoes) {
    TwoOfEach();
    Load();
    Show();
    SetParameters("-plain");
    NewPreset("One");
    SetParameters("-one");
    Control<QComboBox>("cmbPresets")->setFocus();
    QTest::keyClick(Control("cmbPresets"), Qt::Key_Up);
    EXPECT_EQ(Index("cmbPresets"), 0);
    EXPECT_EQ(Parameters(), "-plain");
    QTest::keyClick(Control("cmbPresets"), Qt::Key_Down);
    EXPECT_EQ(Parameters(), "-one");
    // The menu hangs on a button the keyboard reaches.
    EXPECT_NE(Control<QPushButton>("cmdPresets")->menu(), nullptr);
    EXPECT_EQ(Control<QPushButton>("cmdPresets")->focusPolicy(), Qt::StrongFocus);
}

TEST_F(Presets, EachPresetKeepsTheMultiplayerChoicesMadeWhileItWasChosen) {
    TwoOfEach();
    Load();
    Show();
    // As the Multiplayer window changes them.
    auto choose = [this](const NetGameChoice& net) {
        WriteNetGameChoice(state.Config, net);
        emit window->choicesChanged();
    };
    NewPreset("Host");
    NetGameChoice host;
    host.Players = 3;
    host.Port = "2400";
    choose(host);
    NewPreset("Guest");
    NetGameChoice guest;
    guest.Mode = NetMode::Join;
    guest.Address = "10.0.0.2";
    choose(guest);

    Pick("cmbPresets", 1);
    EXPECT_EQ(ReadNetGameChoice(state.Config), host);
    Pick("cmbPresets", 2);
    EXPECT_EQ(ReadNetGameChoice(state.Config), guest);
    // Kept through the settings file as well.
    const PresetList stored = ReadPresets(state.Config);
    ASSERT_EQ(stored.Presets.size(), 2u);
    EXPECT_EQ(stored.Presets[0].Choices.NetGame, host);
    EXPECT_EQ(stored.Presets[1].Choices.NetGame, guest);
}

TEST_F(Presets, AMissingEngineGameOrFileIsNamedOnceAndKeptInThePreset) {
    TwoOfEach();
    const std::string lost = dir.file("mods/lost.wad");
    PresetList list;
    Preset gone;
    gone.Id = "gone1";
    gone.Name = "Old game";
    gone.Choices.Engine = "Vanished Doom";
    gone.Choices.Game = state.IWads[1].Value;
    gone.Choices.Files = {lost};
    gone.Choices.Skill = 4;
    list.Presets = {gone};
    StorePresets(state.Config, list);
    Load();
    desktop.ExpectMessageBox();
    Pick("cmbPresets", 1);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("Vanished Doom"), std::string::npos);
    EXPECT_NE(desktop.messages[0].text.find(lost), std::string::npos);
    EXPECT_EQ(Index("cmbEngines"), -1);
    EXPECT_EQ(Index("cmbIWADs"), 1);
    // A change elsewhere keeps the missing parts.
    SetParameters("-changed");
    EXPECT_EQ(Part().Chosen()->Choices.Engine, "Vanished Doom");
    EXPECT_EQ(Part().Chosen()->Choices.Files, Strings{lost});
    EXPECT_EQ(Part().Chosen()->Choices.Parameters, "-changed");
}

TEST_F(Presets, ContinueLoadsTheNewestSaveOrRunsWithoutOne) {
    TwoOfEach();
    Load();
    Pick("cmbEngines", 1);
    Pick("cmbIWADs", 1);
    NewPreset("Saved");
    const std::string folder = PresetFolder(state, Part().Chosen()->Id);
    EXPECT_EQ(folder, dir.file("presets/" + Part().Chosen()->Id));

    // No save yet: as Run, and the folder is there before the engine starts.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Part().ContinueSave(), "");
    desktop.AnswerStart(1);
    Click("cmdContinue");
    ASSERT_EQ(desktop.starts.size(), 1u);
    EXPECT_TRUE(fs::is_directory(folder));

    const std::string first = WriteSave(folder, "doomsav0.dsg", 1'700'000'000);
    EXPECT_EQ(Part().ContinueSave(), first);
    const std::string newest = WriteSave(folder, "doomsav5.dsg", 1'700'000'500);
    WriteSave(folder, "doomsav2.dsg", 1'700'000'100);
    WriteSave(folder, "notes.txt", 1'800'000'000); // not a save of the engine's
    EXPECT_EQ(Part().ContinueSave(), newest);
    desktop.AnswerStart(2);
    Click("cmdContinue");
    EXPECT_EQ(desktop.starts.size(), 2u);

    // An engine that cannot load a save at start only runs.
    Pick("cmbEngines", 0);
    EXPECT_EQ(Part().ContinueSave(), "");
    // The plain setup has no saves of its own: Continue is Run.
    Pick("cmbPresets", 0);
    EXPECT_EQ(Part().ContinueSave(), "");
    desktop.AnswerStart(3);
    Click("cmdContinue");
    EXPECT_EQ(desktop.starts.size(), 3u);
}

TEST_F(Presets, TheSavesDialogListsLoadsOpensTheFolderAndTrashes) {
    TwoOfEach();
    Load();
    Pick("cmbEngines", 1);
    Pick("cmbIWADs", 1);
    NewPreset("Saved");
    const std::string folder = PresetFolder(state, Part().Chosen()->Id);
    WriteSave(folder, "doomsav1.dsg", 1'700'000'000);
    const std::string newest = WriteSave(folder, "doomsav2.dsg", 1'700'000'900);
    const std::string middle = WriteSave(folder, "doomsav3.dsg", 1'700'000'500);

    Click("cmdSaves");
    frmSaves* saves = Part().SavesWindow();
    ASSERT_NE(saves, nullptr);
    EXPECT_TRUE(saves->isVisible());
    auto* list = saves->findChild<QTreeWidget*>("lvwSaves");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // A save no reader knows shows its file name; newest first.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "doomsav2.dsg");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "doomsav3.dsg");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "doomsav1.dsg");

    desktop.AnswerOpenDocument(true);
    QTest::mouseClick(saves->findChild<QPushButton*>("cmdOpenFolder"), Qt::LeftButton);
    EXPECT_EQ(desktop.documents, Strings{folder});

    // Delete asks, then the trash takes the file.
    list->setCurrentItem(list->topLevelItem(1));
    desktop.AnswerYesNo(true);
    desktop.AnswerTrash(true);
    QTest::mouseClick(saves->findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(desktop.trashed, Strings{middle});
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // A No moves nothing; the Delete key asks as the button does.
    desktop.AnswerYesNo(false);
    QTest::mouseClick(saves->findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    desktop.AnswerYesNo(false);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(desktop.questions.size(), 3u);
    EXPECT_EQ(desktop.trashed.size(), 1u);

    // Load starts the game and closes the list.
    list->setCurrentItem(list->topLevelItem(0));
    desktop.AnswerStart(7);
    QTest::mouseClick(saves->findChild<QPushButton*>("cmdLoad"), Qt::LeftButton);
    EXPECT_EQ(desktop.starts.size(), 1u);
    EXPECT_FALSE(saves->isVisible());
    EXPECT_TRUE(fs::exists(newest));
}

// A vanilla save keeps MAP03 and E1M3 alike: the list shows the map the
// preset's game has.
TEST_F(Presets, TheSavesListNamesAVanillaSavesMapAsThePresetsGameHasIt) {
    TwoOfEach();
    Load();
    Pick("cmbEngines", 1);
    Pick("cmbIWADs", 0); // Doom: E1M1, E1M2
    NewPreset("Episodes");
    const std::string folder = PresetFolder(state, Part().Chosen()->Id);
    fs::create_directories(folder);
    std::string save = "by the river";
    save.resize(24, '\0');
    std::string version = "version 109";
    version.resize(16, '\0');
    save += version;
    save += std::string{'\2', '\1', '\2'}; // skill 3, episode 1, map 2
    save.resize(200, '\0');
    WriteFile(folder + "/doomsav0.dsg", save);

    Click("cmdSaves");
    auto* list = Part().SavesWindow()->findChild<QTreeWidget*>("lvwSaves");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "by the river");
    EXPECT_TRUE(list->topLevelItem(0)->text(1).startsWith("E1M2"))
        << list->topLevelItem(0)->text(1).toStdString();
    Part().SavesWindow()->hide();
}

TEST_F(Presets, AReorderedListFindsThePresetsEngineAndGameByTheirNames) {
    TwoOfEach();
    Load();
    Pick("cmbEngines", 1);
    Pick("cmbIWADs", 1);
    Pick("cmbMaps", 4);
    NewPreset("Mine");
    // The setup dialog puts the lists in another order and refills the box.
    std::swap(state.Engines[0], state.Engines[1]);
    std::swap(state.IWads[0], state.IWads[1]);
    window->SetupLists();
    EXPECT_EQ(Index("cmbEngines"), 0);
    EXPECT_EQ(Index("cmbIWADs"), 0);
    EXPECT_EQ(Control<QComboBox>("cmbMaps")->currentText(), "MAP05");
    EXPECT_EQ(Part().Chosen()->Choices.Engine, "Crispy Doom");
    EXPECT_EQ(Part().Chosen()->Choices.Game, state.IWads[0].Value);
}

TEST_F(Presets, APresetMayKeepTheEnginesOwnSettingsInItsFolder) {
    TwoOfEach();
    state.Engines[1].ConfigSwitch = "-config";
    Load();
    Pick("cmbEngines", 0);
    NewPreset("Mine");
    auto* own = window->findChild<QAction*>("itmOwnEngineConfig");
    Part().ChoicesChanged();        // as the menu reads itself when it opens
    EXPECT_FALSE(own->isEnabled()); // this engine names no configuration switch
    Pick("cmbEngines", 1);
    emit window->findChild<QPushButton*>("cmdPresets")->menu()->aboutToShow();
    ASSERT_TRUE(own->isEnabled());
    Selection choice;
    choice.Engine = 1;
    Part().FillPlaces(choice);
    const std::string folder = PresetFolder(state, Part().Chosen()->Id);
    EXPECT_EQ(choice.SaveFolder, folder);
    EXPECT_EQ(choice.EngineConfigFile, "");
    own->trigger(); // checks it
    EXPECT_TRUE(Part().Chosen()->OwnEngineConfig);
    choice = Selection{};
    choice.Engine = 1;
    Part().FillPlaces(choice);
    EXPECT_EQ(choice.EngineConfigFile, folder + "/Crispy_Doom.cfg");
    // Without a preset, no place at all.
    Pick("cmbPresets", 0);
    choice = Selection{};
    choice.Engine = 1;
    Part().FillPlaces(choice);
    EXPECT_EQ(choice.SaveFolder, "");
    EXPECT_EQ(choice.EngineConfigFile, "");
}

TEST_F(Presets, FilesOnTheCommandLineStartThePlainSetup) {
    TwoOfEach();
    PresetList list;
    Preset one;
    one.Id = "one1";
    one.Name = "One";
    one.Choices.Parameters = "-one";
    one.Choices.Files = {WriteText("own.wad")};
    list.Presets = {one};
    list.Chosen = "one1";
    list.HasPlain = true;
    list.Plain.Parameters = "-plain";
    StorePresets(state.Config, list);
    state.CommandLine = {dir.file("given.wad")};
    Load();
    EXPECT_EQ(Index("cmbPresets"), 0);
    EXPECT_EQ(Parameters(), "-plain");
    EXPECT_EQ(state.PWads.Items(), Strings{dir.file("given.wad")});
    // The preset kept its own files.
    EXPECT_EQ(Part().List().Presets[0].Choices.Files, Strings{dir.file("own.wad")});

    // Named on the command line, the preset takes them after its own.
    window.reset();
    window = std::make_unique<frmMain>(state, desktop, forms);
    window->Presets().SetStartPreset("One");
    window->Form_Load();
    EXPECT_EQ(Index("cmbPresets"), 1);
    EXPECT_EQ(Parameters(), "-one");
    EXPECT_EQ(state.PWads.Items(), (Strings{dir.file("own.wad"), dir.file("given.wad")}));
}

} // namespace
} // namespace kb::test
