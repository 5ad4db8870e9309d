// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown against a real program folder, with the desktop
// scripted: what is read and written in which case, and what the user sees.

#include "app/modMain.h"

#include "FakeDesktop.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "settings/SettingValue.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sys/stat.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktop;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The smallest engine file these tests need. The real name is also what ties it to its section in
// the settings file, where a \001 byte stands for the space.
constexpr const char* kEngineFile = "type = \"Kestrelbay engine file\";\r\n"
                                    "executable = \"engine\";\r\n"
                                    "realname = \"Test Engine\";\r\n"
                                    "demoext = \"lmp\";\r\n";

// An empty "engines" folder is all a test gets at first; the ones that need an engine add it
// themselves, since a start without one is a case of its own. The program works on the test's own
// state and desktop, so a test can change the state while it runs and read the result from either.
class StartUp : public testing::Test {
protected:
    StartUp() {
        state.ProgramFolder = folder.str();
        fs::create_directory(folder.path() / "engines");
    }
    void AddEngine() { WriteFile(folder.file("engines/test.cfg"), kEngineFile); }
    std::string Settings() const { return ReadFile(folder.file("kestrelbay.cfg")); }
    bool Exists(const char* name) const { return fs::exists(folder.path() / name); }

    TempDir folder;
    ProgramState state;
    // Counts the calls that tell the program's owner it has ended; a shutdown must make exactly
    // one.
    int ended = 0;
    FakeDesktop desktop;
};

TEST_F(StartUp, FirstStartWritesTheDefaultsAndShowsTheMainWindow) {
    AddEngine();
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());

    // The expected text comes from a second state filled with defaults and not from a copy in the
    // test, so it follows when a default changes.
    ProgramState defaults;
    defaults.ProgramFolder = folder.str();
    CreateDefaultSettings(defaults);
    EXPECT_EQ(Settings(), defaults.Config.OutputConfiguration());
    EXPECT_EQ(ReadFile(folder.file("autodetect.cfg")), "");
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_TRUE(program.MainWindow()->isVisible());
    EXPECT_TRUE(desktop.messages.empty());
    // Every dialog exists from the start, hidden until it is asked for.
    const Forms& windows = program.Windows();
    // The element type is written out because the four pointers have different types, from which
    // it couldn't be deduced.
    for (const QWidget* dialog : std::initializer_list<const QWidget*>{
             windows.Setup, windows.EngineSettings, windows.DemoSave, windows.Credits}) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
        // All in the one font start-up chose for every window.
        EXPECT_EQ(dialog->font(), program.MainWindow()->font());
    }
}

TEST_F(StartUp, ArgumentsOfALaterStartAreAddedAsADropAddsThem) {
    AddEngine();
    WriteFile(folder.file("a.wad"), "");
    WriteFile(folder.file("b.wad"), "");
    // The first file comes from the command line, so the list already has an entry when the later
    // start's files arrive.
    state.CommandLine = {folder.file("a.wad")};
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    const auto* files = program.MainWindow()->findChild<QListWidget*>(QStringLiteral("lstFiles"));
    ASSERT_NE(files, nullptr);
    // Processes waiting events before reading, so that changes still queued for the list are seen
    // as well.
    const auto listed = [&] {
        QCoreApplication::processEvents();
        std::vector<std::string> paths;
        for (int i = 0; i < files->count(); ++i) {
            paths.push_back(files->item(i)->text().toStdString());
        }
        return paths;
    };

    // At the end of the list; what is no absolute path is no file of ours.
    // The desktop's token for raising the window is Qt's to use.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_TRUE(program.TakeArguments(
        {folder.file("b.wad"), "--preset", "Name", std::string(kActivationTokenOption) + "t/1"}));
    // Of the four arguments only the absolute path has joined the list: "--preset" and "Name" are
    // dropped, and the token option is used up.
    EXPECT_EQ(listed(), (std::vector<std::string>{folder.file("a.wad"), folder.file("b.wad")}));
    // What follows the option's name is passed on as the token.
    EXPECT_EQ(qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), QStringLiteral("t/1"));
    // The environment belongs to the whole test process, so a token left here would reach windows
    // of later tests.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    // A start with no files only brings the window up.
    EXPECT_TRUE(program.TakeArguments({}));
    EXPECT_EQ(listed().size(), 2u);
    // Refused whole, with the drop's message.
    desktop.ExpectMessageBox();
    EXPECT_TRUE(program.TakeArguments({folder.file("a.wad"), folder.file("missing.wad")}));
    // The first of the two files exists, yet it isn't added either: one missing file refuses the
    // whole list. The call still returns true, since the program is there and has answered.
    EXPECT_EQ(listed().size(), 2u);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              "The file " + folder.file("missing.wad") + " does not exist.");

    program.ShutDown();
    // After the shutdown the list isn't taken, and the false says so.
    EXPECT_FALSE(program.TakeArguments({folder.file("b.wad")}));
}

