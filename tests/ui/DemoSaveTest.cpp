// SPDX-License-Identifier: GPL-3.0-or-later
// The "Save demo" dialog on its own: its controls, the proposed name, the
// chooser, and what each button does to the files.

#include "DemoHarness.h"
#include "launch/DemoFiles.h"
#include "settings/SettingValue.h"
#include "ui/Twips.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// A loaded dialog with a recording waiting on disk. No engine is added or run: the tests write the
// recording themselves and look at what the buttons do to it.
class SaveDialog : public test::DemoHarness {
protected:
    SaveDialog() {
        Load();
        // Setting this after Load is early enough, because the dialog proposes its name from
        // lastdir at each showing.
        state.Config.WriteSetting("lastdir", demos);
        WriteFile(temp, "the recording");
        // With no engine run, the fixture itself tells the dialog which recording to handle and
        // which extension to use.
        dialog->DemoFileName = temp;
        dialog->DemoExt = "lmp";
    }

    // Focus and key tests need an active window, since QApplication::focusWidget() is null without
    // one. A failed ASSERT here leaves just this helper; the calling test carries on.
    void Show() {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    // Both paths are initialized after the base class has made the temporary folder and before the
    // constructor body uses them. Doing so also creates the folders demos and engine.
    const std::string demos = MakeFolder("demos");
    const std::string temp = PathOf("engine/temp.lmp");
};

// Places and sizes in the table are in twips; TwipsRect and TwipsSize turn them into widget units
// with the dialog's own layout factor, so the numbers hold for different factors.
TEST_F(SaveDialog, EveryControlHasItsCaptionAndPlace) {
    struct Row {
        const char* name;
        const char* caption;
        int left, top, width, height;
    };
    const Row rows[] = {
        {"lblSaveDemo", "Save demo to...", 180, 180, 1215, 195},
        {"txtDemoFile", "", 120, 420, 5175, 315},
        {"cmdBrowse", "Browse...", 120, 780, 1455, 315},
        {"cmdDiscard", "Discard", 2100, 1260, 1575, 375},
        {"cmdSave", "Save", 3780, 1260, 1575, 375},
    };
    EXPECT_EQ(dialog->windowTitle(), "Save demo");
    EXPECT_EQ(dialog->size(), TwipsSize(5475, 1755, LayoutFactor(*dialog)));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* control = InDialog(row.name);
        ASSERT_NE(control, nullptr);
        // Geometry is relative to the parent, so the positions below hold only for direct children
        // of the dialog.
        EXPECT_EQ(control->parentWidget(), dialog);
        EXPECT_EQ(control->geometry(),
                  TwipsRect(row.left, row.top, row.width, row.height, LayoutFactor(*dialog)));
        // Labels and buttons have their caption compared. The file box has none, so the last
        // branch just checks that it is a line edit.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), row.caption);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), row.caption);
        } else {
            EXPECT_NE(qobject_cast<QLineEdit*>(control), nullptr);
        }
    }
    EXPECT_TRUE(InDialog<QPushButton>("cmdSave")->isDefault());

    // Tab order: Browse, Discard, Save, then the file box. Browse, the first
    // of them, has the focus first, not Save, the default button: a reflex
    // Enter must not replace an earlier demo.
    Show();
    // Browse stands at both ends: the last round shows that Tab wraps from the file box back to
    // the first button.
    const char* order[] = {"cmdBrowse", "cmdDiscard", "cmdSave", "txtDemoFile", "cmdBrowse"};
    for (const char* name : order) {
        EXPECT_EQ(QApplication::focusWidget(), InDialog(name)) << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(SaveDialog, EachShowingProposesLastdirWithTheEnginesExtension) {
    dialog->DemoExt = "dmo";
    Show();
    EXPECT_EQ(FileBox(), demos + "/demo.dmo");
    TypeFileName("/elsewhere/mine");
    // Showing a visible dialog again would do nothing, so it is hidden first. The second showing
    // must drop both the typed name and the old lastdir.
    dialog->hide();
    state.Config.WriteSetting("lastdir", std::string("/games/demos"));
    Show();
    EXPECT_EQ(FileBox(), "/games/demos/demo.dmo");
}

TEST_F(SaveDialog, BrowseAsksForANameAndGivesItTheEnginesExtension) {
    dialog->DemoExt = "dmo";
    Show();
    // The box names no existing file: the chooser starts in lastdir.
    desktop.AnswerSaveFile({"/chosen/run.txt", 2});
    ClickInDialog("cmdBrowse");
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    const SaveFileRequest& request = desktop.saveRequests[0];
    EXPECT_EQ(request.title, "Please enter the path and filename of the demo");
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Demo files (*.dmo)", "*.dmo"},
                                                        {"All files (*.*)", "*.*"}}));
    EXPECT_EQ(request.startFolder, demos);
    EXPECT_TRUE(request.confirmOverwrite);
    // The extension the chooser returned is replaced: run.txt becomes run.dmo. Further down, next
    // has none and becomes next.dmo.
    EXPECT_EQ(FileBox(), "/chosen/run.dmo");

    // An existing file's folder is where the chooser starts.
    WriteFile(demos + "/old.dmo", "");
    TypeFileName(demos + "/old.dmo");
    desktop.AnswerSaveFile({"/chosen/next", 1});
    ClickInDialog("cmdBrowse");
    // Taken from the file's path, the folder keeps its trailing slash, unlike the lastdir start
    // above.
    EXPECT_EQ(desktop.saveRequests[1].startFolder, demos + "/");
    EXPECT_EQ(FileBox(), "/chosen/next.dmo");

    // An empty name from the chooser changes nothing: the box keeps its text, the dialog stays
    // open and the recording is untouched.
    desktop.AnswerSaveFile({"", 1});
    ClickInDialog("cmdBrowse");
    EXPECT_EQ(FileBox(), "/chosen/next.dmo");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ReadFile(temp), "the recording");
}

