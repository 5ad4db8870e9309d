// SPDX-License-Identifier: GPL-3.0-or-later
// The map box of the main window: filled from the chosen game, keeping the
// selected position, and the first-map action with its two messages.

#include "HostileZip.h"
#include "MainWindowHarness.h"
#include "WadBuilder.h"
#include "ZipBuilder.h"
#include "text/AsciiText.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace kb {
namespace {

using Strings = std::vector<std::string>;

class MapBox : public test::MainWindowHarness {
protected:
    // Game A has 5 maps, B 3 (in the order E1M3, E1M1, E1M2), C 10, and D's
    // file is missing.
    void FourGames() {
        AddGame("A", WriteWad("games/a.wad", Maps(5)));
        AddGame("B", WriteWad("games/b.wad", {"E1M3", "E1M1", "E1M2"}));
        AddGame("C", WriteWad("games/c.wad", Maps(10)));
        AddGame("D", PathOf("games/d.wad"));
    }

    QComboBox* Box() { return Control<QComboBox>("cmbMaps"); }
};

TEST_F(MapBox, ChoosingAGameKeepsTheMapsPositionNotItsName) {
    FourGames();
    struct Case {
        const char* what;
        int fromGame, fromMap; // -1: a name typed over the fourth map
        int toGame;
        Strings entries;
        int selected;
        int stored; // "map" afterwards
    };
    const Case cases[] = {
        {"fifth map, shorter list", 0, 4, 1, {"E1M3", "E1M1", "E1M2"}, 0, 0},
        {"second map, longer list", 0, 1, 2, Maps(10), 1, 1},
        {"the same game again", 0, 2, 0, Maps(5), 2, 2},
        {"a typed name", 0, -1, 2, Maps(10), 0, 0},
        {"the same name typed", 2, -1, 0, Maps(5), 3, 3},
        {"a missing game file", 0, 2, 3, {}, -1, 2},
        {"from a game without maps", 3, -1, 0, Maps(5), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store("iwad", Int16(c.fromGame));
        Store("map", Int16(c.fromMap < 0 ? 3 : c.fromMap));
        Load();
        if (c.fromMap < 0) {
            Box()->lineEdit()->selectAll();
            QTest::keyClicks(Box(), c.fromGame == 2 ? "MAP04" : "E4M1");
        }
        Pick("cmbIWADs", c.toGame);
        EXPECT_EQ(Stored("iwad"), Int16(c.toGame));
        EXPECT_EQ(Entries("cmbMaps"), c.entries);
        EXPECT_EQ(Box()->currentIndex(), c.selected);
        if (c.selected >= 0) {
            EXPECT_EQ(Box()->currentText().toStdString(), c.entries[c.selected]);
        }
        EXPECT_EQ(Stored("map"), Int16(c.stored));
    }
}

// The box stores positions as 16-bit numbers: the list ends with the last
// position that fits, and an entry that cannot be chosen says so.
TEST_F(MapBox, AListLongerThanTheBoxCanStoreEndsInANote) {
    test::WadBuilder wad("IWAD");
    for (int m = 0; m <= 32768; ++m) {
        wad.Map("M" + std::to_string(100000 + m));
    }
    AddGame("Huge", wad.Write(PathOf("games/huge.wad")));
    Store("iwad", Int16(0));
    Store("map", Int16(32767));
    Load();
    Show();
    ASSERT_EQ(Box()->count(), 32769);
    EXPECT_EQ(Box()->currentIndex(), 32767);
    EXPECT_EQ(Box()->currentText(), "M132767");
    EXPECT_EQ(Stored("map"), Int16(32767));
    const QModelIndex note = Box()->model()->index(32768, 0);
    EXPECT_EQ(note.data().toString(), "(more maps in the WAD than the list can hold)");
    EXPECT_FALSE(note.flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(note.flags() & Qt::ItemIsSelectable);
    // The keys pass over it.
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Down);
    EXPECT_EQ(Box()->currentIndex(), 32767);
    EXPECT_EQ(Stored("map"), Int16(32767));
}

// An additional file selected in the list, and a way to ask for its first map.
class FirstMap : public MapBox {
protected:
    void LoadWithFile(const std::string& file) {
        AddEngine("Engine");
        AddGame("Doom II", WriteWad("games/doom2.wad", Maps(32)));
        Store("engine", Int16(0));
        Store("iwad", Int16(0));
        Store("map", Int16(4));
        state.PWads.Add(file);
        Load();
        Show();
    }

    using Trigger = std::function<void()>;
    std::vector<std::pair<const char*, Trigger>> Triggers() {
        auto* list = Control<QListWidget>("lstFiles");
        return {
            {"button",
             [this] {
                 Click("cmdGetMapLump");
             }},
            {"menu item",
             [this] {
                 Control<QAction>("itmUseFirstMap")->trigger();
             }},
            {"double-click",
             [this, list] {
                 // Through the window, as the window system delivers it.
                 const QPoint entry = list->visualItemRect(list->item(0)).center();
                 QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                                    list->viewport()->mapTo(window.get(), entry));
             }},
        };
    }
};

TEST_F(FirstMap, SelectsTheLowestMapOfTheFileInTheMapBox) {
    // Lowest as text: MAP10 below MAP2x.
    LoadWithFile(WriteWad("Mods/Levels.WAD", {"MAP21", "MAP10", "MAP12"}, "PWAD"));
    for (const auto& [how, trigger] : Triggers()) {
        SCOPED_TRACE(how);
        Box()->setCurrentIndex(0);
        Store("map", Int16(0));
        trigger();
        EXPECT_EQ(Box()->currentIndex(), 9);
        EXPECT_EQ(Box()->currentText(), "MAP10");
        EXPECT_EQ(Stored("map"), Int16(9));
        EXPECT_TRUE(desktop.messages.empty());
    }
}

TEST_F(FirstMap, AMapTheGameLacksIsShownWithAWarningAndNotStored) {
    const std::string file = WriteWad("Mods/Extra Maps.wad", {"MAP34", "MAP33"}, "PWAD");
    LoadWithFile(file);
    const std::string lower = AsciiLower(file);
    for (const auto& [how, trigger] : Triggers()) {
        SCOPED_TRACE(how);
        Box()->setCurrentIndex(4);
        desktop.messages.clear();
        desktop.ExpectMessageBox();
        trigger();
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text,
                  "Warning: The map MAP33 does not appear in the game WAD.\r\n"
                  "Make sure you have selected the game WAD matching the one needed for " +
                      lower + ".");
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(Box()->currentIndex(), -1);
        EXPECT_EQ(Box()->currentText(), "MAP33");
        EXPECT_EQ(Stored("map"), Int16(4));
    }
    // Run takes the name shown.
    desktop.AnswerStart(1);
    Click("cmdRun");
    ASSERT_EQ(desktop.starts.size(), 1u);
    const Strings& arguments = desktop.starts[0].arguments;
    ASSERT_GE(arguments.size(), 2u);
    EXPECT_EQ(Strings(arguments.end() - 2, arguments.end()), (Strings{"-warp", "33"}));
}

