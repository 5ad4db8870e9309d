// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Command line": what Run, Launch, Record or Playback would start now, the
// program, the working folder and one argument a row, kept up to date with
// the main window's choices; or, while the choices are not complete, the
// message the button would give. Its buttons copy the command, make a
// desktop launcher of it or save it as a script.

#include "launch/CommandPlan.h"
#include "ui/FixedDialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QComboBox;

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

class frmCommandLine : public FixedDialog {
    Q_OBJECT

public:
    frmCommandLine(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmCommandLine() override;

    // Shows the window at Kind's command, in front.
    void ShowCommand(CommandKind Kind);
    CommandKind Kind() const;

    // Reads the main window's choices again.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CommandPlan Current() const;
    void cmdCopy_Click();
    void cmdLauncher_Click();
    void cmdScript_Click();

    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;
    // What the rows show, so that reading the same command again (each
    // activation does) keeps the selected row and the scroll position.
    std::optional<CommandPlan> shown_;

    QLabel* lblCommand = nullptr;
    QComboBox* cmbCommand = nullptr;
    QLabel* lblProgram = nullptr;
    QLineEdit* txtProgram = nullptr;
    QLabel* lblFolder = nullptr;
    QLineEdit* txtFolder = nullptr;
    QLabel* lblArguments = nullptr;
    QListWidget* lstArguments = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdLauncher = nullptr;
    QPushButton* cmdScript = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace kb
