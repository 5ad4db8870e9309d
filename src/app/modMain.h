// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up and shutdown: builds the program's records from its files,
// creates the windows and shows the main window; at the end saves the
// settings and closes everything.

#include "ui/Forms.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class AutoSave;
class Desktop;
class SaveBeforeStart;
class SignalHandover;
class frmMain;
struct ProgramState;

// Carries the desktop's permission to raise a window (XDG_ACTIVATION_TOKEN)
// from a later start to the running program, among the arguments handed over.
inline constexpr std::string_view kActivationTokenOption = "--activation-token=";
// A preset named by a later start (its --preset), and whether that start
// asked to run or to continue it.
inline constexpr std::string_view kPresetOption = "--preset=";
inline constexpr std::string_view kRunOption = "--run";
inline constexpr std::string_view kContinueOption = "--continue";

class modMain {
public:
    // `state.ProgramFolder` and `state.CommandLine` must be set; `state.Layout`
    // and the search paths when installed or searching. `endProgram` ends
    // the event loops; by default QCoreApplication::exit(0).
    modMain(ProgramState& state, Desktop& desktop, std::function<void()> endProgram = {});
    ~modMain();
    modMain(const modMain&) = delete;
    modMain& operator=(const modMain&) = delete;

    // What the command line asks of the start: a preset chosen by its name,
    // and its game started (Run) or its newest save continued.
    struct Start {
        std::string Preset;
        bool Run = false;
        bool Continue = false;
    };
    void SetStart(Start start) { start_ = std::move(start); }

    // Runs start-up and shows the main window. False when the program must
    // end at once: the reason has been shown (an unknown preset's on
    // stderr) and nothing was written.
    bool Main();

    // Saves the settings, closes the windows and ends the event loop. Runs
    // once; later calls (a close request while shutting down) do nothing.
    // SIGTERM, SIGHUP, SIGINT and the application's quitting run it too; the
    // session manager's request to save writes the same file without ending.
    void ShutDown();

    // The save of ShutDown when the windows cannot be used any more (the
    // process is ending under the program, as when the X server has gone):
    // problems go to stderr. Does nothing once ShutDown has run.
    void SaveAtExit();

    // The command line of a later start on the same settings file: brings
    // the window to the front (with the activation token it was handed, as
    // kActivationTokenOption) and adds its files as a drop onto the files
    // list does. Other arguments that are no absolute paths are not files
    // of this program's and are left out. False once the program is ending.
    bool TakeArguments(const std::vector<std::string>& Arguments);

    // Writes the settings in the background unless they match the file;
    // null before start-up has succeeded and after the shutdown.
    AutoSave* Saver() const { return autoSave_.get(); }

    frmMain* MainWindow() const { return main_.get(); }
    // Every window; null before start-up has created them.
    const Forms& Windows() const { return forms_; }

private:
    ProgramState& state_;
    Desktop& desktop_;
    // What the windows use: the desktop, saving before every program start.
    std::unique_ptr<SaveBeforeStart> windowsDesktop_;
    std::function<void()> endProgram_;
    std::unique_ptr<AutoSave> autoSave_;
    std::unique_ptr<SignalHandover> signals_;
    // The dialogs are children of the main window and go with it.
    std::unique_ptr<frmMain> main_;
    Forms forms_;
    bool shuttingDown_ = false;
    Start start_;
};

} // namespace kb
