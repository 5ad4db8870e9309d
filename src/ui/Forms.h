// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's windows. Each exists once for the whole run; start-up
// creates them in this order and every window reaches the others through
// this one record, as the dialogs call back into each other (the setup
// dialog opens the engine settings and refreshes the main window). A window
// that does not exist (in a test that builds one window alone) is null.

namespace kb {

class frmMain;
class frmSetup;
class frmEngineSettings;
class frmDemoSave;
class frmCredits;
class frmCommandLine;
class frmMultiplayer;

struct Forms {
    frmMain* Main = nullptr;
    frmSetup* Setup = nullptr;
    frmEngineSettings* EngineSettings = nullptr;
    frmDemoSave* DemoSave = nullptr;
    frmCredits* Credits = nullptr;
    frmCommandLine* CommandLine = nullptr;
    frmMultiplayer* Multiplayer = nullptr;
};

} // namespace kb
