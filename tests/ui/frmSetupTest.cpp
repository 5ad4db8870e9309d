// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog as a user meets it: its lists and buttons, each button's
// outcome on the records and on the lists, and Accept's effect on the main
// window. Real widgets; only the choosers and boxes are scripted.

#include "ui/frmSetup.h"

#include "DialogsHarness.h"
#include "desktop/Desktop.h"
#include "text/AsciiText.h"
#include "ui/Twips.h"
#include "ui/frmEngineSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kb::test {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

// A test fills the records in state, calls Open, queues the scripted answers on desktop and then
// drives the real widgets by object name. Outcomes are checked twice: on the records through state
// or Titles, and on the widgets through RowsOf and SelectedRow. Records changed directly after
// Open do not reach the rows until SetupLists runs.
class SetupDialog : public DialogsHarness {
protected:
    // One detection entry, keyed by a lower-case file name, is enough for both outcomes:
    // freedoom2.wad gets a suggested title and every other file name gets none.
    SetupDialog() { state.AutoDetect.InputConfiguration("freedoom2.wad = \"Freedoom: Phase 2\";"); }

    // Loads every window and shows the setup dialog alone.
    void Open() {
        LoadAll();
        ShowAlone(*setup);
    }

    QTreeWidget* List(const char* name) { return In<QTreeWidget>(*setup, name); }
    // Reads both columns from the widget, top to bottom, so a comparison covers what the user sees
    // and in which order. An empty list gives empty Rows.
    Rows RowsOf(const char* name) {
        Rows rows;
        QTreeWidget* list = List(name);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.emplace_back(item->text(0).toStdString(), item->text(1).toStdString());
        }
        return rows;
    }
    // Returns -1 for an empty list, for no selection and for a selection that is not the current
    // item.
    int SelectedRow(const char* name) {
        QTreeWidget* list = List(name);
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        // Qt tracks the highlighted row and the current row separately. A dialog that moved just
        // one of them would leave the keyboard and the buttons on different rows, so both must
        // agree here.
        if (selected.size() != 1 || selected.front() != list->currentItem()) {
            return -1;
        }
        return list->indexOfTopLevelItem(selected.front());
    }
    // The row must exist. With twice set, the plain click comes first and selects the row, so the
    // double-click lands on a row that is already current.
    void ClickRow(const char* name, int row, bool twice = false) {
        QTreeWidget* list = List(name);
        // The rectangle is in viewport coordinates, which is why the events go to the viewport and
        // not to the list itself.
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        if (twice) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }
    }
    // The click is delivered before this returns, together with any chooser or box it opens, so
    // their answers must be queued beforehand.
    void Press(const char* button) {
        QTest::mouseClick(In<QPushButton>(*setup, button), Qt::LeftButton);
    }
    // Reads the names from the records, not from the list, so that a test can tell a changed
    // record from a changed row.
    Strings Titles() const {
        Strings titles;
        for (const NameValue& game : state.IWads) {
            titles.push_back(game.Name);
        }
        return titles;
    }
    // Three games A, B and C, each in its own file.
    void ThreeGames() {
        for (const char* name : {"A", "B", "C"}) {
            AddGame(name, WriteWad(std::string("games/") + name + ".wad", Maps(1)));
        }
    }
};

// Positions and sizes are in twips, relative to the dialog. The caption is compared for labels and
// buttons only; the lists leave it empty.
struct Place {
    const char* name;
    const char* caption;
    int left, top, width, height;
};

// The right edges line up: 180 + 5715 for the lists, 4680 + 1215 for Add, 4620 + 1275 for Settings
// and 4320 + 1575 for Accept all give 5895, which leaves 180 of the dialog's 6075.
const Place kPlaces[] = {
    {"lblIWADs", "Game WADs", 240, 180, 1155, 195},
    {"lvwIWADs", "", 180, 420, 5715, 1755},
    {"cmdRename", "Rename", 2040, 2220, 1215, 315},
    {"cmdRemove", "Remove", 3360, 2220, 1215, 315},
    {"cmdAdd", "Add", 4680, 2220, 1215, 315},
    {"lblEngines", "Engines", 240, 2940, 675, 195},
    {"lvwEngines", "", 180, 3180, 5715, 1755},
    {"cmdPath", "Path...", 3240, 4980, 1275, 315},
    {"cmdEngineSettings", "Settings...", 4620, 4980, 1275, 315},
    {"cmdOK", "Accept", 4320, 5640, 1575, 375},
};

