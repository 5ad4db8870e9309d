// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command in the open: the menu of Run and Launch (the
// right button or the Menu key), Ctrl+Shift+C, and what the "Command line"
// window reads.

#include "config/NetPlaySettings.h"
#include "config/modDefinitions.h"
#include "launch/CommandPlan.h"
#include "ui/CommandExport.h"
#include "ui/Forms.h"
#include "ui/PictureButton.h"
#include "ui/PresetsPart.h"
#include "ui/frmCommandLine.h"
#include "ui/frmMain.h"
#include "ui/frmMultiplayer.h"

#include <initializer_list>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace kb {

// Gathers whatever changes the game's command into one signal, choicesChanged, and offers the
// resulting command through a popup menu and window-wide keys. Each widget change goes to
// choicesChanged, which passes on to settingsChanged, so a listener picks the narrower or the
// wider signal. The menu and keys store no command: they call CommandFor when triggered, which
// reads the selection at that moment and has PlanCommand build the plan. One menu object serves
// both buttons and is refilled at each request. The widgets and the list's model must exist before
// the connections are made.
void frmMain::ConnectCommand() {
    for (QComboBox* box : {cmbEngines, cmbIWADs, cmbSkill}) {
        connect(box, &QComboBox::currentIndexChanged, this, &frmMain::choicesChanged);
    }
    // Followed by text instead of index, so a different map name at the same index also counts as
    // a change.
    connect(cmbMaps, &QComboBox::currentTextChanged, this, &frmMain::choicesChanged);
    for (QCheckBox* box : {chkNoMonsters, chkFastMonsters, chkRespawnMonsters}) {
        connect(box, &QCheckBox::toggled, this, &frmMain::choicesChanged);
    }
    connect(txtParameters, &QLineEdit::textChanged, this, &frmMain::choicesChanged);
    // The list shows the load order: every change of it is one of the files'.
    QAbstractItemModel* files = lstFiles->model();
    // These come from the model, so they still arrive while lstFiles itself has its signals
    // blocked. MoveFile relies on that: taking the entry out and putting it back reports a removal
    // and then an insertion.
    connect(files, &QAbstractItemModel::rowsInserted, this, &frmMain::choicesChanged);
    connect(files, &QAbstractItemModel::rowsRemoved, this, &frmMain::choicesChanged);
    connect(files, &QAbstractItemModel::rowsMoved, this, &frmMain::choicesChanged);
    connect(files, &QAbstractItemModel::modelReset, this, &frmMain::choicesChanged);
    // Deathmatch is only remembered; every other setting is a choice.
    connect(this, &frmMain::choicesChanged, this, &frmMain::settingsChanged);
    connect(chkDeathmatch, &QCheckBox::toggled, this, &frmMain::settingsChanged);

    mnuCommand = new QMenu(QStringLiteral("Command"), this);
    mnuCommand->setObjectName(QStringLiteral("mnuCommand"));
    for (const auto& [button, kind] :
         {std::pair<QPushButton*, CommandKind>{cmdRun, CommandKind::Run},
          {cmdLaunch, CommandKind::Launch}}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The lambda runs long after this loop, when the temporary list of pairs is gone, so it
        // needs its own copies; references into the pair would dangle.
        QPushButton* on = button;
        const CommandKind of = kind;
        connect(on, &QWidget::customContextMenuRequested, this,
                [this, on, of](const QPoint& at) { ShowCommandMenu(on, of, at); });
    }

    auto* multiplayer = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    multiplayer->setObjectName(QStringLiteral("keyMultiplayer"));
    multiplayer->setContext(Qt::WindowShortcut);
    connect(multiplayer, &QShortcut::activated, this, &frmMain::ShowMultiplayer);

    auto* copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")), this);
    copy->setObjectName(QStringLiteral("keyCopyCommand"));
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this,
            [this] { CopyCommand(desktop_, CommandFor(CommandKind::Run)); });
}

