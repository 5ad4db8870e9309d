// SPDX-License-Identifier: GPL-3.0-or-later
// The command in the open: the "Command line" window, the menu of Run and
// Launch, Ctrl+Shift+C, the copied line run by sh, the desktop launcher and
// the script, for paths with spaces, quotes and bytes that are no UTF-8.

#include "launch/CommandLine.h"

#include "DialogsHarness.h"
#include "launch/DesktopEntry.h"
#include "launch/ShellCommand.h"
#include "ui/CommandExport.h"
#include "ui/QtText.h"
#include "ui/frmCommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A name a shell, a desktop and a careless quoter would each get wrong.
const std::string kOdd = "it's \"odd\" $x \xff";

// The fixture's engine is a shell script that writes its working folder and arguments to the file
// named by KB_RECORD. Recorded() reads that file back, and RunStarts() puts what Run asks of the
// fake desktop into the same form, so a test can compare a command really run by the shell with
// the one the program starts itself. The engine, game and added file carry kOdd in their names,
// which sends the difficult characters through every such comparison. Tests begin with
// StartWithoutSkill() and reach the commands through the buttons' menus.
class CommandLine : public DialogsHarness {
protected:
    CommandLine() {
        EngineInfo& engine = AddEngine("Engine " + kOdd);
        // Writes its working folder and arguments, each ended by a NUL.
        WriteExecutable(engine.Path + "/engine",
                        "#!/bin/sh\n{ printf '%s\\000' \"$(pwd -P)\"; for a; do printf "
                        "'%s\\000' \"$a\"; done; } > \"$KB_RECORD\"\n");
        game = WriteWad("games/doom " + kOdd + ".wad", Maps(2));
        AddGame("Doom", game);
        pwad = WriteWad("mods/my " + kOdd + ".wad", {"MAP02"}, "PWAD");
        state.PWads.Add(pwad);
        ::setenv("KB_RECORD", dir.file("record").c_str(), 1);
    }

    void StartWithoutSkill() {
        // Stored before StartUp(), so that the window opens with no skill chosen and the command
        // is incomplete; tests pick one when they need a whole command.
        Store("skill", Int16(-1));
        StartUp();
        Show();
        Pick("cmbEngines", 0);
        Pick("cmbIWADs", 0);
    }

    // One string for each row, in the order of the arguments. FromQt() brings the text back to the
    // program's own strings, so rows compare directly with paths.
    Strings Rows() {
        Strings rows;
        auto* list = In<QListWidget>(*commandLine, "lstArguments");
        for (int i = 0; i < list->count(); ++i) {
            rows.push_back(FromQt(list->item(i)->text()));
        }
        return rows;
    }

