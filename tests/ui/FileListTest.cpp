// SPDX-License-Identifier: GPL-3.0-or-later
// The additional files list of the main window: where its entries come
// from, Add, Remove and Clear, the controls that follow the selected entry,
// the right-button menu, the tool tip and the accompanying text file.

#include "MainWindowHarness.h"

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWindow>

namespace kb {
namespace {

using Strings = std::vector<std::string>;

class FileList : public test::MainWindowHarness {
protected:
    QListWidget* List() { return Control<QListWidget>("lstFiles"); }
    Strings Shown() {
        Strings entries;
        for (int i = 0; i < List()->count(); ++i) {
            entries.push_back(List()->item(i)->text().toStdString());
        }
        return entries;
    }
    int Selected() {
        const auto selected = List()->selectedItems();
        return selected.isEmpty() ? -1 : List()->row(selected.front());
    }
    // Map button, map menu item, text button, text menu item.
    std::vector<bool> Enabled() {
        return {
            Control("cmdGetMapLump")->isEnabled(), Control<QAction>("itmUseFirstMap")->isEnabled(),
            Control("cmdShowTextFile")->isEnabled(), Control<QAction>("itmViewText")->isEnabled()};
    }
    void LoadWith(const Strings& files) {
        for (const std::string& file : files) {
            state.PWads.Add(file);
        }
        Load();
    }
    // In the list's free space below its last entry.
    QPoint BelowTheLast() {
        const QRect last = List()->visualItemRect(List()->item(List()->count() - 1));
        EXPECT_GT(List()->viewport()->height(), last.bottom() + 12);
        return List()->viewport()->mapTo(window.get(), QPoint(5, last.bottom() + 10));
    }
    // Through the window, as the window system delivers it.
    QPoint AtEntry(int row) {
        const QRect entry = List()->visualItemRect(List()->item(row));
        return List()->viewport()->mapTo(window.get(),
                                         QPoint(entry.left() + 5, entry.center().y()));
    }
};

TEST_F(FileList, FilesTheProgramWasStartedWithReplaceTheSavedList) {
    struct Case {
        const char* what;
        Strings arguments, saved, shown;
    };
    const Case cases[] = {
        {"arguments",
         {"/wads/a.wad", "/my wads/b c.wad"},
         {"/old.wad"},
         {"/wads/a.wad", "/my wads/b c.wad"}},
        {"an empty argument", {""}, {"/old.wad"}, {""}},
        {"the saved list", {}, {"/c.wad", "/a.wad", "/b.deh"}, {"/c.wad", "/a.wad", "/b.deh"}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.CommandLine = c.arguments;
        state.PWads.Clear();
        LoadWith(c.saved);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(state.PWads.Items(), c.shown);
        EXPECT_EQ(Selected(), c.shown.empty() ? -1 : 0);
        // Nothing selected, nothing to act on.
        if (c.shown.empty()) {
            EXPECT_EQ(Enabled(), std::vector<bool>(4, false));
        }
    }
}

TEST_F(FileList, AddAppendsTheChosenFilesAndLeavesTheSelectionWhereItWas) {
    LoadWith({"/first.wad"});
    struct Case {
        const char* what;
        Strings chosen, added;
    };
    const Case cases[] = {
        {"one file", {"/wads/x.wad"}, {"/wads/x.wad"}},
        {"two together",
         {"/my wads/b.wad", "/my wads/a.deh"},
         {"/my wads/b.wad", "/my wads/a.deh"}},
        {"two in the root", {"/a.wad", "/b.wad"}, {"/a.wad", "/b.wad"}},
        {"two folders at once",
         {"/data/music.wad", "/data dir/doom one.wad"},
         {"/data/music.wad", "/data dir/doom one.wad"}},
        {"a folder and one inside it",
         {"/wads/x.wad", "/wads/new/y.wad"},
         {"/wads/x.wad", "/wads/new/y.wad"}},
        {"the same file again", {"/wads/x.wad"}, {"/wads/x.wad"}},
        {"cancelled", {}, {}},
    };
    Strings expected = {"/first.wad"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.AnswerOpenFiles(c.chosen);
        QSignalSpy changes(window.get(), &frmMain::choicesChanged);
        Click("cmdAdd");
        EXPECT_EQ(changes.count(), c.added.empty() ? 0 : 1) << "one change, however many files";
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(state.PWads.Items(), expected);
        EXPECT_EQ(Selected(), 0);
    }
    EXPECT_EQ(Stored("lastdir"), SettingValue(std::string("/wads")));

    const OpenFileRequest& request = desktop.openRequests.front();
    EXPECT_EQ(request.title, "Please select the WAD file you want to add");
    EXPECT_TRUE(request.multiple);
    EXPECT_TRUE(request.mustExist);
    EXPECT_EQ(request.startFolder, dir.str());
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"WAD files (*.wad)", "*.wad"},
                                                        {"All files (*.*)", "*.*"}}));
}

