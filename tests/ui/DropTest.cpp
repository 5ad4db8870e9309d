// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from a file manager, as real drop events with the mime data
// a file manager sends: additional files onto their list, game WADs onto the
// game box and the setup dialog's list, a demo onto the main window; what is
// refused; and the load order, by keyboard and by dragging an entry.

#include "DialogsHarness.h"
#include "config/modConfig.h"
#include "launch/CommandLine.h"
#include "launch/RunProgram.h"
#include "ui/FileDropPart.h"
#include "ui/QtText.h"
#include "ui/frmSetup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A text/uri-list as file managers write it: every byte outside the
// unreserved set percent-encoded, lines ended by CR LF.
std::unique_ptr<QMimeData> UriList(const Strings& addresses) {
    QByteArray list;
    for (const std::string& address : addresses) {
        if (!address.starts_with("/")) {
            list += QByteArray::fromStdString(address);
        } else {
            list += "file://";
            for (const char c : address) {
                const auto byte = static_cast<unsigned char>(c);
                if (std::isalnum(byte) ||
                    std::string_view("/-._~").find(c) != std::string_view::npos) {
                    list += c;
                } else {
                    list += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
                }
            }
        }
        list += "\r\n";
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), list);
    return data;
}

// Enter, move and drop at `at` on `target`; whether the drop was taken.
bool Drop(QWidget* target, QPoint at, const QMimeData& data) {
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

class Dropping : public DialogsHarness {
protected:
    Dropping() {
        AddEngine("Engine").DemoExt = "lmp";
        state.AutoDetect.InputConfiguration("doom2.wad = \"Doom II: Hell on Earth\";");
        a = WriteText("mods/a.wad");
        b = WriteText("mods/b.wad");
        c = WriteText("new/c \xff.deh");
        d = WriteText("new/sub/d.wad");
        state.PWads.Add(a);
        state.PWads.Add(b);
    }

    QListWidget* List() { return Control<QListWidget>("lstFiles"); }
    Strings Shown() {
        Strings entries;
        for (int i = 0; i < List()->count(); ++i) {
            entries.push_back(FromQt(List()->item(i)->text()));
        }
        return entries;
    }
    int Selected() {
        const auto selected = List()->selectedItems();
        return selected.isEmpty() ? -1 : List()->row(selected.front());
    }
    QPoint Upper(int row) {
        const QRect rect = List()->visualItemRect(List()->item(row));
        return {rect.center().x(), rect.top() + 1};
    }
    QPoint Below() { return {5, List()->viewport()->height() - 2}; }

    // Moves a row of the list's model as Qt's drop of a dragged entry does
    // (the offscreen platform runs no drag): `to` is its place before the
    // move, so a place below it is one further.
    bool MoveRow(int row, int to) {
        return List()->model()->moveRow(QModelIndex(), row, QModelIndex(), to);
    }

    std::string LastDir() { return ValueText(Stored("lastdir")); }

    std::string a, b, c, d;
};

TEST_F(Dropping, FilesGoIntoTheListAtTheDropPlaceInTheDroppedOrder) {
    StartUp();
    Show();
    QSignalSpy changes(window.get(), &frmMain::choicesChanged);
    ASSERT_TRUE(Drop(List()->viewport(), Upper(1), *UriList({c, d})));
    EXPECT_EQ(changes.count(), 1) << "one change of the choices, not one a file";
    EXPECT_EQ(Shown(), (Strings{a, c, d, b}));
    EXPECT_EQ(state.PWads.Items(), (Strings{a, c, d, b}));
    EXPECT_EQ(LastDir(), dir.file("new")) << "the folder holding both";
    EXPECT_EQ(Selected(), 0) << "the selection stays where it was";

    ASSERT_TRUE(Drop(List()->viewport(), Below(), *UriList({"file://localhost" + a})));
    EXPECT_EQ(state.PWads.Items(), (Strings{a, c, d, b, a}));
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(Dropping, FilesHandedOverAreAddedAtTheEndAsADropDoes) {
    StartUp();
    Show();
    QSignalSpy changes(window.get(), &frmMain::choicesChanged);
    EXPECT_TRUE(window->FileDrops().AddDroppedFiles({c, d}));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Shown(), (Strings{a, b, c, d}));
    EXPECT_EQ(state.PWads.Items(), (Strings{a, b, c, d}));
    EXPECT_EQ(LastDir(), dir.file("new"));
    EXPECT_EQ(Selected(), 0);

    // One that is no file here refuses them all, saying which.
    desktop.ExpectMessageBox();
    EXPECT_FALSE(window->FileDrops().AddDroppedFiles({a, dir.file("gone.wad")}));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "The file " + dir.file("gone.wad") + " does not exist.");
    EXPECT_EQ(state.PWads.Items(), (Strings{a, b, c, d}));
}

