// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Quick Start choices: restoring them when the window
// loads, storing every change at once, and the Run and Launch buttons.

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/CommandLine.h"
#include "launch/Demo.h"
#include "launch/EngineStart.h"
#include "launch/NetGame.h"
#include "launch/RunProgram.h"
#include "settings/SettingValue.h"
#include "ui/Forms.h"
#include "ui/PictureButton.h"
#include "ui/PresetsPart.h"
#include "ui/QtText.h"
#include "ui/frmDemoSave.h"
#include "ui/frmMain.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace kb {

namespace {

// A stored list position. Missing, or no 16-bit number (a hand-edited file):
// -1, which selects nothing.
int StoredIndex(const ProgramState& state, const char* key) {
    const std::optional<SettingValue> value = state.Config.ReadSetting(key);
    return value ? ValueInt16(*value).value_or(-1) : -1;
}

// The failure message, and on a line of its own why the engine could not
// be started, where the engine file is the cause.
std::string StartFailedMessage(std::string_view message, const StartResult& start) {
    std::string text(message);
    if (!start.Reason.empty()) {
        text += "\r\n" + start.Reason;
    }
    return text;
}

} // namespace

void frmMain::ConnectQuickStart() {
    for (QComboBox* box : {cmbEngines, cmbIWADs, cmbSkill, cmbMaps}) {
        // A user's pick, also of the entry already selected. A selection the
        // program makes goes through SelectEntry, which runs the handler itself.
        connect(box, &QComboBox::activated, this, [this, box] { RunSelectionHandler(box); });
    }
    switches_ = {{{chkNoMonsters, "nomonsters"},
                  {chkFastMonsters, "fastmonsters"},
                  {chkRespawnMonsters, "respawnmonsters"},
                  {chkDeathmatch, "deathmatch"}}};
    // Not a structured binding: clang before 16 cannot capture one.
    for (const auto& entry : switches_) {
        QCheckBox* box = entry.first;
        const char* key = entry.second;
        connect(box, &QCheckBox::toggled, this, [this, box, key] { WriteSwitch(box, key); });
    }
    connect(txtParameters, &QLineEdit::textChanged, this, &frmMain::txtParameters_Change);
    connect(cmdRun, &QPushButton::clicked, this, &frmMain::cmdRun_Click);
    connect(cmdLaunch, &QPushButton::clicked, this, &frmMain::cmdLaunch_Click);
}

void frmMain::Form_Load() {
    SetBannerTexts();
    // Selecting the game below selects a map of its own and stores it; the
    // map chosen last time is put back before it is selected.
    const std::optional<SettingValue> storedMap = state_.Config.ReadSetting("map");
    SetupLists();
    FillFileList();
    SetParameters(ToQt(ValueText(state_.Config.ReadSetting("parameters", std::string()).value())));
    SelectEntry(cmbEngines, StoredIndex(state_, "engine"));
    SelectEntry(cmbIWADs, StoredIndex(state_, "iwad"));
    SelectEntry(cmbSkill, StoredIndex(state_, "skill"));
    for (const auto& [box, key] : switches_) {
        SetSwitch(box, key);
    }
    if (storedMap) {
        state_.Config.WriteSetting("map", *storedMap);
    } else {
        state_.Config.RemoveSetting("map");
    }
    cmbMaps->setEditText(QStringLiteral("MAP01"));
    SelectEntry(cmbMaps, StoredIndex(state_, "map"));
    presets_->Load();
}

void frmMain::SetupLists() {
    presets_->ListsChanging();
    cmbEngines->clear();
    for (const EngineInfo& engine : state_.Engines) {
        cmbEngines->addItem(ToQt(engine.RealName));
    }
    if (state_.EngineCount() > 0) {
        SelectEntry(cmbEngines, StoredIndex(state_, "engine"));
    }
    cmbIWADs->clear();
    for (const NameValue& game : state_.IWads) {
        cmbIWADs->addItem(ToQt(game.Name));
    }
    if (state_.IWadCount() > 0) {
        SelectEntry(cmbIWADs, StoredIndex(state_, "iwad"));
    }
    presets_->ListsChanged();
}

void frmMain::SelectEntry(QComboBox* Box, int Index) {
    if (Index < 0 || Index >= Box->count()) {
        // What the box shows stays: the map box keeps the name it holds.
        const QString shown = Box->currentText();
        Box->setCurrentIndex(-1);
        if (Box->isEditable()) {
            Box->setEditText(shown);
        }
        return;
    }
    Box->setCurrentIndex(Index);
    // The entry may have been selected already, under a name typed since.
    if (Box->isEditable()) {
        Box->setEditText(Box->itemText(Index));
    }
    RunSelectionHandler(Box);
}

void frmMain::RunSelectionHandler(QComboBox* Box) {
    if (Box->currentIndex() < 0) {
        return;
    }
    if (Box == cmbEngines) {
        cmbEngines_Click();
    } else if (Box == cmbIWADs) {
        cmbIWADs_Click();
    } else if (Box == cmbSkill) {
        cmbSkill_Click();
    } else if (Box == cmbMaps) {
        cmbMaps_Click();
    }
}