TEST_F(FileList, AddOffersTheSelectedEnginesFileTypes) {
    AddEngine("Plain");
    AddEngine("Boom").FileTypes = {{"WAD files", "wad"}, {"Patches", "deh"}};
    Store("engine", Int16(1));
    LoadWith({});
    desktop.AnswerOpenFiles({});
    Click("cmdAdd");
    Pick("cmbEngines", 0); // an engine without file types
    desktop.AnswerOpenFiles({});
    Click("cmdAdd");
    ASSERT_EQ(desktop.openRequests.size(), 2u);
    EXPECT_EQ(desktop.openRequests[0].filters,
              (std::vector<FileFilter>{{"All supported files", "*.wad;*.deh;"},
                                       {"WAD files (*.wad)", "*.wad"},
                                       {"Patches (*.deh)", "*.deh"},
                                       {"All files (*.*)", "*.*"}}));
    EXPECT_EQ(
        desktop.openRequests[1].filters,
        (std::vector<FileFilter>{{"WAD files (*.wad)", "*.wad"}, {"All files (*.*)", "*.*"}}));
}

TEST_F(FileList, RemoveSelectsTheEntryBeforeTheRemovedOne) {
    struct Case {
        int count, removed;
        int selected; // afterwards, in the shorter list
    };
    const Case cases[] = {{3, 0, 0}, {3, 1, 0}, {3, 2, 1}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.removed) + " of " + std::to_string(c.count));
        state.PWads.Clear();
        Strings files;
        for (int i = 0; i < c.count; ++i) {
            files.push_back(WriteWad("wads/" + std::to_string(i) + ".wad", {"MAP01"}, "PWAD"));
        }
        LoadWith(files);
        List()->setCurrentRow(c.removed);
        Click("cmdRemove");
        files.erase(files.begin() + c.removed);
        EXPECT_EQ(state.PWads.Items(), files);
        EXPECT_EQ(Shown(), files);
        EXPECT_EQ(Selected(), c.selected);
    }
    // The last entry gone, the first-map controls keep their state and do nothing.
    EXPECT_TRUE(Control("cmdGetMapLump")->isEnabled());
    Click("cmdGetMapLump");
    Click("cmdRemove");
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FileList, ClearEmptiesTheListAndLeavesTheControls) {
    LoadWith({WriteWad("wads/a.wad", {"MAP01"}, "PWAD"), "/b.wad"});
    Click("cmdClear");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(state.PWads.Count(), -1);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(FileList, TheSelectedEntryEnablesWhatFitsIt) {
    struct Case {
        std::string file;
        const char* textFile; // written beside it, or nullptr
        bool wad, text;
    };
    const Case cases[] = {
        {"wads/BIG.WAD", nullptr, true, false},
        {"wads/small.pk3", nullptr, true, false},
        {"wads/patch.deh", nullptr, false, false},
        {"wads/level.wad", "LEVEL.TXT", true, true},
        {"wads/old.v2/level.1.wad", "level.1.Txt", true, true},
        {"wads/old.v2/notes", "notes.txt", false, true},
        {"wads/other.wad", "other.txt.bak", true, false},
    };
    Strings files;
    for (const Case& c : cases) {
        files.push_back(PathOf(c.file));
        if (c.textFile != nullptr) {
            const std::string folder = files.back().substr(0, files.back().rfind('/') + 1);
            test::WriteFile(folder + c.textFile, "read me");
        }
    }
    LoadWith(files);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        // Chosen with the keyboard, as a user would.
        List()->setFocus();
        if (i > 0) {
            QTest::keyClick(List(), Qt::Key_Down);
        }
        ASSERT_EQ(Selected(), static_cast<int>(i));
        EXPECT_EQ(Enabled(),
                  (std::vector<bool>{cases[i].wad, cases[i].wad, cases[i].text, cases[i].text}));
    }
}

TEST_F(FileList, TheTextFileOpensWithTheDesktopsProgram) {
    const std::string wad = PathOf("Wads/Level.wad");
    const std::string text = PathOf("Wads/LEVEL.TXT");
    test::WriteFile(text, "read me");
    LoadWith({wad});
    desktop.AnswerOpenDocument(true);
    Click("cmdShowTextFile");
    // A refusal is not reported.
    desktop.AnswerOpenDocument(false);
    Control<QAction>("itmViewText")->trigger();
    EXPECT_EQ(desktop.documents, (Strings{text, text}));
    EXPECT_TRUE(desktop.messages.empty());
}