TEST_F(SetupDialog, IsLaidOutFromItsTableAndListsTheRecords) {
    AddEngine("Chocolate Doom");
    // An empty path shows that the slash is added without looking at the path: the row reads "/".
    AddEngine("PrBoom+").Path = "";
    AddGame("Doom II", "/games/doom2.wad");
    Open();
    EXPECT_EQ(setup->windowTitle(), "Program setup");
    EXPECT_EQ(setup->size(), TwipsSize(6075, 6195, LayoutFactor(*setup)));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(setup->minimumSize(), setup->maximumSize());
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        QWidget* control = In(*setup, place.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), setup);
        EXPECT_EQ(control->geometry(), TwipsRect(place.left, place.top, place.width, place.height,
                                                 LayoutFactor(*setup)));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text().toStdString(), place.caption);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text().toStdString(), place.caption);
            // Accept must be the one default button, since the default button is what Enter
            // presses in a dialog.
            EXPECT_EQ(button->isDefault(), std::string(place.name) == "cmdOK");
        }
    }
    for (const char* name : {"lvwIWADs", "lvwEngines"}) {
        SCOPED_TRACE(name);
        QTreeWidget* list = List(name);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->headerItem()->text(0), "Name");
        EXPECT_EQ(list->headerItem()->text(1), "File");
        EXPECT_EQ(list->header()->sectionSize(0), TwipsToPixels(1500, LayoutFactor(*setup)));
        // The second column takes whatever the first leaves of the viewport, so the two fill it
        // exactly and no sideways scrolling is needed.
        EXPECT_EQ(list->header()->sectionSize(0) + list->header()->sectionSize(1),
                  list->viewport()->width());
        EXPECT_FALSE(list->rootIsDecorated());
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        // Both lists start with their first row selected, so the buttons have a row to act on
        // before any click.
        EXPECT_EQ(SelectedRow(name), 0);
    }
    EXPECT_EQ(RowsOf("lvwIWADs"), (Rows{{"Doom II", "/games/doom2.wad"}}));
    EXPECT_EQ(RowsOf("lvwEngines"),
              (Rows{{"Chocolate Doom", state.Engines[0].Path + "/"}, {"PrBoom+", "/"}}));

    // An engine found as a Flatpak shows how it is started.
    state.Engines[1].Flatpak = "org.example.Port";
    // The folder is filled in too, so the row proves that the Flatpak name wins over the path when
    // both are present.
    state.Engines[1].Path = "/var/lib/flatpak/exports/bin";
    setup->SetupLists();
    EXPECT_EQ(RowsOf("lvwEngines")[1],
              (Rows::value_type{"PrBoom+", "flatpak run org.example.Port"}));
}

TEST_F(SetupDialog, KeyboardWalksInOrderEscapeDoesNothingAndEnterAccepts) {
    AddEngine("Chocolate Doom");
    Open();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "lvwIWADs");
    Strings walked;
    // There are eight stops, so the eighth Tab must come back to the list that had the focus at
    // the start. A ninth focusable control would break the circle.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(walked, (Strings{"cmdRename", "cmdRemove", "cmdAdd", "lvwEngines", "cmdPath",
                               "cmdEngineSettings", "cmdOK", "lvwIWADs"}));

    // The walk ended on the game list, so that is where Escape arrives. A plain QDialog would be
    // rejected and hidden by this key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(setup->isVisible());
    // Enter in a list presses Accept, which hides the dialog.
    List("lvwEngines")->setFocus();
    QTest::keyClick(List("lvwEngines"), Qt::Key_Return);
    EXPECT_FALSE(setup->isVisible());
}