TEST_F(FirstMap, AFileWithoutMapsIsReported) {
    const std::string sounds =
        test::WadBuilder("PWAD").Lump("DSPISTOL", "x").Write(PathOf("Mods/Sounds.WAD"));
    const std::string notAWad = WriteText("Mods/Readme.wad", "Not a WAD at all");
    const std::string missing = PathOf("Mods/Gone.wad");
    LoadWithFile(sounds);
    for (const std::string& file : {sounds, notAWad, missing}) {
        SCOPED_TRACE(file);
        state.PWads.Clear();
        state.PWads.Add(file);
        window->FillFileList();
        desktop.messages.clear();
        desktop.ExpectMessageBox();
        Control<QAction>("itmUseFirstMap")->trigger();
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, "There are no map lumps in " + AsciiLower(file) + ".");
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(Box()->currentIndex(), 4);
        EXPECT_EQ(Stored("map"), Int16(4));
    }
}

// Titles: shown after the names in the open list, looked up again when the
// additional files change; nothing stored or passed on changes.
class MapTitles : public MapBox {
protected:
    void SetUp() override {
        AddEngine("Engine");
        test::WadBuilder game("IWAD");
        game.Map("MAP01").Map("MAP02").Map("MAP03");
        game.Lump("DEHACKED", "[STRINGS]\nHUSTR_1 = MAP01: Gate\nHUSTR_3 = MAP03: Keep\n");
        AddGame("Game", game.Write(PathOf("games/game.wad")));
        Store("engine", Int16(0));
        Store("iwad", Int16(0));
        Store("skill", Int16(2));
        Store("map", Int16(2));
    }

    QStringList Shown() {
        QStringList shown;
        for (int i = 0; i < Box()->count(); ++i) {
            shown << Box()->model()->index(i, 0).data(Qt::DisplayRole).toString();
        }
        return shown;
    }
    // The titles come from the part's thread: true once the list shows these.
    bool Shows(const QStringList& expected) {
        return QTest::qWaitFor([&] { return Shown() == expected; });
    }
};

