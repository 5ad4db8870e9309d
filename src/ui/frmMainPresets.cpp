// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the presets: the column is made here and handed
// what it needs of the window, reading the choices into a preset and putting
// a preset's choices back through the window's own selection paths.

#include "config/NetPlaySettings.h"
#include "config/modDefinitions.h"
#include "presets/Preset.h"
#include "presets/PresetPlaces.h"
#include "ui/ComboMapBox.h"
#include "ui/LoadOrderPart.h"
#include "ui/PresetsPart.h"
#include "ui/QtText.h"
#include "ui/frmMain.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace kb {

void frmMain::CreatePresets() {
    PresetsPart::Window hooks;
    hooks.ReadChoices = [this] {
        return ReadChoices();
    };
    hooks.ApplyChoices = [this](const PresetChoices& Choices) {
        ApplyChoices(Choices);
    };
    hooks.Run = [this](const std::string& SaveFile) {
        RunSave(SaveFile);
    };
    hooks.ShownMaps = [this](const std::vector<std::string>& Maps) {
        return ShownMaps(Maps);
    };
    presets_ = new PresetsPart(*this, state_, desktop_, std::move(hooks));
    connect(this, &frmMain::choicesChanged, presets_, &PresetsPart::ChoicesChanged);
    // Deathmatch goes into no command line, but a preset keeps it too.
    connect(chkDeathmatch, &QCheckBox::toggled, presets_, &PresetsPart::ChoicesChanged);
}

std::vector<QWidget*> frmMain::PresetControls() const {
    return presets_->Controls();
}

PresetChoices frmMain::ReadChoices() const {
    PresetChoices choices;
    const int engine = cmbEngines->currentIndex();
    if (engine >= 0 && engine < state_.EngineCount()) {
        choices.Engine = state_.Engines[static_cast<std::size_t>(engine)].RealName;
    }
    const int game = cmbIWADs->currentIndex();
    if (game >= 0 && game < state_.IWadCount()) {
        choices.Game = state_.IWads[static_cast<std::size_t>(game)].Value;
    }
    choices.Files = state_.PWads.Items();
    choices.Map = MapName();
    choices.Skill = cmbSkill->currentIndex();
    choices.NoMonsters = chkNoMonsters->isChecked();
    choices.FastMonsters = chkFastMonsters->isChecked();
    choices.RespawnMonsters = chkRespawnMonsters->isChecked();
    choices.Deathmatch = chkDeathmatch->isChecked();
    choices.Parameters = FromQt(txtParameters->text());
    if (HasNetGameChoice(state_.Config)) {
        choices.NetGame = ReadNetGameChoice(state_.Config);
    }
    return choices;
}

void frmMain::ApplyChoices(const PresetChoices& Choices) {
    if (Choices.Files != state_.PWads.Items()) {
        loadOrder_->ReplaceFiles(Choices.Files);
    }
    SetParameters(ToQt(Choices.Parameters));
    // A preset without network choices leaves the window's as they are.
    if (Choices.NetGame) {
        WriteNetGameChoice(state_.Config, *Choices.NetGame);
    }
    // An engine or game that has gone selects nothing; the settings say so
    // too, or the next start would select what the list now holds there.
    const int engine = EngineIndexOf(state_, Choices.Engine);
    SelectEntry(cmbEngines, engine);
    if (engine < 0) {
        WriteIndex("engine", -1);
    }
    const int game = GameIndexOf(state_, Choices.Game);
    SelectEntry(cmbIWADs, game);
    if (game < 0) {
        WriteIndex("iwad", -1);
    }
    int map = -1;
    for (int i = 0; i < cmbMaps->count() && !Choices.Map.empty(); ++i) {
        if (ComboMapBox::ItemName(*cmbMaps, i) == Choices.Map) {
            map = i;
            break;
        }
    }
    if (map >= 0) {
        SelectEntry(cmbMaps, map);
    } else if (!Choices.Map.empty()) {
        cmbMaps->setCurrentIndex(-1);
        cmbMaps->setEditText(ToQt(Choices.Map));
        WriteIndex("map", -1);
    }
    SelectEntry(cmbSkill, Choices.Skill);
    const bool ticked[] = {Choices.NoMonsters, Choices.FastMonsters, Choices.RespawnMonsters,
                           Choices.Deathmatch};
    const std::array<QCheckBox*, 4> boxes{chkNoMonsters, chkFastMonsters, chkRespawnMonsters,
                                          chkDeathmatch};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (const auto& [box, key] : switches_) {
            if (box == boxes[i]) {
                box->setChecked(ticked[i]);
                WriteSwitch(box, key);
            }
        }
    }
    RefreshMapTitles();
}

void frmMain::RunSave(const std::string& SaveFile) {
    RecordDemo = false;
    PlayDemo = false;
    loadSave_ = SaveFile;
    RunGame();
    loadSave_.clear();
}

std::vector<std::string> frmMain::ShownMaps(const std::vector<std::string>& Maps) const {
    std::unordered_map<std::string, int> rows;
    for (int i = 0; i < cmbMaps->count(); ++i) {
        rows.emplace(ComboMapBox::ItemName(*cmbMaps, i), i);
    }
    std::vector<std::string> shown;
    shown.reserve(Maps.size());
    for (const std::string& map : Maps) {
        auto found = rows.find(map);
        // A vanilla save stores MAP03 and E1M3 alike, and is read as MAP03:
        // a game of episodes, whose map box lists E1M3, played that one.
        if (found == rows.end() && map.size() == 5 && map.starts_with("MAP0") && map[4] >= '1' &&
            map[4] <= '9') {
            found = rows.find(std::string("E1M") + map[4]);
        }
        shown.push_back(found == rows.end()
                            ? map
                            : FromQt(cmbMaps->itemData(found->second, Qt::DisplayRole).toString()));
    }
    return shown;
}

} // namespace kb
