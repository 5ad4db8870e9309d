// SPDX-License-Identifier: GPL-3.0-or-later
// Demo recording where folders cannot be written: an engine installed by
// the system, a folder write-protected after the recording. Meaningful only
// for an ordinary user (root writes everywhere): ctest runs these through
// as_user.sh.

#include "DemoHarness.h"
#include "launch/DemoFiles.h"
#include "settings/SettingValue.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using Strings = std::vector<std::string>;

// Leaves a folder or file without write permission, has the fake engine record a demo, then checks
// where the recording ended up, which messages appeared and what remains on disk. Record sets up
// an answer for the save dialog and clicks the demo button in the main window; the answer then
// types names and presses buttons as a user would. A test that provokes message boxes announces
// them to the desktop before recording and compares their texts afterwards.
class AsUser : public test::DemoHarness {
protected:
    void SetUp() override {
        if (geteuid() == 0) {
            GTEST_SKIP() << "root may write everywhere: run through tests/ui/as_user.sh";
        }
        AddEngine();
        Load();
        state.Config.WriteSetting("lastdir", demos);
    }

    static void WriteProtect(const std::string& path) {
        // Only the write bits go, so 0755 becomes 0555 and contents stay readable. On a folder
        // this stops entries being created, renamed or deleted, but not the rewriting of a file
        // already in it.
        fs::permissions(path,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    // Records with the fake engine, answering the dialog with `answer`.
    void Record(std::function<void()> answer) {
        // The answer has to be in place before the click that brings up the dialog, as the tests
        // check the results as soon as Record returns.
        test::WhenShown(*dialog, [this, answer = std::move(answer)] {
            ++offers;
            answer();
        });
        ClickInMain("cmdDemo");
    }

    const std::string demos = MakeFolder("demos");
    // Counts the dialogs answered; without it, expectations inside an answer that never ran would
    // go unnoticed.
    int offers = 0;
};

TEST_F(AsUser, AnEngineFolderTheUserCannotWriteRecordsBesideTheSettings) {
    WriteProtect(EngineFolder());
    ASSERT_FALSE(IsWritableFolder(EngineFolder()));
    const std::string beside = dir.file("temp.lmp"); // the settings file is in the program folder
    Record([&] {
        EXPECT_EQ(dialog->DemoFileName, beside);
        TypeFileName(demos + "/installed");
        ClickInDialog("cmdSave");
    });
    EXPECT_EQ(offers, 1);
    ASSERT_EQ(desktop.starts.size(), 1u);
    const Strings& arguments = desktop.starts[0].arguments;
    const auto record = std::find(arguments.begin(), arguments.end(), "-record");
    ASSERT_NE(record, arguments.end());
    // The engine is given the name without its extension, while the dialog holds the full
    // temp.lmp.
    EXPECT_EQ(*(record + 1), dir.file("temp"));
    EXPECT_EQ(ReadFile(demos + "/installed.lmp"), "demo");
    EXPECT_FALSE(fs::exists(beside));
    // A default-made directory_iterator is the end, so the distance is the number of entries: the
    // recording has added nothing to the engine folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(EngineFolder()), fs::directory_iterator()), 1);
    EXPECT_TRUE(desktop.messages.empty());

    // The settings folder may lie elsewhere (installed use).
    state.ConfigFile = MakeFolder("home/.config/kestrelbay") + "/kestrelbay.cfg";
    Record([&] {
        EXPECT_EQ(dialog->DemoFileName, dir.file("home/.config/kestrelbay/temp.lmp"));
        ClickInDialog("cmdDiscard");
    });
    EXPECT_EQ(offers, 2);
    EXPECT_FALSE(fs::exists(dir.file("home/.config/kestrelbay/temp.lmp")));
}

TEST_F(AsUser, ARecordingThatCannotBeDeletedIsSavedAndKeptOrStaysOffered) {
    const std::string temp = EngineFolder() + "/temp.lmp";
    TellEngine({test::EngineWriteProtectsItsFolder()});
    desktop.ExpectMessageBox();
    Record([&] {
        TypeFileName(demos + "/saved");
        ClickInDialog("cmdSave");
        // Saved: nothing is left to choose.
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(ReadFile(demos + "/saved.lmp"), "demo");
    // Deleting needs write permission on the folder but reading does not, so the copy succeeds and
    // the original stays behind.
    EXPECT_EQ(ReadFile(temp), "demo");
    EXPECT_EQ(Messages(), Strings{"The demo was saved as " + demos +
                                  "/saved.lmp. Kestrelbay could not delete the temporary demo " +
                                  temp + ": Permission denied."});

    // Once more, into the folder as it was, and discarded.
    fs::permissions(EngineFolder(), fs::perms::owner_write, fs::perm_options::add);
    // Drops the first round's message, so that the comparison below sees only the one from
    // discarding.
    desktop.messages.clear();
    desktop.ExpectMessageBox();
    Record([&] {
        ClickInDialog("cmdDiscard");
        // Unlike the save above, a discard that fails has achieved nothing, so the dialog stays
        // open.
        EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_EQ(Messages(), Strings{"Kestrelbay could not delete the temporary demo " + temp +
                                  ": Permission denied."});
    EXPECT_EQ(ReadFile(temp), "demo");
}

TEST_F(AsUser, AWriteProtectedTargetIsReportedAndTheRecordingKept) {
    const std::string temp = EngineFolder() + "/temp.lmp";
    const std::string locked = MakeFolder("locked");
    WriteProtect(locked);
    const std::string readOnly = demos + "/read-only.lmp";
    WriteFile(readOnly, "kept");
    // The folder around this file stays writable, so a rename over the file would succeed on POSIX
    // despite its mode. The refusal must come from the file's own permission.
    WriteProtect(readOnly);
    // One box for each of the two refused saves; the third save must bring none.
    for (int i = 0; i < 2; ++i) {
        desktop.ExpectMessageBox();
    }
    Record([&] {
        TypeFileName(locked + "/first");
        ClickInDialog("cmdSave");
        EXPECT_TRUE(dialog->isVisible());
        TypeFileName(readOnly);
        ClickInDialog("cmdSave");
        EXPECT_TRUE(dialog->isVisible());
        // Another name does it.
        TypeFileName(demos + "/third");
        ClickInDialog("cmdSave");
        EXPECT_FALSE(dialog->isVisible());
    });
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Messages(), (Strings{"Kestrelbay could not save the demo as " + locked +
                                       "/first.lmp: Permission denied.",
                                   "Kestrelbay could not save the demo as " + readOnly +
                                       ": Permission denied."}));
    EXPECT_EQ(ReadFile(readOnly), "kept");
    EXPECT_EQ(fs::directory_iterator(locked), fs::directory_iterator());
    EXPECT_EQ(ReadFile(demos + "/third.lmp"), "demo");
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(AsUser, InAFolderThatCannotBeWrittenAWritableFileIsWrittenInPlace) {
    const std::string locked = MakeFolder("locked");
    const std::string mine = locked + "/mine.lmp";
    WriteFile(mine, "an older demo, longer than the recording");
    // Sets exactly 0600, a mode the check at the end can recognise: a new file put in place of
    // this one could easily carry another.
    fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write);
    const std::string protectedFile = locked + "/protected.lmp";
    WriteFile(protectedFile, "kept");
    WriteProtect(protectedFile);
    // Comes last, because neither file could be created once the folder is locked.
    WriteProtect(locked);
    desktop.ExpectMessageBox();
    Record([&] {
        TypeFileName(protectedFile);
        ClickInDialog("cmdSave");
        EXPECT_TRUE(dialog->isVisible());
        TypeFileName(mine);
        ClickInDialog("cmdSave");
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(Messages(), Strings{"Kestrelbay could not save the demo as " + protectedFile +
                                  ": Permission denied."});
    // The older text was longer, so this also shows that the file was cut to the new length, with
    // no old tail after the four bytes.
    EXPECT_EQ(ReadFile(mine), "demo");
    EXPECT_EQ(fs::status(mine).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(protectedFile), "kept");
    // Still just the two files made above: no helper file was left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 2);
    EXPECT_FALSE(fs::exists(EngineFolder() + "/temp.lmp"));
}

} // namespace
} // namespace kb