    // The menu a context request on the button opens, or nullptr.
    QMenu* MenuOf(const char* button, QContextMenuEvent::Reason reason) {
        QWidget* on = Control(button);
        QContextMenuEvent request(reason, on->rect().center(),
                                  on->mapToGlobal(on->rect().center()));
        // sendEvent() returns after the event is handled, so the popup can be looked up straight
        // away. The cast gives nullptr when no popup is open or when it is not a menu.
        QApplication::sendEvent(on, &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void Choose(const char* button, const char* item) {
        QMenu* menu = MenuOf(button, QContextMenuEvent::Mouse);
        // A failed ASSERT leaves only this helper: the calling test goes on and fails at its own
        // checks as well.
        ASSERT_NE(menu, nullptr);
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        // Closed before the action runs, so that a window or message the action opens does not
        // compete with an active popup.
        menu->close();
        action->trigger();
    }

    static std::string Clipboard() {
        // The raw bytes are taken instead of text(), because a QString made from them would not
        // keep the byte 0xFF of kOdd.
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data("text/plain");
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    // What the copied line or script started: working folder, arguments.
    Strings Recorded() {
        const std::string bytes = ReadFile(dir.file("record"));
        Strings pieces;
        // Each NUL ends a piece, so "a\0\0b\0" gives "a", "" and "b": an empty argument is kept.
        // Bytes after the last NUL would be dropped.
        for (std::size_t start = 0, nul; (nul = bytes.find('\0', start)) != std::string::npos;
             start = nul + 1) {
            pieces.push_back(bytes.substr(start, nul - start));
        }
        return pieces;
    }

    // What Run hands the desktop, in the same form.
    Strings RunStarts() {
        // The answer has to be waiting before the click, which starts the program at once.
        desktop.AnswerStart(1);
        Click("cmdRun");
        // Counts all starts of the test, so this helper can be used once in each.
        EXPECT_EQ(desktop.starts.size(), 1u);
        const FakeDesktop::Start& start = desktop.starts.back();
        EXPECT_EQ(start.program, state.Engines[0].Path + "/engine");
        // The script reports its folder with pwd -P, which resolves symbolic links; canonical()
        // does the same here, or equal folders could differ in spelling.
        Strings started{fs::canonical(start.workingDirectory).string()};
        started.insert(started.end(), start.arguments.begin(), start.arguments.end());
        return started;
    }

    std::string game;
    std::string pwad;
};

TEST_F(CommandLine, WindowShowsEachArgumentLiveAndTheMessageWhileIncomplete) {
    StartWithoutSkill();
    Choose("cmdRun", "itmShowCommand");
    ASSERT_TRUE(commandLine->isVisible());
    EXPECT_EQ(commandLine->Kind(), CommandKind::Run);
    auto* message = In<QLabel>(*commandLine, "lblMessage");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(FromQt(message->text()), kNoSkillMessage);
    EXPECT_FALSE(In<QListWidget>(*commandLine, "lstArguments")->isVisible());
    EXPECT_FALSE(In<QPushButton>(*commandLine, "cmdCopy")->isEnabled());

    // The list counts from 0 and the argument from 1: entry 2 becomes "-skill 3".
    Pick("cmbSkill", 2);
    EXPECT_FALSE(message->isVisible());
    EXPECT_EQ(FromQt(In<QLineEdit>(*commandLine, "txtProgram")->text()),
              state.Engines[0].Path + "/engine");
    EXPECT_EQ(FromQt(In<QLineEdit>(*commandLine, "txtFolder")->text()),
              state.Engines[0].Path + "/");
    EXPECT_EQ(Rows(), (Strings{"-file", pwad, "-iwad", game, "-skill", "3", "-warp", "1"}));

    // Each change shows at once: a switch, the free parameters, the files.
    Click("chkFastMonsters");
    QTest::keyClicks(Control("txtParameters"), "-width 640");
    // Takes the added file away, so "-file" and its path are gone from the rows below; the free
    // parameters come last.
    Click("cmdClear");
    EXPECT_EQ(Rows(),
              (Strings{"-iwad", game, "-skill", "3", "-fast", "-warp", "1", "-width", "640"}));

    auto* tabs = In<QComboBox>(*commandLine, "cmbCommand");
    // The enum value serves as the index, so the box must list its commands in the order of
    // CommandKind.
    tabs->setCurrentIndex(static_cast<int>(CommandKind::Launch));
    // Launch passes the game alone: the skill, the map, the switch and the free parameters all
    // stay out.
    EXPECT_EQ(Rows(), (Strings{"-iwad", game}));
    tabs->setCurrentIndex(static_cast<int>(CommandKind::Record));
    const Strings record = Rows();
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[record.size() - 4], "-record");
    tabs->setCurrentIndex(static_cast<int>(CommandKind::Playback));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(FromQt(message->text()), kNoPlaybackDemoMessage);

    // Every control of the window says what it is.
    for (QWidget* control : commandLine->findChildren<QWidget*>()) {
        // Left out are widgets without a name and those Qt makes for its own use, such as
        // "qt_scrollarea_viewport".
        if (control->focusPolicy() != Qt::NoFocus && !control->objectName().isEmpty() &&
            !control->objectName().startsWith("qt_")) {
            // property() gives an invalid value for a widget that has no text, which turns into an
            // empty string and fails the check.
            const QString name = control->accessibleName().isEmpty()
                                     ? control->property("text").toString()
                                     : control->accessibleName();
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
        }
    }
    // Escape closes it, as "Close" does.
    QTest::keyClick(commandLine, Qt::Key_Escape);
    EXPECT_FALSE(commandLine->isVisible());
}

TEST_F(CommandLine, HiddenItWaitsForItsShowingAndTheSameCommandKeepsItsRow) {
    // Each dropped or added file is one change of the choices, and each
    // reading lists every argument: a hidden window that followed them
    // made a drop of 2,000 files take ten seconds.
    StartWithoutSkill();
    Pick("cmbSkill", 2);
    Choose("cmdRun", "itmShowCommand");
    const Strings shown = Rows();
    // Makes sure the added file is listed first; otherwise clearing the files would change nothing
    // and the check while hidden would prove nothing.
    ASSERT_EQ(shown.front(), "-file");
    QTest::mouseClick(In<QPushButton>(*commandLine, "cmdClose"), Qt::LeftButton);
    ASSERT_FALSE(commandLine->isVisible());

    Click("cmdClear");
    EXPECT_EQ(Rows(), shown) << "not read again while hidden";
    Choose("cmdRun", "itmShowCommand");
    EXPECT_EQ(Rows(), (Strings{"-iwad", game, "-skill", "3", "-warp", "1"}));

    // The same command read again (as each activation does) keeps the row
    // the user selected.
    auto* rows = In<QListWidget>(*commandLine, "lstArguments");
    // Row 3 is the "3" after "-skill". A list filled anew would lose this selection.
    rows->setCurrentRow(3);
    commandLine->Refresh();
    EXPECT_EQ(rows->currentRow(), 3);
}

TEST_F(CommandLine, TheCopiedLineRunsTheSameArgvInTheSameFolderWithSh) {
    StartWithoutSkill();
    Pick("cmbSkill", 0);
    // Single and double quotes and a variable: if the copied line left $HOME open to the shell, sh
    // would expand it and the recorded arguments would differ from Run's.
    QTest::keyClicks(Control("txtParameters"), "-x 'a b' \"$HOME\"");
    Choose("cmdRun", "itmShowCommand");

    QTest::mouseClick(In<QPushButton>(*commandLine, "cmdCopy"), Qt::LeftButton);
    const std::string line = Clipboard();
    EXPECT_NE(line.find("\xff"), std::string::npos) << "bytes kept as they are";
    // A line break would split the command when it is pasted into a terminal.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    WriteFile(dir.file("line.sh"), line);
    ASSERT_EQ(std::system(("sh '" + dir.file("line.sh") + "'").c_str()), 0);
    // The left side comes from the engine script that sh has just run, the right side from the
    // start the fake desktop noted.
    EXPECT_EQ(Recorded(), RunStarts());
}

TEST_F(CommandLine, MenuByButtonOrMenuKeyAndCtrlShiftCCopyEachButtonsCommand) {
    StartWithoutSkill();
    // Incomplete: Run's message, and the clipboard keeps what it had.
    QGuiApplication::clipboard()->setText("before");
    // Announced before the key is pressed, since the message comes up while the key is being
    // handled.
    desktop.ExpectMessageBox();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, kNoSkillMessage);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    Pick("cmbSkill", 1);
    for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
        QMenu* menu = MenuOf("cmdLaunch", reason);
        ASSERT_NE(menu, nullptr);
        QStringList items;
        for (QAction* action : menu->actions()) {
            items << action->text();
        }
        // The empty text is the separator before "Multiplayer...".
        EXPECT_EQ(items, (QStringList{"Show command line...", "Copy command line",
                                      "Create desktop launcher...", "Save as script...", "",
                                      "Multiplayer..."}));
        menu->close();
    }
    Choose("cmdLaunch", "itmCopyCommand");
    const std::string folder = ShellQuoted(state.Engines[0].Path + "/");
    // The "--" keeps a folder that begins with "-" from being read as an option, and "&&" keeps
    // the engine from starting in the wrong folder when cd fails.
    EXPECT_EQ(Clipboard(), "cd -- " + folder + " && " +
                               ShellQuoted(state.Engines[0].Path + "/engine") + " '-iwad' " +
                               ShellQuoted(game));