void frmMain::WriteIndex(const char* Key, int Index) {
    state_.Config.WriteSetting(Key, static_cast<std::int16_t>(Index));
}

void frmMain::cmbEngines_Click() {
    const int engine = cmbEngines->currentIndex();
    WriteIndex("engine", engine);
    // The name too, so that the choice stays with this engine when the
    // engine files change (FollowChosenEngine).
    if (engine >= 0 && engine < state_.EngineCount()) {
        state_.Config.WriteSetting("enginename", state_.Engines[std::size_t(engine)].RealName);
    }
}

void frmMain::cmbSkill_Click() {
    WriteIndex("skill", cmbSkill->currentIndex());
}

void frmMain::SetSwitch(QCheckBox* Box, const char* Key) {
    const std::optional<SettingValue> value = state_.Config.ReadSetting(Key);
    const bool ticked = value && ValueInt16(*value) == 1;
    {
        const QSignalBlocker quiet(Box);
        Box->setChecked(ticked);
    }
    WriteSwitch(Box, Key);
}

void frmMain::WriteSwitch(QCheckBox* Box, const char* Key) {
    state_.Config.WriteSetting(Key, static_cast<std::int16_t>(Box->isChecked() ? 1 : 0));
}

void frmMain::SetParameters(const QString& Text) {
    {
        const QSignalBlocker quiet(txtParameters);
        txtParameters->setText(Text);
    }
    txtParameters_Change();
}

void frmMain::txtParameters_Change() {
    state_.Config.WriteSetting("parameters", FromQt(txtParameters->text()));
}

Selection frmMain::ReadSelection() const {
    Selection choice;
    choice.Engine = static_cast<std::int16_t>(cmbEngines->currentIndex());
    choice.IWad = static_cast<std::int16_t>(cmbIWADs->currentIndex());
    choice.Skill = static_cast<std::int16_t>(cmbSkill->currentIndex());
    choice.MapName = MapName();
    choice.NoMonsters = chkNoMonsters->isChecked();
    choice.FastMonsters = chkFastMonsters->isChecked();
    choice.RespawnMonsters = chkRespawnMonsters->isChecked();
    choice.Parameters = FromQt(txtParameters->text());
    choice.RecordDemo = RecordDemo;
    choice.PlayDemo = PlayDemo;
    choice.PlayDemoFile = PlayDemoFile;
    presets_->FillPlaces(choice);
    if (!choice.SaveFolder.empty()) {
        choice.LoadSaveFile = loadSave_;
    }
    return choice;
}

void frmMain::cmdRun_Click() {
    RecordDemo = false;
    PlayDemo = false;
    RunGame();
}

void frmMain::RunGame() {
    Selection choice = ReadSelection();
    if (const auto missing = ValidateSelection(state_.Engines, state_.IWads, choice, true)) {
        desktop_.MessageBox(*missing, MessageIcon::Exclamation);
        return;
    }
    const EngineInfo& engine = state_.Engines[static_cast<std::size_t>(choice.Engine)];
    choice.NetGame = netGame_;
    if (choice.NetGame) {
        if (const NetGameArguments net = PlanNetGame(engine, *choice.NetGame);
            !net.Reason.empty()) {
            desktop_.MessageBox(net.Reason, MessageIcon::Exclamation);
            return;
        }
    }
    if (!presets_->PrepareStart(choice)) {
        return;
    }
    if (RecordDemo) {
        // Record has chosen where the recording goes.
        choice.DemoFileName = forms_.DemoSave != nullptr ? forms_.DemoSave->DemoFileName
                                                         : EngineFolderDemoFile(engine);
    }
    const StartResult start =
        StartEngine(desktop_, state_, engine,
                    RunCommandLine(state_.Engines, state_.IWads, state_.PWads, choice),
                    RunFiles(state_, choice), RecordDemo);
    if (!start.Started) {
        desktop_.MessageBox(StartFailedMessage(kRunFailedMessage, start), MessageIcon::Exclamation);
    }
}

void frmMain::cmdLaunch_Click() {
    const Selection choice = ReadSelection();
    if (const auto missing = ValidateSelection(state_.Engines, state_.IWads, choice, false)) {
        desktop_.MessageBox(*missing, MessageIcon::Exclamation);
        return;
    }
    if (!presets_->PrepareStart(choice)) {
        return;
    }
    const StartResult start =
        StartEngine(desktop_, state_, state_.Engines[static_cast<std::size_t>(choice.Engine)],
                    LaunchCommandLine(state_.Engines, state_.IWads, choice),
                    LaunchFiles(state_, choice), false);
    if (!start.Started) {
        desktop_.MessageBox(StartFailedMessage(kLaunchFailedMessage, start),
                            MessageIcon::Exclamation);
    }
}

} // namespace kb
