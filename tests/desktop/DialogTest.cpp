// SPDX-License-Identifier: GPL-3.0-or-later
// The real boxes and choosers, answered from inside their own event loop, and
// the hand-over of documents and addresses to the desktop.

#include "TempDir.h"
#include "Watchdog.h"
#include "qtdesktop/QtDesktop.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Checks the dialogs by playing the user. A test first queues an answer with WhenShown, then makes
// the blocking call on QtDesktop; the event loop inside that call fires the queued timer, which
// inspects the open dialog and closes it. Only then does the call return, and the test compares
// its result. The answer must be queued before the call, since nothing after it runs while the
// dialog is up. The document test has no dialog and catches the opened addresses with its own URL
// handler instead.
QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in the namespace QString
// lives in. The macros name that namespace when Qt is built with one and are empty otherwise.
QT_END_NAMESPACE

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Once the call under test shows its modal dialog, runs `answer` on it; a
// dialog of another kind, or one that `answer` leaves open, fails the test
// and is closed.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> answer) {
    // A zero timer does not fire until an event loop runs, which here is the dialog's own. The
    // answers capture test locals by reference; that holds because the blocked call keeps those
    // locals alive.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        // The cast gives null both for a dialog of another type and when nothing modal is up.
        if (dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog is not up";
            if (auto* other = qobject_cast<QDialog*>(modal)) {
                other->reject();
            }
            return;
        }
        answer(*dialog);
        // An ASSERT inside an answer returns from the answer alone, leaving the dialog up. Without
        // the reject the call under test would never return.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
}

// The names the chooser's file list shows in its current folder, sorted.
QStringList Listed(QFileDialog& dialog) {
    // The model and the named widgets looked up below are children of Qt's own widget chooser; a
    // native platform dialog has none of them.
    auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex root = model->index(dialog.directory().absolutePath());
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        names << model->index(row, 0, root).data().toString();
    }
    // The default sort is case-sensitive, capitals first, so expected lists must be written that
    // way: DOOM2.WAD, README, notes.txt, x.wad.
    names.sort();
    return names;
}

// As the dialog's own buttons do; QFileDialog hides accept() from callers.
void Accept(QDialog& dialog) {
    // accept() is public and virtual in QDialog, so the call through the base reference still
    // reaches QFileDialog's override with its checks of the typed name.
    dialog.accept();
}

// Types into the chooser's name box, as a user does, and confirms.
void TypeAndAccept(QFileDialog& dialog, const QString& typed) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    // On failure this leaves only the helper, with nothing confirmed; WhenShown then closes the
    // dialog.
    ASSERT_NE(name, nullptr);
    name->setText(typed);
    Accept(dialog);
}

// The folder is read, and filtered again, in the background.
::testing::AssertionResult Lists(QFileDialog& dialog, const QStringList& names) {
    // Keeps handling events and compares again until the lists match or ten seconds have passed. A
    // single comparison could see a folder half read or still filtered the old way.
    if (QTest::qWaitFor([&] { return Listed(dialog) == names; }, 10000)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "lists " << Listed(dialog).join(", ").toStdString();
}

QStringList Shown(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) {
        texts << box.itemText(i);
    }
    return texts;
}

class DialogTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files never carry over. As the first
    // member, the watchdog is constructed before the other two and destroyed after them.
    Watchdog watchdog;
    TempDir dir;
    QtDesktop desktop;
};

TEST_F(DialogTest, MessageBoxShowsItsTextAsWrittenWithItsIconAndOneOk) {
    QWidget window;
    window.show();
    // The angle brackets and ampersand would be altered if the text were taken as markup, and the
    // last two bytes are one UTF-8 letter.
    const std::string text = "Cannot write <kestrelbay.cfg> & co: caf\xc3\xa9";
    const std::pair<MessageIcon, QMessageBox::Icon> cases[] = {
        {MessageIcon::Error, QMessageBox::Critical},
        {MessageIcon::Exclamation, QMessageBox::Warning},
        {MessageIcon::Information, QMessageBox::Information},
    };
    // Not a structured binding: clang before 16 cannot capture one.
    for (const auto& entry : cases) {
        const MessageIcon icon = entry.first;
        const QMessageBox::Icon shown = entry.second;
        // The box belongs to the window the user works in.
        window.activateWindow();
        // Activation arrives through events, and the previous round's box took it away, so each
        // round asks again and waits before the parent is checked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Kestrelbay");
            EXPECT_EQ(box.text(), QString::fromUtf8(text.c_str()));
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.icon(), shown);
            EXPECT_EQ(box.buttons().size(), 1);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box.parentWidget(), &window);
            box.button(QMessageBox::Ok)->click();
        });
        desktop.MessageBox(text, icon);
    }
}

