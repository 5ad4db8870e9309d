// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmMultiplayer.h"

#include "config/NetPlaySettings.h"
#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/CommandLine.h"
#include "launch/NetAddresses.h"
#include "launch/NetGame.h"
#include "ui/Accessibility.h"
#include "ui/ControlLayout.h"
#include "ui/Forms.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/SharedFont.h"
#include "ui/frmMain.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

namespace kb {

namespace {

// Same unit as the layout table below: its rightmost controls end at 5475 (4020 + 1455 for
// cmdClose), which leaves the 180 margin of the left side. A control made wider or moved has to be
// checked against these two sizes.
constexpr int kClientWidth = 5655;
constexpr int kClientHeight = 4740;

// Name, left, top, width and height. The name has to equal the object name given to Make in the
// constructor, which asserts that SetLayout found nothing missing.
constexpr std::array kLayout{
    ControlPlace{"optHost", 180, 180, 2535, 255},
    ControlPlace{"optJoin", 2940, 180, 2535, 255},
    ControlPlace{"lblPlayers", 360, 600, 1215, 195},
    ControlPlace{"spnPlayers", 1620, 540, 975, 315},
    ControlPlace{"lblGameType", 360, 1020, 1215, 195},
    ControlPlace{"cmbGameType", 1620, 960, 2535, 315},
    ControlPlace{"lblPort", 360, 1440, 1215, 195},
    ControlPlace{"txtPort", 1620, 1380, 975, 315},
    ControlPlace{"lblAddresses", 360, 1860, 5115, 195},
    ControlPlace{"lstAddresses", 360, 2100, 5115, 735},
    ControlPlace{"lblAddress", 360, 2980, 1215, 195},
    ControlPlace{"txtAddress", 1620, 2920, 3855, 315},
    ControlPlace{"chkSearch", 1620, 3340, 3855, 255},
    ControlPlace{"lblMessage", 180, 3660, 5295, 435},
    ControlPlace{"cmdStart", 2460, 4200, 1455, 375},
    ControlPlace{"cmdClose", 4020, 4200, 1455, 375},
};

// The game types, in the order of NetGameType.
constexpr std::array kGameTypes{"Cooperative", "Deathmatch", "Deathmatch 2.0 (altdeath)"};

// A port as typed: digits only, up to five.
constexpr int kPortLength = 5;
constexpr int kAddressLength = 270;

} // namespace

// Builds the controls once, with no stored values in them: showEvent fills them through Refresh
// each time the window appears. From then on every change goes through ChoiceChanged into the
// settings, so closing has nothing left to save.
frmMultiplayer::frmMultiplayer(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : FixedDialog(parent, "frmMultiplayer", QStringLiteral("Multiplayer"), kClientWidth,
                  kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {
    // The main window stays usable while this one is open, so another engine can be chosen
    // meanwhile. Engine() therefore looks the choice up at each call.
    setModal(false);
    optHost = Make<QRadioButton>(this, "optHost", QStringLiteral("Host a game"));
    optJoin = Make<QRadioButton>(this, "optJoin", QStringLiteral("Join a game"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(optHost);
    modes->addButton(optJoin);

    lblPlayers = Make<QLabel>(this, "lblPlayers", QStringLiteral("Players"));
    spnPlayers = Make<QSpinBox>(this, "spnPlayers");
    lblGameType = Make<QLabel>(this, "lblGameType", QStringLiteral("Game type"));
    cmbGameType = Make<QComboBox>(this, "cmbGameType");
    lblPort = Make<QLabel>(this, "lblPort", QStringLiteral("Port"));
    txtPort = Make<QLineEdit>(this, "txtPort");
    txtPort->setMaxLength(kPortLength);
    lblAddresses = Make<QLabel>(this, "lblAddresses",
                                QStringLiteral("Tell the other players this computer's address:"));
    lstAddresses = Make<QListWidget>(this, "lstAddresses");
    MarkDynamicText(*lstAddresses);
    lblAddress = Make<QLabel>(this, "lblAddress", QStringLiteral("Address"));
    txtAddress = Make<QLineEdit>(this, "txtAddress");
    txtAddress->setPlaceholderText(QStringLiteral("name or address[:port]"));
    // A host name, brackets and a port: longer is never an address.
    txtAddress->setMaxLength(kAddressLength);
    chkSearch = Make<QCheckBox>(this, "chkSearch", QStringLiteral("Find a game on this network"));
    lblMessage = Make<QLabel>(this, "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MarkDynamicText(*lblMessage);
    cmdStart = Make<QPushButton>(this, "cmdStart", QStringLiteral("Start"));
    cmdClose = Make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));

    // Each box is named by its label, as a screen reader should say it.
    const std::array<std::pair<QLabel*, QWidget*>, 5> labelled{{{lblPlayers, spnPlayers},
                                                                {lblGameType, cmbGameType},
                                                                {lblPort, txtPort},
                                                                {lblAddresses, lstAddresses},
                                                                {lblAddress, txtAddress}}};
    for (const auto& [label, control] : labelled) {
        NameByLabel(*label, *control);
    }
    // This label is a whole sentence addressed to the player, so it and its list get a shorter
    // spoken name. Set after the loop, so that this name is the one that stays.
    lblAddresses->setAccessibleName(QStringLiteral("This computer's addresses"));
    lstAddresses->setAccessibleName(QStringLiteral("This computer's addresses"));

    // The count is used by the assertion alone, which a release build drops; the cast to void
    // keeps that build from warning about an unused variable.
    const int missing = SetLayout(kLayout);
    Q_ASSERT(missing == 0);
    (void)missing;
    const std::array<QWidget*, 10> order{optHost,  optJoin,      spnPlayers, cmbGameType,
                                         txtPort,  lstAddresses, txtAddress, chkSearch,
                                         cmdStart, cmdClose};
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    cmdStart->setDefault(true);
    SetCancelButton(cmdClose);
    SetFirstControl(optHost);

    // optJoin needs no connection of its own: the two buttons exclude each other, so choosing
    // either one toggles optHost, and a second connection would store each switch twice.
    connect(optHost, &QRadioButton::toggled, this, &frmMultiplayer::ChoiceChanged);
    connect(spnPlayers, &QSpinBox::valueChanged, this, &frmMultiplayer::ChoiceChanged);
    connect(cmbGameType, &QComboBox::currentIndexChanged, this, &frmMultiplayer::ChoiceChanged);
    connect(txtPort, &QLineEdit::textChanged, this, &frmMultiplayer::ChoiceChanged);
    connect(txtAddress, &QLineEdit::textChanged, this, &frmMultiplayer::ChoiceChanged);
    connect(chkSearch, &QCheckBox::toggled, this, &frmMultiplayer::ChoiceChanged);
    connect(cmdStart, &QPushButton::clicked, this, &frmMultiplayer::cmdStart_Click);
    // Hidden, not destroyed: the same window can be shown again, and Refresh then reads the
    // settings anew.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

frmMultiplayer::~frmMultiplayer() = default;

// On a hidden window show() leads to showEvent and so to Refresh. On one already visible it does
// nothing, and the other two calls just bring the window to the front.
void frmMultiplayer::ShowWindow() {
    show();
    raise();
    activateWindow();
}

// Filled before the base class handles the event, so the window appears with the current engine
// and settings, including network choices that ApplyChoices took from a preset while it was
// hidden.
void frmMultiplayer::showEvent(QShowEvent* event) {
    Refresh();
    FixedDialog::showEvent(event);
}

// The engine selected in the main window, or null if there is no main window or the index lies
// outside the engine list. The pointer leads into state_.Engines, so use it at once and do not
// keep it across a change of that list.
const EngineInfo* frmMultiplayer::Engine() const {
    if (forms_.Main == nullptr) {
        return nullptr;
    }
    const int index = forms_.Main->ChosenEngine();
    if (index < 0 || index >= state_.EngineCount()) {
        return nullptr;
    }
    return &state_.Engines[static_cast<std::size_t>(index)];
}

NetGameChoice frmMultiplayer::Choice() const {
    NetGameChoice choice;
    choice.Mode = optJoin->isChecked() ? NetMode::Join : NetMode::Host;
    choice.Players = spnPlayers->value();
    // The type comes from the entry's data, not its row, since Refresh leaves out types the engine
    // lacks. An empty box gives 0, Cooperative, as does a number outside 0 to 2.
    const int type = cmbGameType->currentData().toInt();
    choice.Type = static_cast<NetGameType>(type >= 0 && type < 3 ? type : 0);
    choice.Port = FromQt(txtPort->text().trimmed());
    choice.Address = FromQt(txtAddress->text().trimmed());
    // A tick in a disabled box counts as off. The result thus depends on UpdateControls having run
    // for the present mode and engine.
    choice.Search = chkSearch->isEnabled() && chkSearch->isChecked();
    return choice;
}

// Fills the controls from the settings and the chosen engine without writing anything back. While
// filling_ is set, ChoiceChanged returns at once; otherwise the first control filled would store
// the old contents of those still to come.
void frmMultiplayer::Refresh() {
    const NetGameChoice stored = ReadNetGameChoice(state_.Config);
    const EngineInfo* engine = Engine();
    const EngineNetPlay net = engine != nullptr ? engine->NetPlay : EngineNetPlay{};
    filling_ = true;
    (stored.Mode == NetMode::Join ? optJoin : optHost)->setChecked(true);
    // The range goes first because setValue clamps to it. With a stored 8 and a limit of 4 the box
    // shows 4, while the settings keep 8 until the next change or Start.
    spnPlayers->setRange(2, MostNetPlayers(net));
    spnPlayers->setValue(stored.Players);
    cmbGameType->clear();
    const std::array<const std::string*, 3> switches{&net.Cooperative, &net.Deathmatch,
                                                     &net.AltDeath};
    for (std::size_t i = 0; i < kGameTypes.size(); ++i) {
        // Cooperative needs no switch; the other types only where the engine has one.
        if (i == 0 || !switches[i]->empty()) {
            cmbGameType->addItem(QString::fromLatin1(kGameTypes[i]), static_cast<int>(i));
        }
    }
    // Looked up by data because rows and types can differ: with only an altdeath switch, the rows
    // 0 and 1 hold the types 0 and 2, so a stored 2 selects row 1. A type not offered falls back
    // to row 0, which is always Cooperative.
    const int type = cmbGameType->findData(static_cast<int>(stored.Type));
    cmbGameType->setCurrentIndex(type >= 0 ? type : 0);
    txtPort->setText(ToQt(stored.Port));
    txtPort->setPlaceholderText(net.DefaultPort > 0 ? QString::number(net.DefaultPort) : QString());
    txtAddress->setText(ToQt(stored.Address));
    chkSearch->setChecked(stored.Search);
    chkSearch->setEnabled(!net.Search.empty());
    lstAddresses->clear();
    for (const std::string& address : LocalNetAddresses()) {
        lstAddresses->addItem(ToQt(address));
    }
    if (lstAddresses->count() == 0) {
        lstAddresses->addItem(QStringLiteral("(this computer has no network address)"));
    }
    filling_ = false;
    // The signals were ignored during the filling, so the enabled states are brought up to date
    // once here.
    UpdateControls();
}

// Sets which controls can be used, from the engine, the mode and the search box. If network play
// is unavailable, everything but Close is switched off and lblMessage says why; otherwise the
// message is emptied.
void frmMultiplayer::UpdateControls() {
    const EngineInfo* engine = Engine();
    const std::string unavailable =
        engine == nullptr ? std::string(kNoEngineMessage) : NetPlayUnavailable(*engine);
    const bool host = optHost->isChecked();
    const bool usable = unavailable.empty();
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblPlayers, spnPlayers, lblGameType, cmbGameType, lblPort,
                                         txtPort, lblAddresses, lstAddresses}) {
        control->setEnabled(usable && host);
    }
    const bool canSearch = usable && engine != nullptr && !engine->NetPlay.Search.empty();
    chkSearch->setEnabled(canSearch && !host);
    // An address is needed for joining unless the engine searches for the game itself. A tick left
    // over from another engine does not block the field: without a search switch canSearch is
    // false, and typing stays true.
    const bool typing = !host && !(canSearch && chkSearch->isChecked());
    lblAddress->setEnabled(usable && typing);
    txtAddress->setEnabled(usable && typing);
    optHost->setEnabled(usable);
    optJoin->setEnabled(usable);
    cmdStart->setEnabled(usable);
    lblMessage->setText(ToQt(unavailable));
}

void frmMultiplayer::ChoiceChanged() {
    if (filling_) {
        return;
    }
    // Has to come before Choice(), which reads whether chkSearch is enabled. In the other order, a
    // switch from Host to Join with the box ticked would still store the search as off.
    UpdateControls();
    WriteNetGameChoice(state_.Config, Choice());
    if (forms_.Main != nullptr) {
        // Sent after the settings are written: the presets column listens to this signal, and
        // ReadChoices takes the network choices from the settings, not from this window.
        emit forms_.Main->choicesChanged();
    }
}

void frmMultiplayer::cmdStart_Click() {
    const EngineInfo* engine = Engine();
    if (engine == nullptr) {
        desktop_.MessageBox(std::string(kNoEngineMessage), MessageIcon::Exclamation);
        return;
    }
    const NetGameChoice choice = Choice();
    // Stored even if nothing was changed in the window, and before the plan is checked, so a
    // refused choice is kept as well.
    WriteNetGameChoice(state_.Config, choice);
    // RunGame makes the same check, but asking here first keeps the window open on a refusal, with
    // the entries at hand to correct. It is hidden only once the plan has been accepted.
    const NetGameArguments plan = PlanNetGame(*engine, choice);
    if (!plan.Reason.empty()) {
        desktop_.MessageBox(plan.Reason, MessageIcon::Exclamation);
        return;
    }
    hide();
    if (forms_.Main != nullptr) {
        forms_.Main->RunNetGame(choice);
    }
}

} // namespace kb