    // From the parameters box too: the whole window answers the keys.
    Control("txtParameters")->setFocus();
    QTest::keyClick(Control("txtParameters"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The skill shows that the keys copy Run's command, as Launch's has none; entry 1 of the list
    // is skill 2.
    EXPECT_NE(Clipboard().find(" '-skill' '2' "), std::string::npos) << Clipboard();
}

TEST_F(CommandLine, DesktopLauncherValidatesAndSaysWhereItIs) {
    // Desktop entries are UTF-8: the odd byte is refused with a reason.
    StartWithoutSkill();
    desktop.ExpectMessageBox();
    Choose("cmdLaunch", "itmCreateLauncher");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_TRUE(desktop.messages[0].text.starts_with(
        "Kestrelbay could not create the desktop launcher. A desktop launcher can only hold UTF-8"))
        << desktop.messages[0].text;
    // The folder may have been created by then, but nothing may be in it.
    EXPECT_FALSE(fs::exists(LauncherFolder()) && !fs::is_empty(LauncherFolder()));

    // Without it, the entry is written where the desktop's menu finds it.
    Click("cmdClear");
    // The new names drop only the byte that is not UTF-8. Quotes, spaces, a dollar sign and an
    // accented letter stay, so the escaping is still put to the test.
    state.Engines[0].RealName = "Engine it's \"odd\" $x";
    state.Engines[0].Path = dir.file("engines of \"Nice\" 'n' $Odd é");
    fs::create_directories(state.Engines[0].Path);
    WriteExecutable(state.Engines[0].Path + "/engine", "#!/bin/sh\n");
    state.IWads[0].Value = WriteWad("games/doom \"é\".wad", Maps(1));
    Pick("cmbSkill", 3);
    desktop.ExpectMessageBox();
    Choose("cmdRun", "itmCreateLauncher");
    ASSERT_EQ(desktop.messages.size(), 2u);
    // Follows from the entry's name: lower case, with each run of other characters as one hyphen,
    // so "Doom, MAP01" becomes "doom-map01" and "it's \"odd\" $x" becomes "it-s-odd-x".
    const std::string file = LauncherFolder() + "/kestrelbay-doom-map01-engine-it-s-odd-x.desktop";
    EXPECT_EQ(desktop.messages[1].icon, MessageIcon::Information);
    EXPECT_NE(desktop.messages[1].text.find(file), std::string::npos) << desktop.messages[1].text;
    ASSERT_TRUE(fs::exists(file));
    // Needs the desktop-file-validate program on the PATH; without it the shell's status is not 0
    // and the check fails.
    EXPECT_EQ(std::system(("desktop-file-validate '" + file + "'").c_str()), 0);
    const std::string entry = ReadFile(file);
    EXPECT_NE(entry.find("\nName=Doom, MAP01 (Engine it's \"odd\" $x)\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nPath=" + state.Engines[0].Path + "\n"), std::string::npos) << entry;
    fs::remove(file);
}

TEST_F(CommandLine, APresetsLauncherStartsKestrelbayWithThePresetAndRun) {
    StartWithoutSkill();
    Pick("cmbSkill", 2);
    desktop.AnswerInputBox("My \"best\" game");
    window->findChild<QAction*>("itmNewPreset")->trigger();
    desktop.ExpectMessageBox();
    Choose("cmdRun", "itmCreateLauncher");
    const std::string file =
        LauncherFolder() + "/kestrelbay-my-best-game-kestrelbay-preset.desktop";
    ASSERT_TRUE(fs::exists(file)) << desktop.messages.back().text;
    EXPECT_EQ(std::system(("desktop-file-validate '" + file + "'").c_str()), 0);
    const std::string entry = ReadFile(file);
    // Two layers of escaping meet here: a quote inside a quoted argument gets a backslash, and the
    // entry's string format doubles that backslash. The file therefore reads My \\"best\\" game.
    EXPECT_NE(entry.find("\nExec=" + DesktopExecArgument(dir.file("kestrelbay")) +
                         " --preset \"My \\\\\"best\\\\\" game\" --run\n"),
              std::string::npos)
        << entry;
    fs::remove(file);
}

TEST_F(CommandLine, SaveAsScriptWritesAnExecutableThatRunsTheSameArgv) {
    StartWithoutSkill();
    Pick("cmbSkill", 4);
    const std::string script = dir.file("scripts/run doom.sh");
    desktop.AnswerSaveFile({script, 1});
    Choose("cmdRun", "itmSaveScript");
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_TRUE(desktop.saveRequests[0].confirmOverwrite);
    ASSERT_TRUE(fs::exists(script));
    EXPECT_TRUE(ReadFile(script).starts_with("#!/bin/sh\n"));
    // Started by its path and not through sh, so both the execute permission and the "#!" line are
    // needed. The quotes are for the space in its name.
    ASSERT_EQ(std::system(("'" + script + "'").c_str()), 0);
    EXPECT_EQ(Recorded(), RunStarts());

    // A folder where the script should go: said, and nothing else changes.
    fs::create_directories(dir.file("taken.sh"));
    desktop.AnswerSaveFile({dir.file("taken.sh"), 1});
    desktop.ExpectMessageBox();
    Choose("cmdRun", "itmSaveScript");
    // A count of one also shows that the successful save before it brought up no message.
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_TRUE(desktop.messages[0].text.starts_with("Kestrelbay could not save the script."));
    EXPECT_TRUE(fs::is_directory(dir.file("taken.sh")));
}

} // namespace
} // namespace kb::test