// The cases share one dialog, and each successful Save deletes the recording, so each round writes
// a new one. Its text names the target, so a file left by an earlier round cannot pass for the
// right one.
TEST_F(SaveDialog, SaveCopiesUnderTheNameWithTheEnginesExtensionThenDeletesTheRecording) {
    // Save must replace this file without a message; the empty message list at the end confirms
    // it.
    WriteFile(demos + "/replaced.lmp", "an older demo");
    struct Case {
        std::string typed;
        std::string saved;
    };
    const Case cases[] = {
        {demos + "/first", demos + "/first.lmp"},
        {demos + "/second.txt", demos + "/second.lmp"},
        {demos + "/third.lmp", demos + "/third.lmp"},
        {demos + "/replaced.lmp", demos + "/replaced.lmp"},
        {"fifth", demos + "/fifth.lmp"}, // a bare name goes to lastdir
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WriteFile(temp, "recording for " + c.saved);
        Show();
        TypeFileName(c.typed);
        ClickInDialog("cmdSave");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(ReadFile(c.saved), "recording for " + c.saved);
        EXPECT_FALSE(fs::exists(temp));
    }
    // The typed .txt was replaced, so no file may exist under the name as typed.
    EXPECT_FALSE(fs::exists(demos + "/second.txt"));
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(SaveDialog, EnterPressesSaveUnlessAnotherButtonHasTheFocus) {
    Show();
    // A button with the focus takes Enter for itself.
    InDialog("cmdBrowse")->setFocus();
    // The empty answer leaves the proposed name in the box, so this step shows nothing but which
    // button Enter pressed.
    desktop.AnswerSaveFile({"", 1});
    QTest::keyClick(InDialog("cmdBrowse"), Qt::Key_Return);
    EXPECT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ReadFile(temp), "the recording");

    TypeFileName(demos + "/entered");
    // The line edit does not keep Enter for itself, so the key reaches the dialog, which presses
    // its default button, Save.
    QTest::keyClick(InDialog("txtDemoFile"), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ReadFile(demos + "/entered.lmp"), "the recording");
    EXPECT_FALSE(fs::exists(temp));

    // Shown again, the focus is back on Browse, though the file box had it:
    // a reflex Enter asks for a name and replaces no earlier demo.lmp.
    WriteFile(demos + "/demo.lmp", "an earlier demo");
    // The Save above deleted the recording, so the second showing needs a new one.
    WriteFile(temp, "another recording");
    Show();
    QWidget* first = dialog->focusWidget();
    EXPECT_EQ(first, InDialog("cmdBrowse"));
    desktop.AnswerSaveFile({"", 1});
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(desktop.saveRequests.size(), 2u);
    EXPECT_TRUE(dialog->isVisible());
    // The proposed name at this showing is demos/demo.lmp, the very file a Save would have
    // replaced.
    EXPECT_EQ(ReadFile(demos + "/demo.lmp"), "an earlier demo");
    EXPECT_EQ(ReadFile(temp), "another recording");
}

