// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Kestrelbay credits": who made the program, under four bold headings,
// with two web links. It shows fixed texts and changes nothing.

#include "ui/FixedDialog.h"

#include <string>

class QLabel;
class QPushButton;

namespace kb {

struct ProgramState;
class Desktop;
class LinkLabel;

class frmCredits : public FixedDialog {
    Q_OBJECT

public:
    frmCredits(ProgramState& state, Desktop& desktop, QWidget* parent = nullptr);
    ~frmCredits() override;

protected:
    void LayOutExtras() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    // Every label but the code link is as wide as its text; on the two lines
    // with a link every piece starts where the one before it ends, so that
    // the line reads as one text.
    void ArrangeLabels();
    // The addresses come from the shipped data, read at the first showing:
    // start-up need not open a file for a dialog few users open.
    void LoadLinks();
    void OpenLink(const std::string& Address);

    ProgramState& state_;
    Desktop& desktop_;
    std::string codeLink_;
    std::string iconLink_;
    bool linksLoaded_ = false;

    QLabel* lblCreditType0 = nullptr;
    QLabel* lblProgrammer = nullptr;
    QLabel* lblCreditType1 = nullptr;
    QLabel* lblCodeCredit = nullptr;
    LinkLabel* lblCodeLink = nullptr;
    QLabel* lblThingy1 = nullptr;
    QLabel* lblCreditType2 = nullptr;
    QLabel* lblTester1 = nullptr;
    QLabel* lblTester2 = nullptr;
    QLabel* lblCreditType3 = nullptr;
    QLabel* lblIconCredit = nullptr;
    LinkLabel* lblIconLink = nullptr;
    QLabel* lblThingy2 = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace kb