TEST_F(Dropping, WhatIsNoLocalFileIsRefusedWholeWithAReasonEverywhere) {
    StartUp();
    Show();
    Store("lastdir", std::string("/before"));
    fs::create_directories(dir.file("folder"));
    struct Case {
        const char* name;
        Strings dropped;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a web address",
         {c, "https://example.org/x.wad"},
         "Only files on this computer can be dropped here. https://example.org/x.wad is not one"},
        {"a file on another computer",
         {"file://elsewhere/x.wad"},
         "Only files on this computer can be dropped here. file://elsewhere/x.wad is not one"},
        {"a folder", {c, dir.file("folder")}, dir.file("folder") + " is a folder."},
        {"a file that has gone",
         {dir.file("gone.wad")},
         "The file " + dir.file("gone.wad") + " does not exist."},
    };
    const std::vector<std::pair<const char*, QWidget*>> targets = {
        {"files list", List()->viewport()},
        {"game box", Control("cmbIWADs")},
        {"main window", window.get()},
    };
    for (const auto& [where, target] : targets) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(where) + ": " + test.name);
            desktop.messages.clear();
            desktop.ExpectMessageBox();
            EXPECT_TRUE(Drop(target, {5, 5}, *UriList(test.dropped)));
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_TRUE(desktop.messages[0].text.starts_with(test.message))
                << desktop.messages[0].text;
            EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
            // Nothing half added, nothing started, nothing remembered.
            EXPECT_EQ(state.PWads.Items(), (Strings{a, b}));
            EXPECT_TRUE(state.IWads.empty());
            EXPECT_TRUE(desktop.starts.empty());
            EXPECT_EQ(LastDir(), "/before");
        }
    }
    // Text that is no file at all is not taken.
    QMimeData text;
    text.setText("hello");
    EXPECT_FALSE(Drop(List()->viewport(), {5, 5}, text));
}

TEST_F(Dropping, AGameWadOnTheGameBoxOrSetupListIsAddedAsSetupsAddDoes) {
    StartUp();
    Show();
    const std::string doom2 = WriteWad("games/DOOM2.WAD", Maps(3));
    const std::string patch = WriteWad("games/patch.wad", {"MAP01"}, "PWAD");

    // A patch WAD or a file that is no WAD: Add's message, nothing added.
    for (const std::string& file : {patch, c}) {
        desktop.messages.clear();
        desktop.ExpectMessageBox();
        Drop(Control("cmbIWADs"), {5, 5}, *UriList({doom2, file}));
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, kPatchWadMessage);
        EXPECT_TRUE(state.IWads.empty());
    }
    EXPECT_TRUE(desktop.inputs.empty());

    desktop.AnswerInputBox("Doom II");
    ASSERT_TRUE(Drop(Control("cmbIWADs"), {5, 5}, *UriList({doom2})));
    ASSERT_EQ(desktop.inputs.size(), 1u);
    EXPECT_EQ(desktop.inputs[0].defaultText, "Doom II: Hell on Earth") << "the title suggested";
    EXPECT_EQ(state.IWads, (std::vector<NameValue>{{"Doom II", doom2}}));
    EXPECT_EQ(Entries("cmbIWADs"), (Strings{"Doom II"}));
    EXPECT_EQ(Control<QComboBox>("cmbIWADs")->currentIndex(), 0);

    // The same onto the setup dialog's list; cancelling the title adds nothing.
    ShowAlone(*setup);
    QWidget* games = In<QTreeWidget>(*setup, "lvwIWADs")->viewport();
    desktop.AnswerInputBox("");
    Drop(games, {5, 5}, *UriList({doom2}));
    EXPECT_EQ(state.IWads.size(), 1u);
    desktop.AnswerInputBox("Second");
    ASSERT_TRUE(Drop(games, {5, 5}, *UriList({doom2})));
    ASSERT_EQ(state.IWads.size(), 2u);
    EXPECT_EQ(In<QTreeWidget>(*setup, "lvwIWADs")->topLevelItemCount(), 2);
    desktop.ExpectMessageBox();
    Drop(games, {5, 5}, *UriList({patch}));
    EXPECT_EQ(desktop.messages.back().text, kPatchWadMessage);
    EXPECT_EQ(state.IWads.size(), 2u);
}