// The button may still be enabled when its text file has gone: nothing is
// opened then, not even the lower-cased name, which here names another
// folder's file. (Relative entries, so that the whole lower-cased path exists.)
TEST_F(FileList, AGoneTextFileOpensNothing) {
    std::filesystem::create_directories(PathOf("Wads"));
    std::filesystem::create_directories(PathOf("wads"));
    test::WriteFile(PathOf("Wads/LEVEL.TXT"), "read me");
    test::WriteFile(PathOf("wads/level.txt"), "another folder's");
    const test::CurrentFolder inDir(PathOf(""));
    LoadWith({"Wads/Level.wad"});
    std::filesystem::remove("Wads/LEVEL.TXT");
    Click("cmdShowTextFile");
    EXPECT_TRUE(desktop.documents.empty());
}

TEST_F(FileList, TheRightButtonSelectsAndOpensTheMenuOnceAnEntryIsSelected) {
    const std::string wad = WriteWad("wads/a.wad", {"MAP01"}, "PWAD");
    const std::string pk3 = WriteText("wads/b.deh");
    LoadWith({wad, pk3, wad});
    Show();
    auto* menu = Control<QMenu>("mnuFileList");

    // With nothing selected, the right button does nothing at all.
    List()->clearSelection();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, AtEntry(1));
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(menu->isVisible());

    List()->setCurrentRow(0);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, AtEntry(1));
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(Control<QAction>("itmUseFirstMap")->isEnabled());
    EXPECT_TRUE(List()->hasFocus());
    menu->close();

    // Below the last entry, the last entry is the one under the pointer.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, BelowTheLast());
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(Control<QAction>("itmUseFirstMap")->isEnabled());
    menu->close();

    // A double-click on an entry that is no WAD or pk3 does nothing.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, AtEntry(1));
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FileList, TheToolTipShowsThePathUnderThePointer) {
    const std::string longPath = "/" + std::string(120, 'x') + "/level.wad";
    LoadWith({"/a.wad", longPath});
    Show();
    // From elsewhere: a move to where the pointer already is reports nothing.
    QTest::mouseMove(window->windowHandle(), QPoint(1, 1));
    QTest::mouseMove(window->windowHandle(), AtEntry(1));
    EXPECT_EQ(List()->toolTip().toStdString(), longPath);
    // And it is what the pointer shows when it rests there.
    const QPoint resting = List()->viewport()->mapFrom(window.get(), AtEntry(1));
    QHelpEvent rest(QEvent::ToolTip, resting, List()->viewport()->mapToGlobal(resting));
    QApplication::sendEvent(List()->viewport(), &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), longPath);
    QToolTip::hideText();
    QTest::mouseMove(window->windowHandle(), AtEntry(0));
    EXPECT_EQ(List()->toolTip(), "/a.wad");
    // Below the last entry, the last entry's.
    QTest::mouseMove(window->windowHandle(), BelowTheLast());
    EXPECT_EQ(List()->toolTip().toStdString(), longPath);
    const QPoint below = List()->viewport()->mapFrom(window.get(), BelowTheLast());
    QHelpEvent restBelow(QEvent::ToolTip, below, List()->viewport()->mapToGlobal(below));
    QApplication::sendEvent(List()->viewport(), &restBelow);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), longPath);
    QToolTip::hideText();
}

// Clicks never leave this single-selection list without a selection: below
// the last entry they act on the last entry, and Ctrl does not deselect.
TEST_F(FileList, ClicksKeepAnEntrySelected) {
    const std::string wad = WriteWad("wads/a.wad", {"MAP01"}, "PWAD");
    LoadWith({"/b.pk3", wad});
    Show();
    QWindow* at = window->windowHandle();
    QTest::mouseClick(at, Qt::LeftButton, {}, BelowTheLast());
    EXPECT_EQ(Selected(), 1);
    QTest::mouseClick(at, Qt::LeftButton, {}, AtEntry(0));
    EXPECT_EQ(Selected(), 0);
    QTest::mouseClick(at, Qt::LeftButton, Qt::ControlModifier, AtEntry(0));
    EXPECT_EQ(Selected(), 0);
    QTest::mouseClick(at, Qt::MiddleButton, {}, BelowTheLast());
    EXPECT_EQ(Selected(), 1);
    QTest::mouseClick(at, Qt::LeftButton, Qt::ControlModifier, BelowTheLast());
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Control("cmdGetMapLump")->isEnabled());
    // A double-click there asks for the last entry's first map.
    desktop.ExpectMessageBox();
    QTest::mouseDClick(at, Qt::LeftButton, {}, BelowTheLast());
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text.rfind("Warning: The map MAP01 does not appear", 0), 0u);
    EXPECT_EQ(Selected(), 1);
}

} // namespace
} // namespace kb
