// SPDX-License-Identifier: GPL-3.0-or-later
// Every window, each time it is shown, starts with the focus on the control
// with the first tab position: a reflex Enter presses no button by surprise.

#include "DialogsHarness.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <functional>

#include <QApplication>
#include <QList>
#include <QTest>

namespace kb {
namespace {

class FirstFocus : public test::DialogsHarness {};

TEST_F(FirstFocus, EachShowingOfEveryWindowStartsAtItsFirstTabPosition) {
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

} // namespace
} // namespace kb