TEST_F(SetupDialog, AddsAGameWadWithTheTitleSuggestedForItsLowerCaseName) {
    ThreeGames();
    Open();
    // Selects a row other than the first, so that the later check can tell a kept selection from
    // one reset to row 0 or moved to the new game in row 3.
    ClickRow("lvwIWADs", 1);
    const std::string path = WriteWad("Free Games/FreeDoom2.WAD", Maps(32));
    // The answers are queued in the order the dialog asks: first the file, then the name.
    desktop.AnswerOpenFiles({path});
    desktop.AnswerInputBox("Freedoom: Phase 2");
    Press("cmdAdd");

    ASSERT_EQ(desktop.openRequests.size(), 1u);
    const OpenFileRequest& asked = desktop.openRequests[0];
    EXPECT_EQ(asked.title, "Please select a game WAD");
    EXPECT_EQ(asked.filters, (std::vector<FileFilter>{{"WAD files (*.wad)", "*.wad"},
                                                      {"All files (*.*)", "*.*"}}));
    EXPECT_TRUE(asked.mustExist);
    EXPECT_FALSE(asked.multiple);
    ASSERT_EQ(desktop.inputs.size(), 1u);
    EXPECT_EQ(desktop.inputs[0].title, "Enter a name");
    // Only the prompt shows the path in lower case; the record checked below keeps the capitals of
    // "FreeDoom2.WAD".
    EXPECT_EQ(desktop.inputs[0].prompt,
              "Please enter the formal name of the game WAD " + AsciiLower(path) + ".");
    // The suggestion is checked by itself because the scripted answer happens to be the same text.
    // FreeDoom2.WAD must match the entry for freedoom2.wad, so the lookup ignores case.
    EXPECT_EQ(desktop.inputs[0].defaultText, "Freedoom: Phase 2");

    // The path as the chooser gave it; the chooser's folder is remembered.
    EXPECT_EQ(state.IWads.back(), (NameValue{"Freedoom: Phase 2", path}));
    EXPECT_EQ(ValueText(Stored("lastdir")), PathOf("Free Games"));
    EXPECT_EQ(RowsOf("lvwIWADs").back(), std::make_pair(std::string("Freedoom: Phase 2"), path));
    EXPECT_EQ(RowsOf("lvwIWADs").size(), 4u);
    // The list now has four rows, yet the selection stays on B.
    EXPECT_EQ(SelectedRow("lvwIWADs"), 1);

    // The same file again, under a name the auto-detection file does not know.
    const std::string other = WriteWad("games/mine.wad", Maps(1));
    // The detection text has no entry for mine.wad, so the name box must open empty.
    desktop.AnswerOpenFiles({other});
    desktop.AnswerInputBox("Mine");
    Press("cmdAdd");
    // Requests pile up over the whole test, so index 1 is the name box of the second Add.
    EXPECT_EQ(desktop.inputs[1].defaultText, "");
    EXPECT_EQ(Titles(), (Strings{"A", "B", "C", "Freedoom: Phase 2", "Mine"}));
}

// The four files cover a patch WAD, text without the WAD mark, an empty file and one that ends
// after three of the mark's four letters. The short ones must be refused like the others, with the
// same message.
TEST_F(SetupDialog, RefusesPatchWadsAndFilesThatAreNoWad) {
    Open();
    const std::string refused[] = {
        WriteWad("mods/maps.wad", Maps(2), "PWAD"),
        WriteText("mods/readme.wad", "not a WAD at all"),
        WriteText("mods/empty.wad", ""),
        WriteText("mods/short.wad", "IWA"),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // Cleared for each file, so that one message, at index 0, belongs to this press.
        desktop.messages.clear();
        desktop.AnswerOpenFiles({path});
        desktop.ExpectMessageBox();
        Press("cmdAdd");
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text,
                  "Please select a game IWAD. The file you selected was a patch WAD.");
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    }
    // The inputs are not cleared in the loop, so this one check shows that the name was never
    // asked for any of the four files.
    EXPECT_TRUE(desktop.inputs.empty());
    EXPECT_TRUE(state.IWads.empty());
    EXPECT_TRUE(RowsOf("lvwIWADs").empty());
}