TEST_F(StartUp, NoEngineFileEndsWithItsMessageAndWritesNothing) {
    // The box is announced before Main, which asks for it during the start.
    desktop.ExpectMessageBox();
    modMain program(state, desktop, [this] { ++ended; });
    EXPECT_FALSE(program.Main());

    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, kNoEnginesMessage);
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Error);
    // The check for engines comes before anything is written, so a failed start doesn't leave
    // default settings behind that would pass for a user's own.
    EXPECT_FALSE(Exists("kestrelbay.cfg"));
    EXPECT_FALSE(Exists("autodetect.cfg"));
    // The start failed before any window was made; callers must expect a null pointer here.
    EXPECT_EQ(program.MainWindow(), nullptr);
}

TEST_F(StartUp, DamagedSettingsFileEndsWithItsMessageAndStaysUntouched) {
    AddEngine();
    // A type that isn't ours, a key given twice, and 100,000 open braces. A reader that called
    // itself for each brace without a limit would run out of stack on the last one.
    const std::vector<std::string> damaged = {
        "type = \"Something else\";\r\nengine = 0;\r\n",
        "type = \"Kestrelbay Configuration file\";\r\nskill = 1;\r\nskill = 2;\r\n",
        // Nested far deeper than any settings file.
        "type = \"Kestrelbay Configuration file\";\r\n" + std::string(100'000, '{'),
    };
    for (const std::string& text : damaged) {
        WriteFile(folder.file("kestrelbay.cfg"), text);
        desktop.ExpectMessageBox();
        modMain program(state, desktop, [this] { ++ended; });
        EXPECT_FALSE(program.Main()) << text;
        // The messages of all rounds collect in one desktop, so the last one is this round's.
        EXPECT_EQ(desktop.messages.back().text, kCorruptedMessage);
        EXPECT_EQ(desktop.messages.back().icon, MessageIcon::Error);
        // The damaged file keeps every byte, so the user can still repair it by hand.
        EXPECT_EQ(Settings(), text);
        EXPECT_FALSE(Exists("autodetect.cfg"));
    }
}

TEST_F(StartUp, AutoDetectionFileIsReadAndADamagedOneOnlyLosesItsSuggestions) {
    AddEngine();
    WriteFile(folder.file("autodetect.cfg"), "doom2.wad = \"Doom II\";\r\n");
    {
        modMain program(state, desktop, [this] { ++ended; });
        ASSERT_TRUE(program.Main());
        // A missing key becomes an empty value, so the comparison fails with a message instead of
        // an exception.
        EXPECT_EQ(ValueText(state.AutoDetect.ReadSetting("doom2.wad").value_or(EmptyValue{})),
                  "Doom II");
    }
    // The same damage, a key given twice, that ends the start when it is in the settings file.
    const std::string damaged = "doom2.wad = \"Doom II\";\r\ndoom2.wad = \"again\";\r\n";
    WriteFile(folder.file("autodetect.cfg"), damaged);
    // The first state still holds the suggestion read above, so only a new one can show that
    // nothing was read this time.
    ProgramState fresh;
    fresh.ProgramFolder = folder.str();
    modMain program(fresh, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    // Nothing is kept, not even the first line, which is valid on its own.
    EXPECT_EQ(fresh.AutoDetect.Root()->Count(), 0);
    EXPECT_TRUE(desktop.messages.empty());
    // The start writes an auto-detection file where there is none, but doesn't replace a damaged
    // one.
    EXPECT_EQ(ReadFile(folder.file("autodetect.cfg")), damaged);
}

TEST_F(StartUp, SpecialFilesAreUnreadableAndNeverBlockTheStart) {
    AddEngine();
    // A settings file that is a FIFO, or a link to a device that never ends,
    // is a file that cannot be read.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    // The first target is relative and so leads to the FIFO beside the link. Opening a FIFO for
    // reading normally waits for a writer, and reading /dev/zero meets no end, so the kind of file
    // has to be checked before its contents are read.
    for (const char* target : {"fifo", "/dev/zero"}) {
        SCOPED_TRACE(target);
        // Removes the link and not what it points to. In the first round there is nothing to
        // remove, which is no error.
        fs::remove(folder.file("kestrelbay.cfg"));
        fs::create_symlink(target, folder.file("kestrelbay.cfg"));
        desktop.ExpectMessageBox();
        modMain program(state, desktop, [this] { ++ended; });
        EXPECT_FALSE(program.Main());
        EXPECT_EQ(desktop.messages.back().text, "Kestrelbay could not read its settings file " +
                                                    folder.file("kestrelbay.cfg") +
                                                    ": Not a regular file.");
        EXPECT_EQ(desktop.messages.back().icon, MessageIcon::Error);
        // Still the link: no regular file with default settings has taken its place.
        EXPECT_TRUE(fs::is_symlink(folder.file("kestrelbay.cfg")));
    }

    // An auto-detection file that is a FIFO only has no suggestions.
    fs::remove(folder.file("kestrelbay.cfg"));
    ASSERT_EQ(mkfifo(folder.file("autodetect.cfg").c_str(), 0600), 0);
    ProgramState fresh;
    fresh.ProgramFolder = folder.str();
    // The other desktop already holds the two messages from above, so the check for none needs one
    // of its own.
    FakeDesktop quiet;
    modMain program(fresh, quiet, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    EXPECT_EQ(fresh.AutoDetect.Root()->Count(), 0);
    EXPECT_TRUE(quiet.messages.empty());
    // The FIFO is still there and wasn't replaced by a new empty file.
    EXPECT_FALSE(fs::is_regular_file(folder.file("autodetect.cfg")));
}

TEST_F(StartUp, SettingsAreLoadedBeforeTheWindowAndSavedOnceAtShutDown) {
    AddEngine();
    WriteFile(folder.file("kestrelbay.cfg"), "type = \"Kestrelbay Configuration file\";\r\n"
                                             "skill = 4;\r\n"
                                             "engines\r\n{\r\nTest\001Engine\r\n{\r\n"
                                             "path = \"/games/engine\";\r\n}\r\n}\r\n");
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    // The engine itself comes from the engine file; the settings file only adds its path, matched
    // by name.
    ASSERT_EQ(state.EngineCount(), 1);
    EXPECT_EQ(state.Engines[0].Path, "/games/engine");

    // Changed after the start and only in the state, so the shutdown must collect the values at
    // the time it runs.
    state.Engines[0].Path = "/games/moved";
    program.ShutDown();
    // The window is hidden but still exists, so the pointer stays usable after the shutdown.
    EXPECT_FALSE(program.MainWindow()->isVisible());
    EXPECT_EQ(ended, 1);
    const std::string saved = Settings();
    EXPECT_NE(saved.find("path = \"/games/moved\";"), std::string::npos) << saved;

    // A close request arriving while shutting down does not save again.
    state.Engines[0].Path = "/games/again";
    // The second call does nothing: the new path isn't saved and the end isn't reported again.
    program.ShutDown();
    EXPECT_EQ(Settings(), saved);
    EXPECT_EQ(ended, 1);
}

// The engine list is made from the engine files at every start: one
// removed or added before the chosen engine's file keeps that engine chosen.
TEST_F(StartUp, TheChosenEngineStaysChosenWhenTheEngineFilesChange) {
    // Writes an engine file whose name and real name are given apart, since the file name decides
    // the position in the list and the real name is what the box shows.
    const auto engineFile = [this](const std::string& file, const std::string& name) {
        WriteFile(folder.file("engines/" + file),
                  "type = \"Kestrelbay engine file\";\r\nexecutable = \"e\";\r\nrealname = \"" +
                      name + "\";\r\ndemoext = \"lmp\";\r\n");
    };
    engineFile("a.cfg", "A");
    engineFile("b.cfg", "B");
    engineFile("c.cfg", "C");
    // One whole run of the program, from start to shutdown, with a state of its own. What one run
    // chose can reach the next only through the settings file.
    const auto start = [this](const std::function<void(QComboBox&)>& then) {
        ProgramState fresh;
        fresh.ProgramFolder = folder.str();
        modMain program(fresh, desktop, [] {});
        // Inside a lambda this leaves just the lambda, so the test itself goes on after a failed
        // start.
        ASSERT_TRUE(program.Main());
        then(*program.MainWindow()->findChild<QComboBox*>("cmbEngines"));
        program.ShutDown();
    };
    start([](QComboBox& engines) {
        // As a pick from the list: the box's handler stores it.
        engines.setCurrentIndex(2);
        // Setting the index from code doesn't send activated; Qt sends it only for a choice by the
        // user, so the test sends it itself.
        emit engines.activated(2);
    });
    struct Step {
        const char* change;
        std::function<void()> make;
        const char* shown;
    };
    // Each step builds on the files the one before left. C starts at position 2 of a, b, c; it
    // moves to 1 with a removed, back to 2 with 0 added, and stays there with d added. With c
    // removed the files are 0, b and d, and position 2 is D. A stored position alone would have
    // shown another engine after the first step.
    const Step steps[] = {
        {"one removed above", [&] { fs::remove(folder.file("engines/a.cfg")); }, "C"},
        {"one added above", [&] { engineFile("0.cfg", "Zero"); }, "C"},
        {"one added below", [&] { engineFile("d.cfg", "D"); }, "C"},
        // The chosen one gone: its position stays, as before.
        {"the chosen one removed", [&] { fs::remove(folder.file("engines/c.cfg")); }, "D"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        start([&](QComboBox& engines) {
            EXPECT_EQ(engines.currentText().toStdString(), step.shown);
        });
    }
}

TEST_F(StartUp, ClosingTheMainWindowSavesLikeExit) {
    AddEngine();
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    // Added in the state only, so it can reach the file only by a save that follows the close.
    state.PWads.Add("/wads/extra.wad");

    program.MainWindow()->close();
    // Closing the window may leave work to the event loop, so waiting events are processed before
    // the file is read.
    QCoreApplication::processEvents();
    EXPECT_NE(Settings().find("0 = \"/wads/extra.wad\";"), std::string::npos);
}

TEST_F(StartUp, SettingsThatCannotBeSavedAreReportedAndTheOldFileKept) {
    AddEngine();
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());

    // Something that is not a file now stands where the settings go.
    fs::remove(folder.path() / "kestrelbay.cfg");
    // With something inside, the folder can neither be opened as a file nor replaced by renaming
    // one over it, so saving fails for any user, even root.
    fs::create_directories(folder.path() / "kestrelbay.cfg" / "inside");
    desktop.ExpectMessageBox();
    program.ShutDown();

    ASSERT_EQ(desktop.messages.size(), 1u);
    // Only the path is looked for: the user must learn which file is meant, while the rest of the
    // wording may change.
    EXPECT_NE(desktop.messages[0].text.find(folder.file("kestrelbay.cfg")), std::string::npos);
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    // The failed save hasn't cleared away what stood in its place.
    EXPECT_TRUE(fs::is_directory(folder.path() / "kestrelbay.cfg" / "inside"));
}

TEST_F(StartUp, EnginesAndNewGamesAreFoundAtEveryStartAndTheFirstSelectsThem) {
    AddEngine();
    // This file sorts before test.cfg, so "Other" is engine 0 and "Test Engine" engine 1.
    WriteFile(folder.file("engines/other.cfg"),
              "type = \"Kestrelbay engine file\";\r\nexecutable = \"other\";\r\n"
              "realname = \"Other\";\r\n");
    WriteFile(folder.file("autodetect.cfg"), "doom2.wad = \"Doom II\";\r\n");
    // Stands for the folders of the system that are searched, kept apart from the program's own
    // folder.
    const TempDir system;
    fs::create_directories(system.path() / "games");
    fs::create_directories(system.path() / "wads");
    // Only the second engine's executable is there to be found, so only that engine can get a
    // path.
    test::WriteExecutable(system.file("games/engine"), "#!/bin/sh\n");
    test::WadBuilder("IWAD").Write(system.file("wads/doom.wad"));
    test::WadBuilder("IWAD").Write(system.file("wads/doom2.wad"));
    // A PWAD only adds to a game, so it must not turn up among the games found.
    test::WadBuilder("PWAD").Write(system.file("wads/mod.wad"));
    // Sends each start to the same folders, so that a difference between two starts comes from the
    // files and the saved settings.
    const auto startWith = [&](ProgramState& fresh) {
        fresh.ProgramFolder = folder.str();
        fresh.EngineSearchPath = {system.file("games")};
        fresh.IWadSearchPath = {system.file("wads")};
    };
    // A key that isn't there throws from value() and so fails the test, instead of passing for a
    // 0.
    const auto stored = [](const ProgramState& fresh, const char* key) {
        return ValueInt16(fresh.Config.ReadSetting(key).value());
    };

    // The first start: the defaults reach the disk as they are, what is
    // found follows, and Run has an engine and a game to start.
    ProgramState first;
    startWith(first);
    {
        modMain program(first, desktop, [this] { ++ended; });
        ASSERT_TRUE(program.Main());
        ProgramState defaults;
        defaults.ProgramFolder = folder.str();
        CreateDefaultSettings(defaults);
        // The file holds the plain defaults, while the state below already has the engine's path
        // and the games: what was found is in memory and reaches the disk with a later save.
        EXPECT_EQ(Settings(), defaults.Config.OutputConfiguration());
        EXPECT_EQ(first.Engines[0].Path, "");
        EXPECT_EQ(first.Engines[1].Path, system.file("games"));
        // Doom II has its name from the auto-detection file; doom.wad has no entry there and is
        // listed under its file name.
        EXPECT_EQ(first.IWads,
                  (std::vector<NameValue>{{"doom.wad", system.file("wads/doom.wad")},
                                          {"Doom II", system.file("wads/doom2.wad")}}));
        // Engine 0 is the default choice but has no path, so the choice moves to engine 1, the one
        // that was found.
        EXPECT_EQ(stored(first, "engine"), 1);
        EXPECT_EQ(stored(first, "iwad"), 1);
        EXPECT_TRUE(desktop.messages.empty());

        // The user removes Doom II in the setup dialog and ends the program.
        QWidget* setup = program.Windows().Setup;
        setup->show();
        auto* games = setup->findChild<QTreeWidget*>(QStringLiteral("lvwIWADs"));
        ASSERT_NE(games, nullptr);
        // The rows stand in the order of the games list, so row 1 is Doom II.
        games->setCurrentItem(games->topLevelItem(1));
        setup->findChild<QPushButton*>(QStringLiteral("cmdRemove"))->click();
        ASSERT_EQ(first.IWads.size(), 1u);
        setup->hide();
        program.ShutDown();
    }
    // Read after the shutdown, which is what writes the removal to the file.
    const std::string saved = Settings();
    EXPECT_NE(
        saved.find("0 = \"" + system.file("wads/doom2.wad") + "\";", saved.find("removediwads")),
        std::string::npos)
        << saved;

    // Installed since: a new game joins at the next start; the removed one
    // stays removed, also after that start saved again; a folder the user
    // set is kept.
    test::WadBuilder("IWAD").Write(system.file("wads/freedoom2.wad"));
    // The first round shows that the removed game is remembered, the second that saving in between
    // doesn't lose it.
    for (int start = 0; start < 2; ++start) {
        ProgramState later;
        startWith(later);
        modMain program(later, desktop, [this] { ++ended; });
        ASSERT_TRUE(program.Main());
        // doom2.wad is still in the folder and would be found again; only its place among the
        // removed games keeps it out.
        EXPECT_EQ(later.IWads,
                  (std::vector<NameValue>{{"doom.wad", system.file("wads/doom.wad")},
                                          {"freedoom2.wad", system.file("wads/freedoom2.wad")}}));
        // Not the first start: the user's choice stays.
        EXPECT_EQ(stored(later, "iwad"), 1);
        program.ShutDown();
    }
}

// An installed program: shipped data below a prefix it never writes to, the
// user's files in a folder of their own made at the first start.
class InstalledStartUp : public testing::Test {
protected:
    // The prefix gets its folder for engine files but no engine, and the user's folder isn't made
    // at all, so a test can see whether the start creates it.
    InstalledStartUp() {
        fs::create_directories(data() + "/engines");
        state.ProgramFolder = dir.file("prefix/bin");
        // Marks the program as installed and gives it the shipped data, the user's settings folder
        // and the home folder, so nothing is looked up in the real environment.
        state.Layout = {true, data(), config(), dir.file("home")};
    }
    std::string data() const { return dir.file("prefix/share/kestrelbay"); }
    std::string config() const { return dir.file("home/.config/kestrelbay"); }
    // The paths of all entries below the prefix. They are sorted because a folder is listed in no
    // fixed order and two lists are compared.
    std::vector<std::string> Prefix() const {
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "prefix")) {
            entries.push_back(entry.path().string());
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    TempDir dir;
    ProgramState state;
    int ended = 0;
    FakeDesktop desktop;
};

TEST_F(InstalledStartUp, ReadsThePrefixAndWritesOnlyTheUsersFolder) {
    WriteFile(data() + "/engines/test.cfg", kEngineFile);
    WriteFile(data() + "/autodetect.cfg", "doom2.wad = \"Doom II\";\r\n");
    // Taken once the shipped files are in place and before the program starts, so that each later
    // difference is the program's doing.
    const std::vector<std::string> before = Prefix();

    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(state.ConfigFile, config() + "/kestrelbay.cfg");
    EXPECT_TRUE(fs::is_regular_file(state.ConfigFile));
    // The suggestion was read from the prefix, although settings are read from and written to the
    // user's folder.
    EXPECT_EQ(state.AutoDetect.Root()->Count(), 1);
    program.ShutDown();

    // A first start has no folder used last, so the home folder is stored as one.
    EXPECT_NE(ReadFile(state.ConfigFile).find("lastdir = \"" + dir.file("home") + "\";"),
              std::string::npos);
    // The shipped file serves the suggestions, so no empty one is written to the user's folder as
    // it is beside a program that isn't installed.
    EXPECT_FALSE(fs::exists(config() + "/autodetect.cfg"));
    EXPECT_EQ(Prefix(), before);
}

TEST_F(InstalledStartUp, TheFatalConditionsApplyToItsFoldersAndWriteNothing) {
    desktop.ExpectMessageBox();
    {
        modMain program(state, desktop, [this] { ++ended; });
        EXPECT_FALSE(program.Main());
    }
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, kNoEnginesMessage);
    // The settings folder isn't made until the check for engines has passed, so even its parent is
    // missing.
    EXPECT_FALSE(fs::exists(dir.file("home/.config")));

    // The prefix still has no engine. That this start gets as far as the damaged settings shows
    // that an engine file in the user's own folder counts as well.
    fs::create_directories(config() + "/engines");
    WriteFile(config() + "/engines/mine.cfg", kEngineFile);
    WriteFile(config() + "/kestrelbay.cfg", "type = \"Something else\";\r\n");
    desktop.ExpectMessageBox();
    // A new state with the same folders, so nothing from the failed first start is carried over.
    ProgramState again;
    again.ProgramFolder = state.ProgramFolder;
    again.Layout = state.Layout;
    modMain program(again, desktop, [this] { ++ended; });
    EXPECT_FALSE(program.Main());
    EXPECT_EQ(desktop.messages.back().text, kCorruptedMessage);
    EXPECT_EQ(ReadFile(config() + "/kestrelbay.cfg"), "type = \"Something else\";\r\n");
    // Nor does the failed start add an auto-detection file to the shipped data.
    EXPECT_FALSE(fs::exists(data() + "/autodetect.cfg"));
}

} // namespace
} // namespace kb
