// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmCommandLine.h"

#include "config/modDefinitions.h"
#include "ui/CommandExport.h"
#include "ui/ControlLayout.h"
#include "ui/Forms.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/SharedFont.h"
#include "ui/frmMain.h"

#include <array>
#include <limits>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace kb {

namespace {

// Shows the command plan the main window gives for the kind picked in the combo box: as program,
// folder and argument rows, or, when the plan carries a reason, as that message instead. A new
// pick, a change signalled by the main window, showing and activation all end in Refresh, which
// asks for the plan anew and refills the controls only when it differs from the one kept in
// shown_. The window stays open beside the main one and is hidden, not destroyed, by its Close
// button.
constexpr int kClientWidth = 6495;
constexpr int kClientHeight = 4635;

// In twips. lblMessage lies over the rows and their captions: it runs from 600 to 3975 (600 +
// 3375), where the list ends too (2160 + 1815). That works because Refresh shows either the
// message or the rows.
constexpr std::array kLayout{
    ControlPlace{"lblCommand", 180, 180, 915, 195},
    ControlPlace{"cmbCommand", 1140, 120, 1875, 315},
    ControlPlace{"lblProgram", 180, 600, 1815, 195},
    ControlPlace{"txtProgram", 120, 840, 6255, 315},
    ControlPlace{"lblFolder", 180, 1260, 1815, 195},
    ControlPlace{"txtFolder", 120, 1500, 6255, 315},
    ControlPlace{"lblArguments", 180, 1920, 2775, 195},
    ControlPlace{"lstArguments", 120, 2160, 6255, 1815},
    ControlPlace{"lblMessage", 180, 600, 6135, 3375},
    ControlPlace{"cmdCopy", 120, 4140, 1455, 375},
    ControlPlace{"cmdLauncher", 1725, 4140, 1455, 375},
    ControlPlace{"cmdScript", 3330, 4140, 1455, 375},
    ControlPlace{"cmdClose", 4920, 4140, 1455, 375},
};

// The commands, in the order of CommandKind.
constexpr std::array kCommands{"Run", "Launch", "Record", "Playback", "Multiplayer"};

} // namespace