TEST_F(SetupDialog, CancellingTheChooserOrTheNameAddsNothing) {
    ThreeGames();
    Open();
    // An empty answer stands for a cancelled chooser.
    desktop.AnswerOpenFiles({});
    Press("cmdAdd");
    desktop.AnswerOpenFiles({WriteWad("games/freedoom2.wad", Maps(1))});
    desktop.AnswerInputBox(""); // Cancel, or OK on an emptied box
    Press("cmdAdd");
    // One name box over two presses: the first press ends at the cancelled chooser, the second
    // gets as far as the name and ends there.
    EXPECT_EQ(desktop.inputs.size(), 1u);
    EXPECT_EQ(Titles(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(RowsOf("lvwIWADs").size(), 3u);
}

TEST_F(SetupDialog, ANameWithABarIsRefusedAndAskedForAgain) {
    ThreeGames();
    Open();
    const std::string path = WriteWad("games/freedoom2.wad", Maps(1));
    // The script follows the dialog's loop: file, refused name, warning, then the name once more.
    // The chooser is not opened a second time.
    desktop.AnswerOpenFiles({path});
    desktop.AnswerInputBox("Freedoom|2");
    desktop.ExpectMessageBox();
    desktop.AnswerInputBox("Freedoom 2");
    Press("cmdAdd");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "A game WAD's name cannot contain \"|\".");
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    ASSERT_EQ(desktop.inputs.size(), 2u);
    EXPECT_EQ(desktop.inputs[1].prompt, desktop.inputs[0].prompt);
    // The second box offers the refused text for correction, not the title suggested from the file
    // name.
    EXPECT_EQ(desktop.inputs[1].defaultText, "Freedoom|2");
    EXPECT_EQ(state.IWads.back(), (NameValue{"Freedoom 2", path}));

    // Renaming the same way; cancelling the second ask keeps the old name.
    ClickRow("lvwIWADs", 0);
    desktop.AnswerInputBox("A|B");
    desktop.ExpectMessageBox();
    desktop.AnswerInputBox("");
    Press("cmdRename");
    // Both counts run on from the Add above: this is the second warning, and the rename's two
    // boxes are inputs 2 and 3.
    EXPECT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.inputs[3].defaultText, "A|B");
    EXPECT_EQ(Titles(), (Strings{"A", "B", "C", "Freedoom 2"}));
}

TEST_F(SetupDialog, RenameAsksWithTheUpperCasePathAndIgnoresAnEmptyName) {
    ThreeGames();
    Open();
    // The name box opens inside the double-click, so its answer has to be waiting before ClickRow
    // is called.
    desktop.AnswerInputBox("The third");
    ClickRow("lvwIWADs", 2, true); // a double-click renames
    // ClickRow sends a click and then a double-click, and one box in total shows that the plain
    // click only selects.
    ASSERT_EQ(desktop.inputs.size(), 1u);
    desktop.AnswerInputBox("");
    Press("cmdRename");
    ASSERT_EQ(desktop.inputs.size(), 2u);
    EXPECT_EQ(desktop.inputs[0].title, "Enter a name");
    // Rename shows the path in upper case, while the prompt for a new game shows it in lower case.
    EXPECT_EQ(desktop.inputs[0].prompt,
              "Please enter the name of the game WAD " + AsciiUpper(PathOf("games/C.wad")) + ".");
    // Each box offers the current name: "C" at first, and "The third" once the double-click has
    // stored it. The empty answer then changes nothing.
    EXPECT_EQ(desktop.inputs[0].defaultText, "C");
    EXPECT_EQ(desktop.inputs[1].defaultText, "The third");
    EXPECT_EQ(Titles(), (Strings{"A", "B", "The third"}));
    EXPECT_EQ(RowsOf("lvwIWADs")[2].first, "The third");
    EXPECT_EQ(SelectedRow("lvwIWADs"), 2);
}

// After a removal the selection stays on the same row number if that row still exists. Removing B
// from A, B, C selects C, now row 1. Removing C leaves no row 2, and the selection goes to row 0,
// not to the new last row.
TEST_F(SetupDialog, RemoveKeepsTheRowNumberAndTheLastRowMovesTheSelectionToTheFirst) {
    struct Case {
        int row;
        Strings left;
        int selected;
    };
    const Case cases[] = {
        {0, {"B", "C"}, 0},
        {1, {"A", "C"}, 1},
        {2, {"A", "B"}, 0},
    };
    ThreeGames();
    Open();
    // A copy, because each case removes one of the records and the next one starts from all three.
    const std::vector<NameValue> three = state.IWads;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        state.IWads = three;
        // The rows must be rebuilt after the records are put back; otherwise the click could aim
        // at a row that no longer exists.
        setup->SetupLists();
        ClickRow("lvwIWADs", c.row);
        Press("cmdRemove");
        EXPECT_EQ(Titles(), c.left);
        EXPECT_EQ(RowsOf("lvwIWADs").size(), 2u);
        EXPECT_EQ(SelectedRow("lvwIWADs"), c.selected);
    }
    // Down to an empty list, where Remove and Rename do nothing (and ask nothing).
    Press("cmdRemove");
    // The last case left A and B with row 0 selected, so the two presses remove A and then B.
    Press("cmdRemove");
    EXPECT_TRUE(state.IWads.empty());
    EXPECT_TRUE(RowsOf("lvwIWADs").empty());
    EXPECT_EQ(SelectedRow("lvwIWADs"), -1);
    Press("cmdRemove");
    Press("cmdRename");
    // This covers the whole test, so it also shows that none of the removals above asked for
    // confirmation.
    EXPECT_TRUE(desktop.calls.empty());
}

