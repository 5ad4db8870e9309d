// SPDX-License-Identifier: GPL-3.0-or-later
// What every window does alike: each time it is shown, it starts with the
// focus on the control with the first tab position, so a reflex Enter
// presses no button by surprise; and no text box cuts a long text.

#include "DialogsHarness.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QSignalBlocker>
#include <QTest>

namespace kb {
namespace {

class EveryWindow : public test::DialogsHarness {};

TEST_F(EveryWindow, EachShowingOfEveryWindowStartsAtItsFirstTabPosition) {
    AddEngine("Engine").Parameters = {{"No music", "-nomusic"}, {"Full screen", "-fullscreen"}};
    AddEngine("Bare");
    LoadAll();
    struct Case {
        const char* what;
        QWidget* window;
        const char* first;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"main window", window.get(), "cmbEngines",
         [] {
         }},
        {"setup", setup, "lvwIWADs",
         [] {
         }},
        {"engine settings", engineSettings, "chkOptions(0)",
         [&] {
             engineSettings->PassEngine(0);
         }},
        // Without switches the first control that can take the focus.
        {"engine settings, no switches", engineSettings, "cmdAccept",
         [&] {
             engineSettings->PassEngine(1);
         }},
        {"save demo", demoSave, "cmdBrowse",
         [] {
         }},
        {"credits", credits, "cmdOK",
         [] {
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int showing = 0; showing < 2; ++showing) {
            c.prepare();
            ShowAlone(*c.window);
            QWidget* focus = c.window->focusWidget();
            ASSERT_NE(focus, nullptr) << "showing " << showing;
            EXPECT_EQ(focus->objectName(), c.first) << "showing " << showing;
            // Elsewhere when the window is hidden.
            const QList<QWidget*> others = c.window->findChildren<QWidget*>();
            for (QWidget* other : others) {
                if (other != focus && other->isVisible() && (other->focusPolicy() & Qt::TabFocus)) {
                    other->setFocus();
                    break;
                }
            }
            c.window->hide();
        }
    }
}

// Qt cuts a line edit at 32,767 characters unless told otherwise: a title,
// a path or parameters of any length must come back whole.
TEST_F(EveryWindow, NoTextBoxCutsALongText) {
    AddEngine("Engine");
    LoadAll();
    const QString longText(100'000, u'x');
    int boxes = 0;
    // The dialogs are the main window's children.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // A network address and a port are short by nature: their boxes take
        // no more than a host name and five digits.
        if (box->window()->objectName() == "frmMultiplayer") {
            continue;
        }
        SCOPED_TRACE(box->objectName().isEmpty() ? box->parent()->objectName().toStdString()
                                                 : box->objectName().toStdString());
        const QSignalBlocker quiet(box);
        box->setText(longText);
        EXPECT_EQ(box->text().size(), longText.size());
        box->clear();
        ++boxes;
    }
    // The parameters, the map box's, the demo's file name, and the command
    // window's program and working folder.
    EXPECT_EQ(boxes, 5);
}

} // namespace
} // namespace kb
