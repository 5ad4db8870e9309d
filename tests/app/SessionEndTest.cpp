// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reach the file before the program ends the normal way: the
// background save writes what the shutdown would, a real signal raised in
// the process runs the shutdown, and every program start saves first.

#include "FakeDesktop.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "app/AutoSave.h"
#include "app/modMain.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "ui/frmMain.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktop;
using test::ReadFile;
using test::TempDir;
using test::WadBuilder;
using test::WriteFile;

// A program folder with one engine file, which the start needs to get past its check for engines.
// Each test makes its modMain as a local, so it is gone before the state, the desktop and the
// folder it works with.
class SessionEnd : public testing::Test {
protected:
    SessionEnd() {
        state.ProgramFolder = folder.str();
        fs::create_directory(folder.path() / "engines");
        WriteFile(folder.file("engines/test.cfg"), "type = \"Kestrelbay engine file\";\r\n"
                                                   "executable = \"engine\";\r\n"
                                                   "realname = \"Test Engine\";\r\n"
                                                   "demoext = \"lmp\";\r\n");
    }
    std::string Settings() const { return ReadFile(folder.file("kestrelbay.cfg")); }
    // Sets the text from code, through the window's own field and not the state. Qt sends no
    // textEdited for this, so it doesn't pass for typing.
    void TypeParameters(modMain& program, const char* text) {
        program.MainWindow()->findChild<QLineEdit*>("txtParameters")->setText(text);
    }

    TempDir folder;
    ProgramState state;
    int ended = 0;
    FakeDesktop desktop;
};

TEST_F(SessionEnd, BackgroundSaveWritesWhatTheShutDownWritesAndSkipsAnUnchangedFile) {
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    AutoSave& saver = *program.Saver();
    // A second save with nothing changed in between leaves the file alone.
    saver.SaveNow();
    saver.Finish();
    // The start may have written the file as well, so the test compares with this count and not
    // with a fixed number.
    const int first = saver.Writes();
    saver.SaveNow();
    saver.Finish();
    EXPECT_EQ(saver.Writes(), first);

    // The three changes sit in different places: a field of the window, a list in the state and an
    // engine's path. One save has to collect them all, and in a single write.
    TypeParameters(program, "-fast");
    state.PWads.Add("/wads/extra.wad");
    state.Engines[0].Path = "/games";
    saver.SaveNow();
    saver.Finish();
    EXPECT_EQ(saver.Writes(), first + 1);
    const std::string background = Settings();
    EXPECT_NE(background.find("parameters = \"-fast\";"), std::string::npos) << background;

    // The file is removed so that the shutdown's own write shows.
    fs::remove(folder.file("kestrelbay.cfg"));
    program.ShutDown();
    EXPECT_EQ(ended, 1);
    // The whole text is compared, so a setting that only one of the two ways of saving collects
    // would show.
    EXPECT_EQ(Settings(), background);
}

// A screen reader changes a setting through the accessibility interface,
// with no key or click the save could notice.
TEST_F(SessionEnd, AChangeMadeThroughAccessibilityIsSaved) {
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    AutoSave& saver = *program.Saver();
    for (const char* box : {"chkFastMonsters", "chkDeathmatch"}) {
        SCOPED_TRACE(box);
        // Anything still pending is finished first. Otherwise the save scheduled for the first box
        // would make the check for the second one pass by itself.
        saver.Finish();
        ASSERT_FALSE(saver.Scheduled());
        auto* check = program.MainWindow()->findChild<QCheckBox*>(box);
        ASSERT_NE(check, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(check);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // Makes sure the action really changed the box, so that the next check is about a change
        // and not about the call.
        ASSERT_TRUE(check->isChecked());
        EXPECT_TRUE(saver.Scheduled());
    }
    saver.SaveNow();
    saver.Finish();
    EXPECT_NE(Settings().find("fastmonsters = 1;"), std::string::npos) << Settings();
    EXPECT_NE(Settings().find("deathmatch = 1;"), std::string::npos) << Settings();
}

TEST_F(SessionEnd, ARealSignalEndsTheProgramTheNormalWay) {
    // All three rounds run in one process, so catching signals must work again after an earlier
    // program has ended.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        ProgramState fresh;
        fresh.ProgramFolder = folder.str();
        int endedHere = 0;
        modMain program(fresh, desktop, [&] { ++endedHere; });
        ASSERT_TRUE(program.Main());
        TypeParameters(program, "-signalled");
        // From the second round on, the file already holds "-signalled" from the round before.
        // With it removed, only this round's shutdown can put the text there.
        fs::remove(folder.file("kestrelbay.cfg"));

        ASSERT_EQ(std::raise(signal), 0);
        // raise comes back once the signal has been handled, but the shutdown itself runs from the
        // event loop. The loop stops as soon as it has, or after a hundred rounds.
        for (int i = 0; i < 100 && endedHere == 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        EXPECT_EQ(endedHere, 1);
        EXPECT_FALSE(program.MainWindow()->isVisible());
        EXPECT_NE(Settings().find("parameters = \"-signalled\";"), std::string::npos);
    }
}

TEST_F(SessionEnd, RunSavesTheSettingsBeforeTheEngineStarts) {
    const fs::path engine = folder.path() / "engine";
    WriteFile(engine.string(), "#!/bin/sh\n");
    // The file needs the execute bit to count as a program; its name is the one the engine file
    // gives as executable.
    fs::permissions(engine, fs::perms::owner_all);
    const std::string game = folder.file("game.wad");
    WadBuilder("IWAD").Map("MAP01").Write(game);
    // Engine 0 and game 0 are chosen, so Run has both. The engine's section is named with a \001
    // byte where the real name has its space. The octal escape ends after three digits; a
    // hexadecimal one would take in the E that follows.
    WriteFile(folder.file("kestrelbay.cfg"),
              "type = \"Kestrelbay Configuration file\";\r\nengine = 0;\r\niwad = 0;\r\n"
              "skill = 2;\r\niwads\r\n{\r\n0 = \"Game|" +
                  game + "\";\r\n}\r\nengines\r\n{\r\nTest\001Engine\r\n{\r\npath = \"" +
                  folder.str() + "\";\r\n}\r\n}\r\n");
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    TypeParameters(program, "-before-the-game");

    // The answer is set before the click, because click runs the button's handler, and the start
    // with it, before it returns.
    desktop.AnswerStart(42);
    program.MainWindow()->findChild<QPushButton*>("cmdRun")->click();
    ASSERT_EQ(desktop.starts.size(), 1u);
    // The test calls neither SaveNow nor ShutDown, so the text found in the file below was saved
    // by Run.
    program.Saver()->Finish();
    EXPECT_NE(Settings().find("parameters = \"-before-the-game\";"), std::string::npos)
        << Settings();
    // Starting the game leaves the program running.
    EXPECT_EQ(ended, 0);
}

} // namespace
} // namespace kb