frmCommandLine::frmCommandLine(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : FixedDialog(parent, "frmCommandLine", QStringLiteral("Command line"), kClientWidth,
                  kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {
    // Not modal: it follows the main window while the user changes choices.
    setModal(false);
    lblCommand = Make<QLabel>(this, "lblCommand", QStringLiteral("Command of"));
    cmbCommand = Make<QComboBox>(this, "cmbCommand");
    for (const char* command : kCommands) {
        cmbCommand->addItem(QString::fromLatin1(command));
    }
    lblCommand->setBuddy(cmbCommand);
    cmbCommand->setAccessibleName(lblCommand->text());

    lblProgram = Make<QLabel>(this, "lblProgram", QStringLiteral("Program"));
    txtProgram = Make<QLineEdit>(this, "txtProgram");
    lblFolder = Make<QLabel>(this, "lblFolder", QStringLiteral("Working folder"));
    txtFolder = Make<QLineEdit>(this, "txtFolder");
    lblArguments = Make<QLabel>(this, "lblArguments", QStringLiteral("Arguments, one a row"));
    lstArguments = Make<QListWidget>(this, "lstArguments");
    for (QLineEdit* box : {txtProgram, txtFolder}) {
        box->setReadOnly(true);
        // A path of any length is shown whole.
        box->setMaxLength(std::numeric_limits<int>::max());
        MarkDynamicText(*box);
    }
    MarkDynamicText(*lstArguments);
    lblProgram->setBuddy(txtProgram);
    lblFolder->setBuddy(txtFolder);
    lblArguments->setBuddy(lstArguments);
    txtProgram->setAccessibleName(lblProgram->text());
    txtFolder->setAccessibleName(lblFolder->text());
    lstArguments->setAccessibleName(lblArguments->text());

    lblMessage = Make<QLabel>(this, "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MarkDynamicText(*lblMessage);

    cmdCopy = Make<QPushButton>(this, "cmdCopy", QStringLiteral("Copy"));
    cmdLauncher = Make<QPushButton>(this, "cmdLauncher", QStringLiteral("Launcher..."));
    cmdScript = Make<QPushButton>(this, "cmdScript", QStringLiteral("Script..."));
    cmdClose = Make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));
    cmdLauncher->setAccessibleName(QStringLiteral("Create desktop launcher"));
    cmdScript->setAccessibleName(QStringLiteral("Save as script"));
    cmdLauncher->setToolTip(QStringLiteral("Create desktop launcher..."));
    cmdScript->setToolTip(QStringLiteral("Save as script..."));

    const int missing = SetLayout(kLayout);
    // Q_ASSERT does not evaluate its condition in release builds; the cast below keeps the
    // variable from counting as unused there.
    Q_ASSERT(missing == 0);
    (void)missing;
    const std::array<QWidget*, 8> order{cmbCommand, txtProgram,  txtFolder, lstArguments,
                                        cmdCopy,    cmdLauncher, cmdScript, cmdClose};
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    cmdCopy->setDefault(true);
    SetCancelButton(cmdClose);
    SetFirstControl(cmbCommand);

    // Connected only after every control exists: the first addItem above moves the index from -1
    // to 0, and a Refresh at that moment would use pointers that are still null.
    connect(cmbCommand, &QComboBox::currentIndexChanged, this, &frmCommandLine::Refresh);
    connect(cmdCopy, &QPushButton::clicked, this, &frmCommandLine::cmdCopy_Click);
    connect(cmdLauncher, &QPushButton::clicked, this, &frmCommandLine::cmdLauncher_Click);
    connect(cmdScript, &QPushButton::clicked, this, &frmCommandLine::cmdScript_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    // The main window has to exist before this one is built, since the connection is made only
    // here.
    if (forms_.Main != nullptr) {
        // Hidden, it is rebuilt when shown: a drop of many files changes the
        // choices once per file, and each rebuild lists every argument.
        connect(forms_.Main, &frmMain::choicesChanged, this, [this] {
            if (isVisible()) {
                Refresh();
            }
        });
    }
}

frmCommandLine::~frmCommandLine() = default;

// Setting the index calls Refresh through the signal only if the index changes, so the direct call
// covers a repeated request for the same kind. When both run, the second finds an equal plan and
// returns early. raise and activateWindow matter when the window is already open behind another.
void frmCommandLine::ShowCommand(CommandKind Kind) {
    cmbCommand->setCurrentIndex(static_cast<int>(Kind));
    Refresh();
    show();
    raise();
    activateWindow();
}

// Relies on kCommands keeping the order of CommandKind: the entry at index 2, "Record", becomes
// the enumerator whose value is 2.
CommandKind frmCommandLine::Kind() const {
    return static_cast<CommandKind>(cmbCommand->currentIndex());
}

CommandPlan frmCommandLine::Current() const {
    if (forms_.Main == nullptr) {
        return {};
    }
    return forms_.Main->CommandFor(Kind());
}

void frmCommandLine::Refresh() {
    CommandPlan command = Current();
    // shown_ is empty until the first fill, so the first call never stops here. Afterwards both
    // the reason and the plan must match for the controls to be left alone.
    if (shown_ && shown_->Reason == command.Reason && shown_->Plan == command.Plan) {
        return;
    }
    // An empty Reason marks a complete command. Otherwise the rows give way to the message and the
    // three export buttons are disabled; the combo box and Close stay usable, so another kind can
    // still be picked.
    const bool complete = command.Reason.empty();
    for (QWidget* control :
         {static_cast<QWidget*>(lblProgram), static_cast<QWidget*>(txtProgram),
          static_cast<QWidget*>(lblFolder), static_cast<QWidget*>(txtFolder),
          static_cast<QWidget*>(lblArguments), static_cast<QWidget*>(lstArguments)}) {
        control->setVisible(complete);
    }
    lblMessage->setVisible(!complete);
    for (QPushButton* button : {cmdCopy, cmdLauncher, cmdScript}) {
        button->setEnabled(complete);
    }
    // Filled in both cases, so that the hidden controls hold no text of an earlier command.
    lblMessage->setText(ToQt(command.Reason));
    txtProgram->setText(ToQt(command.Plan.Program));
    txtFolder->setText(ToQt(command.Plan.Folder));
    lstArguments->clear();
    for (const std::string& argument : command.Plan.Arguments) {
        // Given the list as parent, the item appends itself and belongs to the list; the clear
        // above deletes the items of the previous fill.
        auto* row = new QListWidgetItem(ToQt(argument), lstArguments);
        row->setToolTip(row->text());
    }
    // Must come last, as the move leaves nothing dependable in command for the lines above to
    // read.
    shown_ = std::move(command);
}

void frmCommandLine::showEvent(QShowEvent* event) {
    // Makes up for the choicesChanged signals ignored while the window was hidden.
    Refresh();
    FixedDialog::showEvent(event);
}

void frmCommandLine::changeEvent(QEvent* event) {
    // Back from a dialog (the engine's options, say) that changed what the
    // main window does not signal.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Refresh();
    }
    FixedDialog::changeEvent(event);
}

// Like the two handlers below, takes the plan anew at the click instead of the copy in shown_.
void frmCommandLine::cmdCopy_Click() {
    CopyCommand(desktop_, Current());
}

void frmCommandLine::cmdLauncher_Click() {
    CreateDesktopLauncher(desktop_, Current());
}

void frmCommandLine::cmdScript_Click() {
    SaveCommandScript(state_, desktop_, Current());
}

} // namespace kb
