// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Multiplayer": host a network game or join one, with the main window's
// engine, game and Quick Start choices. Start begins it as Run does; the
// choices are remembered, and the Command line window shows the command
// under "Multiplayer".

#include "config/NetPlay.h"
#include "ui/FixedDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kb {

struct EngineInfo;
struct Forms;
struct ProgramState;
class Desktop;

class frmMultiplayer : public FixedDialog {
    Q_OBJECT

public:
    frmMultiplayer(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmMultiplayer() override;

    // Shows the window in front, read anew for the main window's engine.
    void ShowWindow();
    // The choices as the controls hold them.
    NetGameChoice Choice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The main window's engine, or null when none is selected.
    const EngineInfo* Engine() const;
    // Fills the controls for the engine and the remembered choices.
    void Refresh();
    // Enables what the mode and the engine allow, and says why nothing
    // would start where that is so.
    void UpdateControls();
    void ChoiceChanged();
    void cmdStart_Click();

    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;
    bool filling_ = false;

    QRadioButton* optHost = nullptr;
    QRadioButton* optJoin = nullptr;
    QLabel* lblPlayers = nullptr;
    QSpinBox* spnPlayers = nullptr;
    QLabel* lblGameType = nullptr;
    QComboBox* cmbGameType = nullptr;
    QLabel* lblPort = nullptr;
    QLineEdit* txtPort = nullptr;
    QLabel* lblAddresses = nullptr;
    QListWidget* lstAddresses = nullptr;
    QLabel* lblAddress = nullptr;
    QLineEdit* txtAddress = nullptr;
    QCheckBox* chkSearch = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace kb