TEST_F(Dropping, ADemoOnTheWindowIsPlayedBackAsPlaybacksChoiceIs) {
    AddGame("Doom", WriteWad("games/doom.wad", Maps(1)));
    Store("engine", Int16(0));
    Store("iwad", Int16(0));
    Store("skill", Int16(2));
    StartUp();
    Show();
    const std::string demo = WriteText("demos/run 1.LMP");

    desktop.AnswerStart(7);
    ASSERT_TRUE(Drop(window.get(), {5, 5}, *UriList({demo})));
    ASSERT_EQ(desktop.starts.size(), 1u);
    const Strings& arguments = desktop.starts[0].arguments;
    const auto at = std::find(arguments.begin(), arguments.end(), "-playdemo");
    ASSERT_NE(at, arguments.end());
    EXPECT_EQ(*(at + 1), demo);
    EXPECT_EQ(LastDir(), dir.file("demos"));

    // Not a demo of this engine, or more than one: said, nothing started.
    for (const Strings& dropped : {Strings{a}, Strings{demo, demo}}) {
        desktop.ExpectMessageBox();
        Drop(window.get(), {5, 5}, *UriList(dropped));
        EXPECT_TRUE(desktop.messages.back().text.starts_with("Drop one demo (a .lmp file)"));
    }
    EXPECT_EQ(desktop.starts.size(), 1u);
}

TEST_F(Dropping, TheLoadOrderChangesByKeyboardAndDragAndSurvivesARestart) {
    state.PWads.Add(d);
    StartUp();
    Show();
    List()->setFocus();
    // Alt+Down twice on the first entry: it goes to the end, still selected.
    QTest::keyClick(List(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(List(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(state.PWads.Items(), (Strings{b, d, a}));
    EXPECT_EQ(Selected(), 2);
    QTest::keyClick(List(), Qt::Key_Down, Qt::AltModifier); // already last
    QTest::keyClick(List(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(state.PWads.Items(), (Strings{b, a, d}));
    EXPECT_EQ(Shown(), (Strings{b, a, d}));
    EXPECT_EQ(Selected(), 1);
    // A plain Down still moves the selection, not the file.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(state.PWads.Items(), (Strings{b, a, d}));
    EXPECT_EQ(Selected(), 2);

    // Dragged with the mouse, the list moves its own rows (Qt's row
    // moving), and the load order follows the rows it moves.
    EXPECT_EQ(List()->dragDropMode(), QAbstractItemView::InternalMove);
    ASSERT_TRUE(MoveRow(2, 0));
    EXPECT_EQ(state.PWads.Items(), (Strings{d, b, a}));
    EXPECT_EQ(Shown(), (Strings{d, b, a}));
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(MoveRow(0, 3)); // below the last
    EXPECT_EQ(state.PWads.Items(), (Strings{b, a, d}));
    EXPECT_EQ(Shown(), (Strings{b, a, d}));
    EXPECT_EQ(Selected(), 2);
    ASSERT_TRUE(MoveRow(2, 0));
    EXPECT_EQ(state.PWads.Items(), (Strings{d, b, a}));
    // Rows dragged from another list (another Kestrelbay's) are not this
    // list's own, and move nothing.
    const std::unique_ptr<QMimeData> rows(
        List()->model()->mimeData({List()->model()->index(2, 0)}));
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(Drop(List()->viewport(), Upper(0), *rows));
    EXPECT_EQ(state.PWads.Items(), (Strings{d, b, a}));
    EXPECT_EQ(Shown(), (Strings{d, b, a}));
    // The command line follows the list.
    const Strings arguments =
        SplitArguments(RunCommandLine(state.Engines, state.IWads, state.PWads, Selection{}));
    EXPECT_EQ(Strings(arguments.begin(), arguments.begin() + 4), (Strings{"-file", d, b, a}));

    // Saved and read back, as an exit and a new start do.
    ASSERT_FALSE(SaveSettings(state));
    ProgramState again;
    again.ProgramFolder = state.ProgramFolder;
    CreateDefaultSettings(again);
    again.Engines = state.Engines;
    ASSERT_FALSE(LoadSettings(again));
    EXPECT_EQ(again.PWads.Items(), (Strings{d, b, a}));
}

} // namespace
} // namespace kb::test
