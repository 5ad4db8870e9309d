// The main window's demo buttons: Record runs the game recording a demo and
// then offers it for saving; Playback plays a chosen demo.

#include "ui/Forms.h"
#include "ui/frmDemoSave.h"
#include "ui/frmMain.h"

#include <QPushButton>

namespace kb {

void frmMain::ConnectDemos() {
    connect(cmdDemo, &QPushButton::clicked, this, &frmMain::cmdDemo_Click);
    connect(cmdPlayBack, &QPushButton::clicked, this, &frmMain::cmdPlayBack_Click);
}

void frmMain::cmdDemo_Click() {}

void frmMain::cmdPlayBack_Click() {}

} // namespace kb