// Both ways of refusing the recording run through the same checks, each with a newly written file,
// since the round before deleted it.
TEST_F(SaveDialog, DiscardAndEscapeDeleteTheRecordingAndTheCloseBoxKeepsIt) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Discard");
        WriteFile(temp, "the recording");
        Show();
        if (escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            ClickInDialog("cmdDiscard");
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(fs::exists(temp));
    }

    WriteFile(temp, "the recording");
    Show();
    // A plain QDialog answers both the close box and Escape with reject(), so this checks that the
    // dialog tells the two apart.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ReadFile(temp), "the recording");
    // A default-constructed directory_iterator is the end iterator, so equality means that the
    // folder is empty and no button saved a demo there.
    EXPECT_EQ(fs::directory_iterator(demos), fs::directory_iterator());
    EXPECT_TRUE(desktop.messages.empty());
}

// Each case provokes a different system error, and its text must appear in the message after the
// path concerned. For Save that path already carries the .lmp extension.
TEST_F(SaveDialog, AFailureSaysWhichFileAndWhyAndTheDialogStaysOpen) {
    // A regular file that the second case uses as if it were a folder, which gives "Not a
    // directory".
    WriteFile(PathOf("a file"), "");
    struct Case {
        const char* button;
        std::string typed;      // for Save
        bool recordingGone;     // removed meanwhile
        bool recordingIsFolder; // a folder where the recording should be
        std::string message;
    };
    // The failing targets come from dir.file and not from PathOf, which would create the folder
    // missing and let the first save succeed.
    const Case cases[] = {
        {"cmdSave", dir.file("missing/first"), false, false,
         "Kestrelbay could not save the demo as " + dir.file("missing/first.lmp") +
             ": No such file or directory."},
        {"cmdSave", dir.file("a file/first"), false, false,
         "Kestrelbay could not save the demo as " + dir.file("a file/first.lmp") +
             ": Not a directory."},
        {"cmdSave", demos + "/first", true, false,
         "Kestrelbay could not read the recorded demo " + temp + ": No such file or directory."},
        {"cmdDiscard", "", false, true,
         "Kestrelbay could not delete the temporary demo " + temp + ": Is a directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears what the round before left, be it a file or a folder; remove_all is no error when
        // nothing is there.
        fs::remove_all(temp);
        if (c.recordingIsFolder) {
            fs::create_directories(temp);
        } else if (!c.recordingGone) {
            WriteFile(temp, "the recording");
        }
        desktop.messages.clear();
        Show();
        if (!c.typed.empty()) {
            TypeFileName(c.typed);
        }
        // The message box is announced before the click, because the click is what brings it up.
        desktop.ExpectMessageBox();
        ClickInDialog(c.button);
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, c.message);
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(dialog->isVisible());
        if (!c.typed.empty()) {
            // The box keeps the name as typed, without the added .lmp, so the user can correct it
            // and try again.
            EXPECT_EQ(FileBox(), c.typed);
        }
        // A failed save must not cost the user the recording. The two cases left out have no
        // recording file to read.
        if (!c.recordingGone && !c.recordingIsFolder) {
            EXPECT_EQ(ReadFile(temp), "the recording");
        }
        // Hiding presses no button, and it makes the next Show a new showing.
        dialog->hide();
    }
    // The third case aimed at demos/first.lmp, so an empty folder shows that an unreadable
    // recording leaves no empty or partial demo behind.
    EXPECT_EQ(fs::directory_iterator(demos), fs::directory_iterator());
}

} // namespace
} // namespace kb
