// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Save demo": offers a freshly recorded demo for saving under a name of the
// user's choice, or for discarding.

#include "ui/FixedDialog.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kb {

struct ProgramState;
class Desktop;

class frmDemoSave : public FixedDialog {
    Q_OBJECT

public:
    frmDemoSave(ProgramState& state, Desktop& desktop, QWidget* parent = nullptr);
    ~frmDemoSave() override;

    // Set by Record: the demo offered (the temporary demo file, full path),
    // and the engine's demo extension, without the dot.
    std::string DemoFileName;
    std::string DemoExt;

protected:
    // Each showing proposes "lastdir" + "/demo." + DemoExt anew.
    void showEvent(QShowEvent* event) override;

private:
    void cmdBrowse_Click();
    void cmdSave_Click();
    void cmdDiscard_Click();

    ProgramState& state_;
    Desktop& desktop_;

    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdDiscard = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* lblSaveDemo = nullptr;
    QLineEdit* txtDemoFile = nullptr;
};

} // namespace kb
