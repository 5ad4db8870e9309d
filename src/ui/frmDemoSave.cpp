// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmDemoSave.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/Demo.h"
#include "launch/DemoFiles.h"
#include "settings/SettingValue.h"
#include "ui/Accessibility.h"
#include "ui/ControlLayout.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/modDialog.h"

#include <array>
#include <limits>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace kb {

namespace {

// Lets the user keep or drop a recorded demo that waits in the temporary file DemoFileName.
// Showing the dialog proposes a target path, Browse or typing replaces it, and Save or Discard
// then acts on the temporary file. A failure of either comes back as a DemoFileError, which
// MessageFor turns into the text of a message box; the dialog hides only when nothing is left to
// decide.
constexpr int kClientWidth = 5475;
constexpr int kClientHeight = 1755;

constexpr std::array kLayout{
    ControlPlace{"lblSaveDemo", 180, 180, 1215, 195},
    ControlPlace{"txtDemoFile", 120, 420, 5175, 315},
    ControlPlace{"cmdBrowse", 120, 780, 1455, 315},
    ControlPlace{"cmdDiscard", 2100, 1260, 1575, 375},
    ControlPlace{"cmdSave", 3780, 1260, 1575, 375},
};

// An empty target stands for a discard. With a target, a failed delete means that the demo itself
// was already written, so the message says that first; this is why the Delete case leaves the
// switch instead of returning there.
std::string MessageFor(const DemoFileError& error, const std::string& target) {
    switch (error.action) {
    case DemoFileError::Action::Read:
        return "Kestrelbay could not read the recorded demo " + error.file + ": " + error.reason +
               ".";
    case DemoFileError::Action::Write:
        return "Kestrelbay could not save the demo as " + error.file + ": " + error.reason + ".";
    case DemoFileError::Action::Delete:
        break;
    }
    const std::string what =
        "Kestrelbay could not delete the temporary demo " + error.file + ": " + error.reason + ".";
    return target.empty() ? what : "The demo was saved as " + target + ". " + what;
}

} // namespace

frmDemoSave::frmDemoSave(ProgramState& state, Desktop& desktop, QWidget* parent)
    : FixedDialog(parent, "frmDemoSave", QStringLiteral("Save demo"), kClientWidth, kClientHeight),
      state_(state), desktop_(desktop) {
    // Made in tab order, which is also the order the focus moves in.
    cmdBrowse = Make<QPushButton>(this, "cmdBrowse", QStringLiteral("Browse..."));
    cmdDiscard = Make<QPushButton>(this, "cmdDiscard", QStringLiteral("Discard"));
    cmdSave = Make<QPushButton>(this, "cmdSave", QStringLiteral("Save"));
    lblSaveDemo = Make<QLabel>(this, "lblSaveDemo", QStringLiteral("Save demo to..."));
    txtDemoFile = Make<QLineEdit>(this, "txtDemoFile");
    NameByLabel(*lblSaveDemo, *txtDemoFile);
    // Qt's default limit of 32,767 characters would cut a long "lastdir".
    txtDemoFile->setMaxLength(std::numeric_limits<int>::max());
    SetLayout(kLayout);
    setTabOrder(cmdBrowse, cmdDiscard);
    setTabOrder(cmdDiscard, cmdSave);
    setTabOrder(cmdSave, txtDemoFile);

    cmdSave->setDefault(true);
    SetCancelButton(cmdDiscard);
    SetFirstControl(cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmDemoSave::cmdBrowse_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDemoSave::cmdSave_Click);
    connect(cmdDiscard, &QPushButton::clicked, this, &frmDemoSave::cmdDiscard_Click);
}

frmDemoSave::~frmDemoSave() = default;

void frmDemoSave::showEvent(QShowEvent* event) {
    // Not when the window system shows it again (after minimizing).
    if (!event->spontaneous()) {
        // Replaces whatever was typed at an earlier showing: with /games as the last folder, the
        // box starts with /games/demo. followed by DemoExt.
        txtDemoFile->setText(ToQt(LastDir(state_) + "/demo." + DemoExt));
    }
    FixedDialog::showEvent(event);
}

void frmDemoSave::cmdBrowse_Click() {
    int filterIndex = 0;
    const std::string chosen = ChooseSaveFile(
        state_, desktop_, "Please enter the path and filename of the demo", DemoFilter(DemoExt),
        FromQt(txtDemoFile->text()), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filterIndex);
    // An empty result leaves the typed path as it was. Otherwise DemoExt is appended to what
    // RemoveExtension returns, so the box ends in that extension whichever one was entered.
    if (!chosen.empty()) {
        txtDemoFile->setText(ToQt(RemoveExtension(chosen) + "." + DemoExt));
    }
}

void frmDemoSave::cmdSave_Click() {
    // Worked out once, so that the message names the same path SaveDemo was given.
    const std::string target = DemoTarget(FromQt(txtDemoFile->text()), DemoExt, LastDir(state_));
    if (const auto failure = SaveDemo(DemoFileName, target)) {
        desktop_.MessageBox(MessageFor(*failure, target), MessageIcon::Exclamation);
        // Saved, only the temporary file is left: nothing more to choose.
        // Otherwise the user may try another name.
        if (failure->action != DemoFileError::Action::Delete) {
            return;
        }
    }
    // Reached after a full success and after a failed delete, but not after a failed read or
    // write.
    hide();
}

void frmDemoSave::cmdDiscard_Click() {
    // On failure the dialog stays open, so the user can try again or save the demo after all. The
    // empty target picks the message without "The demo was saved as".
    if (const auto failure = DiscardDemo(DemoFileName)) {
        desktop_.MessageBox(MessageFor(*failure, {}), MessageIcon::Exclamation);
        return;
    }
    hide();
}

} // namespace kb