TEST_F(DialogTest, InputBoxGivesTheTextOnOkAndNothingOnCancel) {
    for (const bool ok : {true, false}) {
        WhenShown<QInputDialog>([&](QInputDialog& box) {
            EXPECT_EQ(box.windowTitle(), "Enter a name");
            EXPECT_EQ(box.labelText(), "Please enter the name of the game WAD DOOM2.WAD.");
            EXPECT_EQ(box.textValue(), "Doom II");
            box.setTextValue(QString::fromUtf8("Doom II: H\xc3\xb6lle"));
            // Both rounds edit the text first, so the cancel round proves that neither the edit
            // nor the default comes back, just an empty string.
            ok ? box.accept() : box.reject();
        });
        EXPECT_EQ(desktop.InputBox("Please enter the name of the game WAD DOOM2.WAD.",
                                   "Enter a name", "Doom II"),
                  ok ? "Doom II: H\xc3\xb6lle" : "");
    }
}

// Qt's line edit would cut it at 32,767 characters.
TEST_F(DialogTest, InputBoxGivesALongDefaultBackWhole) {
    const std::string title(100'000, 'T');
    // Accepted untouched: all 100,000 characters must return although the edit field cannot hold
    // them.
    WhenShown<QInputDialog>([](QInputDialog& box) { box.accept(); });
    EXPECT_EQ(
        desktop.InputBox("Please enter the name of the game WAD DOOM2.WAD.", "Enter a name", title),
        title);
}

TEST_F(DialogTest, OpenChooserShowsTheDescriptionsAndMatchesRegardlessOfCase) {
    for (const char* name : {"DOOM2.WAD", "x.wad", "notes.txt", "README"}) {
        WriteFile(dir.file(name), "");
    }
    const OpenFileRequest request{"Please select a game WAD",
                                  {{"WAD files (*.wad)", "*.wad"}, {"All files (*.*)", "*.*"}},
                                  dir.str(),
                                  false,
                                  true};
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Please select a game WAD");
        EXPECT_EQ(dialog.directory().absolutePath(), Q(dir.str()));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(Shown(*types), (QStringList{"WAD files (*.wad)", "All files (*.*)"}));
        EXPECT_EQ(types->currentIndex(), 0);
        EXPECT_TRUE(Lists(dialog, {"DOOM2.WAD", "x.wad"}));
        // Choosing by the dialog's own filter string avoids depending on how the filter is spelled
        // internally.
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        // "*.*" is every file, also one without an extension.
        EXPECT_TRUE(Lists(dialog, {"DOOM2.WAD", "README", "notes.txt", "x.wad"}));
        TypeAndAccept(dialog, "DOOM2.WAD");
    });
    // Only the bare name was typed; the answer is the full path in the chooser's folder.
    EXPECT_THAT(desktop.AskOpenFiles(request), ElementsAre(dir.file("DOOM2.WAD")));
}

TEST_F(DialogTest, OpenChooserDeliversAMultipleSelectionOfAnyLength) {
    std::vector<std::string> chosen;
    QString typed;
    for (int i = 0; i < 30; ++i) {
        const std::string name =
            "a patch wad with a long name, number " + std::to_string(i) + ".wad";
        WriteFile(dir.file(name), "");
        chosen.push_back(dir.file(name));
        // Each name is quoted and followed by a space, the form in which the chooser takes several
        // files. The names contain spaces themselves, so they could not be told apart without
        // quotes.
        typed += '"' + Q(name) + "\" ";
    }
    const OpenFileRequest request{"Please select the WAD file you want to add",
                                  {{"Doom files", "*.wad;*.deh;"}},
                                  dir.str(),
                                  true,
                                  true};
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        // The semicolon list becomes a space-separated one, and the trailing semicolon must not
        // add an empty pattern.
        EXPECT_EQ(dialog.nameFilters(), QStringList{"Doom files (*.wad *.deh)"});
        TypeAndAccept(dialog, typed);
    });
    // The order of the selection is not part of what is checked.
    EXPECT_THAT(desktop.AskOpenFiles(request), UnorderedElementsAreArray(chosen));
}