// Drops every connection from these senders to this window, including any made outside
// ConnectCommand. The files list appears only through its model, so connections from lstFiles
// itself remain, as does chkDeathmatch's.
void frmMain::DisconnectCommand() {
    for (QObject* sender : std::initializer_list<QObject*>{
             cmbEngines, cmbIWADs, cmbSkill, cmbMaps, chkNoMonsters, chkFastMonsters,
             chkRespawnMonsters, txtParameters, lstFiles->model()}) {
        disconnect(sender, nullptr, this, nullptr);
    }
}

CommandPlan frmMain::CommandFor(CommandKind Kind) const {
    Selection choice = ReadSelection();
    // Only this kind takes its net game from the saved settings; the others keep what
    // ReadSelection returned.
    if (Kind == CommandKind::Multiplayer) {
        choice.NetGame = ReadNetGameChoice(state_.Config);
    }
    return PlanCommand(state_, std::move(choice), Kind);
}

// Gives -1 when no engine is selected; otherwise the number is also the position in
// state_.Engines.
int frmMain::ChosenEngine() const {
    return cmbEngines->currentIndex();
}

void frmMain::RunNetGame(const NetGameChoice& Net) {
    // The demo buttons leave these flags set after their run, so an earlier recording or playback
    // would otherwise carry over into the net game.
    RecordDemo = false;
    PlayDemo = false;
    netGame_ = Net;
    RunGame();
    // The net game holds for this one run; left set, it would still be there for the next RunGame.
    netGame_.reset();
}

void frmMain::ShowMultiplayer() {
    if (forms_.Multiplayer != nullptr) {
        forms_.Multiplayer->ShowWindow();
    }
}

void frmMain::ShowCommandMenu(QPushButton* Button, CommandKind Kind, QPoint At) {
    // Clearing also deletes the old actions with their connections, so entries made for the other
    // button cannot fire.
    mnuCommand->clear();
    QAction* show = mnuCommand->addAction(QStringLiteral("Show command line..."));
    show->setObjectName(QStringLiteral("itmShowCommand"));
    connect(show, &QAction::triggered, this, [this, Kind] {
        if (forms_.CommandLine != nullptr) {
            forms_.CommandLine->ShowCommand(Kind);
        }
    });
    QAction* copy = mnuCommand->addAction(QStringLiteral("Copy command line"));
    copy->setObjectName(QStringLiteral("itmCopyCommand"));
    // The window's key copies Run's command whichever button has the focus, so Launch's menu shows
    // no key for its own copy.
    copy->setShortcut(Kind == CommandKind::Run ? QKeySequence(QStringLiteral("Ctrl+Shift+C"))
                                               : QKeySequence());
    connect(copy, &QAction::triggered, this,
            [this, Kind] { CopyCommand(desktop_, CommandFor(Kind)); });
    QAction* launcher = mnuCommand->addAction(QStringLiteral("Create desktop launcher..."));
    launcher->setObjectName(QStringLiteral("itmCreateLauncher"));
    connect(launcher, &QAction::triggered, this, [this, Kind] {
        const CommandPlan command = CommandFor(Kind);
        // Run's plan first passes through the presets; Launch's is used as planned.
        CreateDesktopLauncher(
            desktop_, Kind == CommandKind::Run ? presets_->LauncherCommand(command) : command);
    });
    QAction* script = mnuCommand->addAction(QStringLiteral("Save as script..."));
    script->setObjectName(QStringLiteral("itmSaveScript"));
    connect(script, &QAction::triggered, this,
            [this, Kind] { SaveCommandScript(state_, desktop_, CommandFor(Kind)); });
    mnuCommand->addSeparator();
    QAction* multiplayer = mnuCommand->addAction(QStringLiteral("Multiplayer..."));
    multiplayer->setObjectName(QStringLiteral("itmMultiplayer"));
    multiplayer->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    connect(multiplayer, &QAction::triggered, this, &frmMain::ShowMultiplayer);
    // The Menu key asks at the button's middle; the menu opens below it then.
    mnuCommand->popup(Button->mapToGlobal(At));
}

} // namespace kb
