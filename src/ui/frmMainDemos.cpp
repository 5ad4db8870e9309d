// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's demo buttons: Record runs the game recording a demo and
// then offers it for saving; Playback plays a chosen demo.

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/CommandLine.h"
#include "launch/Demo.h"
#include "launch/DemoFiles.h"
#include "ui/Forms.h"
#include "ui/frmDemoSave.h"
#include "ui/frmMain.h"
#include "ui/modDialog.h"

#include <QComboBox>
#include <QPushButton>

namespace kb {

void frmMain::ConnectDemos() {
    connect(cmdDemo, &QPushButton::clicked, this, &frmMain::cmdDemo_Click);
    connect(cmdPlayBack, &QPushButton::clicked, this, &frmMain::cmdPlayBack_Click);
}

const EngineInfo* frmMain::SelectedEngine() {
    const int index = cmbEngines->currentIndex();
    if (index < 0 || index >= state_.EngineCount()) {
        desktop_.MessageBox(std::string(kNoEngineMessage), MessageIcon::Exclamation);
        return nullptr;
    }
    return &state_.Engines[static_cast<std::size_t>(index)];
}

void frmMain::cmdDemo_Click() {
    RecordDemo = true;
    PlayDemo = false;
    const EngineInfo* engine = SelectedEngine();
    frmDemoSave* dialog = forms_.DemoSave;
    if (engine == nullptr || dialog == nullptr) {
        return;
    }
    // Kept here: a Record started while this one waits sets the dialog's own.
    const std::string demoFile =
        RecordingDemoFile(*engine, state_.ConfigFile, state_.Layout.Installed);
    const std::string demoExt = engine->DemoExt;
    dialog->DemoFileName = demoFile;
    dialog->DemoExt = demoExt;

    // Engines that find an earlier recording write beside it under another
    // name; what this run wrote is told from what was there before.
    const DemoSnapshot before = TakeDemoSnapshot(demoFile);
    RunGame();
    if (unloading_) {
        return; // the program ended while the engine ran
    }
    const std::string offered = FindRecordedDemo(demoFile, before);
    if (offered.empty()) {
        desktop_.MessageBox(std::string(kNoDemoMessage), MessageIcon::Exclamation);
        return;
    }
    dialog->DemoFileName = offered;
    dialog->DemoExt = demoExt;
    // Back in front of the game's leftovers before the question.
    raise();
    activateWindow();
    dialog->exec();
}

void frmMain::cmdPlayBack_Click() {
    const EngineInfo* engine = SelectedEngine();
    if (engine == nullptr) {
        return;
    }
    PlayDemoFile = ChooseOpenFile(state_, desktop_, "Select demo", DemoFilter(engine->DemoExt), "",
                                  OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    emit choicesChanged(); // Playback's command shows this demo now
    if (PlayDemoFile.empty()) {
        return;
    }
    RecordDemo = false;
    PlayDemo = true;
    RunGame();
}

} // namespace kb
