// Start-up and shutdown against a real program folder, with the desktop
// scripted: what is read and written in which case, and what the user sees.

#include "app/modMain.h"

#include "FakeDesktop.h"
#include "TempDir.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "ui/frmMain.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktop;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr const char* kEngineFile = "type = \"Kestrelbay engine file\";\r\n"
                                    "executable = \"engine\";\r\n"
                                    "realname = \"Test Engine\";\r\n"
                                    "demoext = \"lmp\";\r\n";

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
    int ended = 0;
    FakeDesktop desktop;
};

TEST_F(StartUp, FirstStartWritesTheDefaultsAndShowsTheMainWindow) {
    AddEngine();
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());

    ProgramState defaults;
    defaults.ProgramFolder = folder.str();
    CreateDefaultSettings(defaults);
    EXPECT_EQ(Settings(), defaults.Config.OutputConfiguration());
    EXPECT_EQ(ReadFile(folder.file("autodetect.cfg")), "");
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_TRUE(program.MainWindow()->isVisible());
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(StartUp, NoEngineFileEndsWithItsMessageAndWritesNothing) {
    desktop.ExpectMessageBox();
    modMain program(state, desktop, [this] { ++ended; });
    EXPECT_FALSE(program.Main());

    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, kNoEnginesMessage);
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(Exists("kestrelbay.cfg"));
    EXPECT_FALSE(Exists("autodetect.cfg"));
    EXPECT_EQ(program.MainWindow(), nullptr);
}

TEST_F(StartUp, DamagedSettingsFileEndsWithItsMessageAndStaysUntouched) {
    AddEngine();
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
        EXPECT_EQ(desktop.messages.back().text, kCorruptedMessage);
        EXPECT_EQ(desktop.messages.back().icon, MessageIcon::Error);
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
        EXPECT_EQ(ValueText(state.AutoDetect.ReadSetting("doom2.wad").value_or(EmptyValue{})),
                  "Doom II");
    }
    const std::string damaged = "doom2.wad = \"Doom II\";\r\ndoom2.wad = \"again\";\r\n";
    WriteFile(folder.file("autodetect.cfg"), damaged);
    ProgramState fresh;
    fresh.ProgramFolder = folder.str();
    modMain program(fresh, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    EXPECT_EQ(fresh.AutoDetect.Root()->Count(), 0);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(ReadFile(folder.file("autodetect.cfg")), damaged);
}

TEST_F(StartUp, SpecialFilesAreUnreadableAndNeverBlockTheStart) {
    AddEngine();
    // A settings file that is a FIFO, or a link to a device that never ends,
    // is a file that cannot be read.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    for (const char* target : {"fifo", "/dev/zero"}) {
        SCOPED_TRACE(target);
        fs::remove(folder.file("kestrelbay.cfg"));
        fs::create_symlink(target, folder.file("kestrelbay.cfg"));
        desktop.ExpectMessageBox();
        modMain program(state, desktop, [this] { ++ended; });
        EXPECT_FALSE(program.Main());
        EXPECT_EQ(desktop.messages.back().text, "Kestrelbay could not read its settings file " +
                                                    folder.file("kestrelbay.cfg") +
                                                    ": Not a regular file.");
        EXPECT_EQ(desktop.messages.back().icon, MessageIcon::Error);
        EXPECT_TRUE(fs::is_symlink(folder.file("kestrelbay.cfg")));
    }

    // An auto-detection file that is a FIFO only has no suggestions.
    fs::remove(folder.file("kestrelbay.cfg"));
    ASSERT_EQ(mkfifo(folder.file("autodetect.cfg").c_str(), 0600), 0);
    ProgramState fresh;
    fresh.ProgramFolder = folder.str();
    FakeDesktop quiet;
    modMain program(fresh, quiet, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    EXPECT_EQ(fresh.AutoDetect.Root()->Count(), 0);
    EXPECT_TRUE(quiet.messages.empty());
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
    ASSERT_EQ(state.EngineCount(), 1);
    EXPECT_EQ(state.Engines[0].Path, "/games/engine");

    state.Engines[0].Path = "/games/moved";
    program.ShutDown();
    EXPECT_FALSE(program.MainWindow()->isVisible());
    EXPECT_EQ(ended, 1);
    const std::string saved = Settings();
    EXPECT_NE(saved.find("path = \"/games/moved\";"), std::string::npos) << saved;

    // A close request arriving while shutting down does not save again.
    state.Engines[0].Path = "/games/again";
    program.ShutDown();
    EXPECT_EQ(Settings(), saved);
    EXPECT_EQ(ended, 1);
}

TEST_F(StartUp, ClosingTheMainWindowSavesLikeExit) {
    AddEngine();
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());
    state.PWads.Add("/wads/extra.wad");

    program.MainWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_NE(Settings().find("0 = \"/wads/extra.wad\";"), std::string::npos);
}

TEST_F(StartUp, SettingsThatCannotBeSavedAreReportedAndTheOldFileKept) {
    AddEngine();
    modMain program(state, desktop, [this] { ++ended; });
    ASSERT_TRUE(program.Main());

    // Something that is not a file now stands where the settings go.
    fs::remove(folder.path() / "kestrelbay.cfg");
    fs::create_directories(folder.path() / "kestrelbay.cfg" / "inside");
    desktop.ExpectMessageBox();
    program.ShutDown();

    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find(folder.file("kestrelbay.cfg")), std::string::npos);
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(fs::is_directory(folder.path() / "kestrelbay.cfg" / "inside"));
}

} // namespace
} // namespace kb