TEST_F(DialogTest, SaveChooserReportsTheFilterAndAsksBeforeReplacingOnlyWhenTold) {
    WriteFile(dir.file("old.lmp"), "");
    struct Case {
        bool confirmOverwrite, accept;
        std::string path;
    };
    const Case cases[] = {
        {false, true, dir.file("old.lmp")},
        {true, true, dir.file("old.lmp")},
        {false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.confirmOverwrite << c.accept);
        const SaveFileRequest request{"Please enter the path and filename of the demo",
                                      {{"Demo files (*.lmp)", "*.lmp"}, {"All files (*.*)", "*.*"}},
                                      dir.str(),
                                      c.confirmOverwrite};
        bool asked = false;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.directory().absolutePath(), Q(dir.str()));
            dialog.selectNameFilter(dialog.nameFilters().at(1));
            if (!c.accept) {
                dialog.reject();
                return;
            }
            // The question, if any, comes up inside accept().
            QTimer::singleShot(0, [&] {
                // When no question comes up the timer finds no message box, the cast gives null
                // and asked stays false.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->button(QMessageBox::Yes)->click();
                }
            });
            TypeAndAccept(dialog, "old.lmp");
        });
        const SaveFileAnswer answer = desktop.AskSaveFile(request);
        EXPECT_EQ(answer.path, c.path);
        // The index counts from 1, so the second filter gives 2, and it is reported even when the
        // chooser was cancelled.
        EXPECT_EQ(answer.filterIndex, 2);
        // The timer holds a reference to asked, which ends with this round; left pending, it would
        // fire in the next round's dialog and write to a dead variable.
        QTest::qWait(0); // let a question timer that found nothing run out here
        EXPECT_EQ(asked, c.confirmOverwrite && c.accept);
    }
}

TEST_F(DialogTest, FolderChooserGivesTheChosenFolderOrNothing) {
    fs::create_directory(dir.file("engine"));
    for (const bool ok : {true, false}) {
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Please select the folder in which doom resides.");
            EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
            // The folder is chosen by entering it: accepting with no name typed gives the current
            // folder. The cancelled round enters it too and must still give an empty string.
            dialog.setDirectory(Q(dir.file("engine")));
            ok ? Accept(dialog) : dialog.reject();
        });
        EXPECT_EQ(desktop.AskFolder("Please select the folder in which doom resides."),
                  ok ? dir.file("engine") : "");
    }
}

// Stands in for the desktop's handlers of documents and addresses.
class Handler : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // Found by name at run time through the "open" string in HandlerFor, so it must remain a slot
    // and both names must change together. URLs are copied and can be read after the handler is
    // unregistered.
    void open(const QUrl& url) { opened.push_back(url); }
};

// Installs a handler for a few schemes for as long as it lives, so that a
// test failing early leaves no handler pointing at a destroyed object.
class HandlerFor {
public:
    explicit HandlerFor(Handler& handler) {
        for (const char* scheme : kSchemes) {
            QDesktopServices::setUrlHandler(scheme, &handler, "open");
        }
    }
    ~HandlerFor() {
        for (const char* scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    // A copy's destructor would unregister the schemes while the first object still relied on
    // them.
    HandlerFor(const HandlerFor&) = delete;
    HandlerFor& operator=(const HandlerFor&) = delete;

private:
    // "ab" is included so that "ab:c.txt" wrongly taken for an address would also land in the
    // handler, where the check for a local path exposes it.
    static constexpr const char* kSchemes[] = {"file", "https", "ab"};
};

TEST_F(DialogTest, OpenDocumentHandsOverPathsAsFilesAndAddressesAsWritten) {
    Handler handler;
    // In an address, "#" starts a fragment, so this name survives only if the path is turned into
    // a file URL rather than parsed as one.
    WriteFile(dir.file("read me #1.txt"), "");
    WriteFile(dir.file("ab:c.txt"), "");
    {
        const HandlerFor handlers(handler);
        const CurrentFolder inDir(dir.path());
        EXPECT_TRUE(desktop.OpenDocument(dir.file("read me #1.txt")));
        EXPECT_TRUE(desktop.OpenDocument("https://example.org/wads?x=1"));
        // A relative name that exists is a file, even when it looks like an address.
        EXPECT_TRUE(desktop.OpenDocument("ab:c.txt"));
        // Confirms the premise that Qt rejects this text, so the false below comes from an invalid
        // address.
        ASSERT_FALSE(QUrl("zz://[bad").isValid());
        EXPECT_FALSE(desktop.OpenDocument("zz://[bad"));
    }
    // Four calls were made but the refused one must not reach the handler. The count is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(handler.opened.size(), 3u);
    EXPECT_EQ(handler.opened[0].toLocalFile(), Q(dir.file("read me #1.txt")));
    EXPECT_EQ(handler.opened[1], QUrl("https://example.org/wads?x=1"));
    EXPECT_EQ(handler.opened[2].toLocalFile(), Q(dir.file("ab:c.txt")));
}

} // namespace
} // namespace kb::test

#include "DialogTest.moc"
