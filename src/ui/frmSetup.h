// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Program setup": the list of game WADs (add, rename, remove) and the
// folder each engine lives in, with a way to each engine's options. Every
// change goes into the records at once; "Accept" refreshes the main window.

#include "ui/AddGames.h"
#include "ui/FixedDialog.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

class frmSetup : public FixedDialog {
    Q_OBJECT

public:
    frmSetup(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmSetup() override;

    // Refills both lists from the records, keeping the selected rows where
    // possible. The lists are made and filled when the dialog is first
    // shown; until then there is nothing to refill.
    void SetupLists();

protected:
    void LayOutExtras() override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreateLists();
    void SetTabOrder();
    // Adds game WADs as Add does (Add, and files dropped onto the game list).
    void AddGames(const std::vector<std::string>& Paths);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdRename_Click();
    void cmdPath_Click();
    void cmdEngineSettings_Click();
    void cmdOK_Click();

    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;

    QLabel* lblIWADs = nullptr;
    QTreeWidget* lvwIWADs = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdAdd = nullptr;
    QLabel* lblEngines = nullptr;
    QTreeWidget* lvwEngines = nullptr;
    QPushButton* cmdPath = nullptr;
    QPushButton* cmdEngineSettings = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace kb
