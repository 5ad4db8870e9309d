// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window and every dialog over one program state, made as start-up
// makes them: hidden, the dialogs parented to the main window.

#include "MainWindowHarness.h"

#include <QString>
#include <QWidget>

namespace kb {
class frmSetup;
class frmEngineSettings;
class frmDemoSave;
class frmCredits;
class frmCommandLine;
class frmMultiplayer;
} // namespace kb

namespace kb::test {

class DialogsHarness : public MainWindowHarness {
protected:
    void MakeAll();
    // Loads the main window, then makes the dialogs and fills the setup
    // dialog's lists.
    void LoadAll();
    // The same with the shared font given to every window first, as
    // start-up does.
    void StartUp();

    // Shows a dialog without waiting for it, as keys and clicks need.
    static void ShowAlone(QWidget& dialog);

    template <typename T = QWidget>
    static T* In(const QWidget& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name << " in " << window.objectName().toStdString();
        }
        return control;
    }

    frmSetup* setup = nullptr;
    frmEngineSettings* engineSettings = nullptr;
    frmDemoSave* demoSave = nullptr;
    frmCredits* credits = nullptr;
    frmCommandLine* commandLine = nullptr;
    frmMultiplayer* multiplayer = nullptr;
};

} // namespace kb::test
