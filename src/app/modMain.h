// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up and shutdown: builds the program's records from its files,
// creates the windows and shows the main window; at the end saves the
// settings and closes everything.

#include "ui/Forms.h"

#include <functional>
#include <memory>

namespace kb {

class Desktop;
class frmMain;
struct ProgramState;

class modMain {
public:
    // `state.ProgramFolder` and `state.CommandLine` must be set; `state.Layout`
    // and the search paths when installed or searching. `endProgram` ends
    // the event loops; by default QCoreApplication::exit(0).
    modMain(ProgramState& state, Desktop& desktop, std::function<void()> endProgram = {});
    ~modMain();
    modMain(const modMain&) = delete;
    modMain& operator=(const modMain&) = delete;

    // Runs start-up and shows the main window. False when the program must
    // end at once: the reason has been shown and nothing was written.
    bool Main();

    // Saves the settings, closes the windows and ends the event loop. Runs
    // once; later calls (a close request while shutting down) do nothing.
    void ShutDown();

    frmMain* MainWindow() const { return main_.get(); }
    // Every window; null before start-up has created them.
    const Forms& Windows() const { return forms_; }

private:
    ProgramState& state_;
    Desktop& desktop_;
    std::function<void()> endProgram_;
    // The dialogs are children of the main window and go with it.
    std::unique_ptr<frmMain> main_;
    Forms forms_;
    bool shuttingDown_ = false;
};

} // namespace kb