// The main window's game is stored as a position, so removing a game above it shifts what that
// number means. With C stored as 2, removing A puts C at 1, and the stored value must drop to 1 as
// well.
TEST_F(SetupDialog, RemovingAGameAboveTheMainWindowsGameKeepsThatGame) {
    struct Case {
        int stored;
        int removed;
        int left; // the stored position afterwards
    };
    const Case cases[] = {
        {2, 0, 1}, {2, 1, 1},   {1, 0, 0}, // above it: the same game, one place up
        {1, 1, 1}, {0, 0, 0},              // itself: the position stays (the next game)
        {0, 2, 0}, {-1, 0, -1},            // below it, or none selected: unchanged
    };
    ThreeGames();
    Open();
    const std::vector<NameValue> three = state.IWads;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " less " + std::to_string(c.removed));
        state.IWads = three;
        setup->SetupLists();
        // Stored before the removal, since the removal is what adjusts it.
        Store("iwad", Int16(c.stored));
        ClickRow("lvwIWADs", c.removed);
        Press("cmdRemove");
        EXPECT_EQ(Stored("iwad"), Int16(c.left));
    }
}

// A position past the end becomes the last game: 3 with two games gives 1. With no games it
// becomes -1, and a position of -1 stays -1 even when there are games to choose from.
TEST_F(SetupDialog, AcceptKeepsTheMainWindowsGameInsideTheList) {
    struct Case {
        int stored;
        int games;
        int accepted;
    };
    const Case cases[] = {{3, 2, 1}, {0, 2, 0}, {1, 2, 1}, {0, 0, -1}, {-1, 1, -1}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Only the records are replaced, without SetupLists: the expected values follow from the
        // number of records.
        state.IWads.clear();
        for (int i = 0; i < c.games; ++i) {
            AddGame("Game " + std::to_string(i), "/games/" + std::to_string(i) + ".wad");
        }
        Store("iwad", Int16(c.stored));
        // Accept hid the dialog in the case before, so it has to be shown again for each one.
        ShowAlone(*setup);
        Press("cmdOK");
        EXPECT_EQ(Stored("iwad"), Int16(c.accepted));
        EXPECT_FALSE(setup->isVisible());
    }
}

TEST_F(SetupDialog, FromTheMainWindowItIsModalAndAcceptRefreshesTheGameBox) {
    AddEngine("Chocolate Doom");
    AddGame("Doom", WriteWad("games/doom.wad", {"E1M1"}));
    Store("iwad", Int16(0));
    LoadAll();
    Show();
    bool ran = false;
    // Click on cmdSetup does not return while the modal dialog is open, so the steps inside it are
    // queued first and run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_TRUE(setup->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), setup);
        desktop.AnswerOpenFiles({WriteWad("games/doom2.wad", Maps(3))});
        desktop.AnswerInputBox("Doom II");
        Press("cmdAdd");
        // Doom II was added as row 1. Removing Doom from row 0 moves it up to position 0, which is
        // the position already stored.
        ClickRow("lvwIWADs", 0);
        Press("cmdRemove");
        // The main window has not changed yet.
        EXPECT_EQ(Entries("cmbIWADs"), (Strings{"Doom"}));
        Press("cmdOK");
    });
    Click("cmdSetup");
    // Without this check, a dialog that never opened would skip every expectation in the queued
    // steps unnoticed.
    ASSERT_TRUE(ran);
    EXPECT_FALSE(setup->isVisible());
    // Doom II is now the first game, at the stored position: its maps show.
    EXPECT_EQ(Entries("cmbIWADs"), (Strings{"Doom II"}));
    EXPECT_EQ(Control<QComboBox>("cmbIWADs")->currentIndex(), 0);
    EXPECT_EQ(Entries("cmbMaps"), Maps(3));

    // Shown again, it keeps its lists; closing it otherwise changes nothing else.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(RowsOf("lvwIWADs").size(), 1u);
        setup->close();
    });
    // Emptied behind the dialog's back: if showing or closing it rebuilt anything from the
    // records, the single row or the main window's Doom II would be gone.
    state.IWads.clear();
    Click("cmdSetup");
    EXPECT_EQ(Entries("cmbIWADs"), (Strings{"Doom II"}));
}

