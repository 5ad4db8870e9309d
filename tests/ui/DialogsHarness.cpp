// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogsHarness.h"

#include "ui/SharedFont.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMultiplayer.h"
#include "ui/frmSetup.h"

#include <QTest>

namespace kb::test {

// Builds the main window and its dialogs over one shared state and fills the setup dialog's lists.
// LoadAll and StartUp both go through MakeAll, which also enters each window in forms, where the
// dialogs given it can find the others.
void DialogsHarness::LoadAll() {
    MakeAll();
    setup->SetupLists();
}

void DialogsHarness::StartUp() {
    MakeAll();
    // Runs after MakeAll because it works on the windows entered in forms.
    ApplySharedLayout(forms);
    setup->SetupLists();
}

void DialogsHarness::MakeAll() {
    Load();
    forms.Main = window.get();
    setup = new frmSetup(state, desktop, forms, window.get());
    engineSettings = new frmEngineSettings(state, window.get());
    demoSave = new frmDemoSave(state, desktop, window.get());
    credits = new frmCredits(state, desktop, window.get());
    forms.Setup = setup;
    forms.EngineSettings = engineSettings;
    forms.DemoSave = demoSave;
    forms.Credits = credits;
    commandLine = new frmCommandLine(state, desktop, forms, window.get());
    forms.CommandLine = commandLine;
    multiplayer = new frmMultiplayer(state, desktop, forms, window.get());
    forms.Multiplayer = multiplayer;
}

void DialogsHarness::ShowAlone(QWidget& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Keyboard focus needs an active window, not merely a visible one. A failed assertion here
    // returns only from ShowAlone; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

} // namespace kb::test