TEST_F(MapTitles, FollowTheFilesAndKeepTheSelection) {
    const std::string pk3 = test::ZipBuilder()
                                .Entry("umapinfo.txt", "MAP MAP02 { levelname = \"Tower\" }")
                                .Entry("maps/map02.wad", "x")
                                .Write(PathOf("mods/tower.pk3"));
    Load();
    // The list is there at once, the titles once the window has been drawn.
    EXPECT_EQ(Shown(), (QStringList{"MAP01", "MAP02", "MAP03"}));
    Show();
    EXPECT_TRUE(Shows({"MAP01  Gate", "MAP02", "MAP03  Keep"})) << Shown().join('|').toStdString();
    // The box's own line holds the name alone, as before.
    EXPECT_EQ(Box()->currentText(), "MAP03");
    EXPECT_EQ(Entries("cmbMaps"), (Strings{"MAP01", "MAP02", "MAP03"}));

    desktop.AnswerOpenFiles({pk3});
    Click("cmdAdd");
    EXPECT_TRUE(Shows({"MAP01  Gate", "MAP02  Tower", "MAP03  Keep"}));
    EXPECT_EQ(Box()->currentIndex(), 2);
    EXPECT_EQ(Box()->currentText(), "MAP03");
    EXPECT_EQ(Stored("map"), Int16(2));

    // A name typed over the selection stays through a refresh.
    Box()->lineEdit()->setText("MAP31");
    Control<QListWidget>("lstFiles")->setCurrentRow(0);
    Click("cmdRemove");
    EXPECT_TRUE(Shows({"MAP01  Gate", "MAP02", "MAP03  Keep"}));
    EXPECT_EQ(Box()->currentText(), "MAP31");
    EXPECT_EQ(Stored("map"), Int16(2));

    // Choosing a titled entry stores its position and Run passes its name.
    Pick("cmbMaps", 0);
    EXPECT_EQ(Box()->currentText(), "MAP01");
    EXPECT_EQ(Stored("map"), Int16(0));
}

TEST_F(MapTitles, ReorderingTheFilesChangesWhichTitleWins) {
    for (const char* name : {"A", "B"}) {
        state.PWads.Add(test::WadBuilder()
                            .Lump("MAPINFO", std::string("map MAP02 \"") + name + "\"")
                            .Write(PathOf(std::string("mods/") + name + ".wad")));
    }
    Load();
    Show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown().front() != "MAP01"; }));
    EXPECT_EQ(Shown()[1], "MAP02  B");
    auto* list = Control<QListWidget>("lstFiles");
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    ASSERT_EQ(state.PWads.Item(1), PathOf("mods/A.wad"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown()[1] == "MAP02  A"; }));
    EXPECT_EQ(Box()->currentIndex(), 2);
    EXPECT_EQ(Stored("map"), Int16(2));
}

TEST_F(MapTitles, AHostileFileHoldsUpNeitherTheWindowNorTheOtherFiles) {
    // Entries that fail their checksum after 4 MiB, 65,535 entries at one
    // header: the window's thread never reads them, and what they cost is
    // bounded, so the sound file after them still gives its title.
    test::WriteFile(PathOf("mods/crc.pk3"), test::CrcFailingPk3(5, (4 << 20) - 1));
    test::WriteFile(PathOf("mods/same.pk3"),
                    test::OneHeaderPk3(65535, 100, test::HostileZip::kBadCrc));
    state.PWads.Add(PathOf("mods/crc.pk3"));
    state.PWads.Add(PathOf("mods/same.pk3"));
    state.PWads.Add(
        test::WadBuilder().Lump("MAPINFO", "map MAP02 \"After\"").Write(PathOf("mods/after.wad")));
    Load();
    Show();
    // The box is there to use meanwhile.
    Pick("cmbMaps", 0);
    EXPECT_EQ(Stored("map"), Int16(0));
    EXPECT_TRUE(Shows({"MAP01  Gate", "MAP02  After", "MAP03  Keep"}));
    EXPECT_EQ(Box()->currentText(), "MAP01");
}

TEST_F(MapTitles, AnOriginalGameShowsTheShippedTitles) {
    std::filesystem::copy_file(KB_SOURCE_DIR "/data/maptitles.cfg",
                               state.ProgramFolder + "/maptitles.cfg");
    AddGame("Doom II", WriteWad("games/DOOM2.WAD", Maps(32)));
    Store("iwad", Int16(1));
    Load();
    Show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown().front() != "MAP01"; }));
    EXPECT_EQ(Shown().front(), "MAP01  Entryway");
    EXPECT_EQ(Shown().back(), "MAP32  Grosse");
    EXPECT_EQ(Box()->currentText(), "MAP03");
}

TEST_F(MapTitles, UseFirstMapReadsAPk3) {
    state.PWads.Add(test::ZipBuilder()
                        .Entry("maps/MAP03.wad", "x")
                        .Entry("maps/map02.wad", "x")
                        .Write(PathOf("mods/two.pk3")));
    Store("map", Int16(0));
    Load();
    Show();
    EXPECT_TRUE(Control<QAction>("itmUseFirstMap")->isEnabled());
    Click("cmdGetMapLump");
    EXPECT_EQ(Box()->currentIndex(), 1);
    EXPECT_EQ(Box()->currentText(), "MAP02");
    EXPECT_EQ(Stored("map"), Int16(1));
    EXPECT_TRUE(desktop.messages.empty());
}

} // namespace
} // namespace kb