TEST_F(SetupDialog, PathStoresTheChosenFolderAsGivenAndShowsItWithASlash) {
    AddEngine("Chocolate Doom", "Chocolate-Doom");
    // Found as a Flatpak at start-up: the folder chosen replaces it, and is stored.
    EngineInfo& found = AddEngine("PrBoom+", "prboom-plus");
    found.Path = "/var/lib/flatpak/exports/bin";
    found.FoundAsFlatpak = true;
    // The first engine is marked too, so that the cancelled chooser below can be seen to leave the
    // mark in place.
    state.Engines[0].FoundAsFlatpak = true;
    Open();
    ClickRow("lvwEngines", 1);
    desktop.AnswerFolder("/usr/games");
    Press("cmdPath");
    ASSERT_EQ(desktop.folderRequests.size(), 1u);
    EXPECT_EQ(desktop.folderRequests[0], "Please select the folder in which prboom-plus resides.");
    // The record keeps the folder without a slash, "/usr/games"; the slash in the row is added for
    // display only.
    EXPECT_EQ(state.Engines[1].Path, "/usr/games");
    EXPECT_FALSE(state.Engines[1].FoundAsFlatpak);
    EXPECT_EQ(RowsOf("lvwEngines")[1],
              std::make_pair(std::string("PrBoom+"), std::string("/usr/games/")));
    EXPECT_EQ(SelectedRow("lvwEngines"), 1);

    ClickRow("lvwEngines", 0);
    desktop.AnswerFolder(""); // cancelled
    Press("cmdPath");
    // The engine was added with "Chocolate-Doom"; the prompt shows it in lower case.
    EXPECT_EQ(desktop.folderRequests[1],
              "Please select the folder in which chocolate-doom resides.");
    EXPECT_EQ(state.Engines[0].Path, PathOf("engines of Chocolate Doom"));
    EXPECT_TRUE(state.Engines[0].FoundAsFlatpak);
}

TEST_F(SetupDialog, WithoutEnginesPathAndSettingsDoNothing) {
    Open();
    EXPECT_TRUE(RowsOf("lvwEngines").empty());
    EXPECT_EQ(SelectedRow("lvwEngines"), -1);
    // No answer is queued and nothing is set to close a window, so both presses must return by
    // themselves.
    Press("cmdPath");
    Press("cmdEngineSettings");
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_FALSE(engineSettings->isVisible());
}

TEST_F(SetupDialog, SettingsOpensTheSelectedEnginesOptions) {
    AddEngine("Chocolate Doom").Parameters = {{"No music", "-nomusic"}};
    AddEngine("PrBoom+").Parameters = {{"No sound", "-nosound"}};
    Open();
    std::vector<std::string> shown;
    // Each call closes one window, so it must be repeated before every opening, and ahead of the
    // press, which does not return until the settings window is gone.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            shown.push_back(engineSettings->windowTitle().toStdString());
            EXPECT_EQ(QApplication::activeModalWidget(), engineSettings);
            QTest::mouseClick(In<QPushButton>(*engineSettings, "cmdAccept"), Qt::LeftButton);
        });
    };
    // Row 1 is not the row selected at the start, so the title proves that the button follows the
    // selection.
    ClickRow("lvwEngines", 1);
    closeWhenShown();
    Press("cmdEngineSettings");
    closeWhenShown();
    ClickRow("lvwEngines", 0, true); // a double-click does the same
    EXPECT_EQ(shown, (Strings{"Engine settings of PrBoom+", "Engine settings of Chocolate Doom"}));
    EXPECT_FALSE(engineSettings->isVisible());
    EXPECT_TRUE(setup->isVisible());
}

} // namespace
} // namespace kb::test
