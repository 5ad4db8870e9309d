// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's buttons that open the setup, engine settings and
// credits dialogs. Each dialog is shown modally and keeps its state.

#include "ui/Forms.h"
#include "ui/PictureButton.h"
#include "ui/frmCredits.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <QComboBox>
#include <QPushButton>

namespace kb {

void frmMain::ConnectDialogs() {
    connect(cmdSetup, &QPushButton::clicked, this, &frmMain::cmdSetup_Click);
    connect(cmdSettings, &QPushButton::clicked, this, &frmMain::cmdSettings_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmMain::cmdAbout_Click);
}

void frmMain::cmdSetup_Click() {
    // Accept refreshes this window itself before it hides the dialog.
    if (forms_.Setup != nullptr) {
        forms_.Setup->exec();
    }
}

void frmMain::cmdSettings_Click() {
    const int engine = cmbEngines->currentIndex();
    if (engine < 0 || forms_.EngineSettings == nullptr) {
        return;
    }
    forms_.EngineSettings->PassEngine(engine);
    forms_.EngineSettings->exec();
}

void frmMain::cmdAbout_Click() {
    if (forms_.Credits != nullptr) {
        forms_.Credits->exec();
    }
}

} // namespace kb
