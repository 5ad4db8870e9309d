// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A preset: a name and every Quick Start choice, kept apart from the plain
// setup so that a player can have several games on the go.

#include "config/NetPlay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kb {

// The choices of the main window that make up a game. The engine and the
// game are kept by what names them, not by their place in a list, so that a
// list reordered or grown in the setup dialog still finds them.
struct PresetChoices {
    std::string Engine;             // the engine's RealName, "" for none
    std::string Game;               // the game WAD's path, "" for none
    std::vector<std::string> Files; // the additional files, in load order
    std::string Map;                // the map's name as the map box shows it
    int Skill = -1;                 // 0 to 4, -1 for none
    bool NoMonsters = false;
    bool FastMonsters = false;
    bool RespawnMonsters = false;
    bool Deathmatch = false;
    std::string Parameters;
    // The Multiplayer window's choices, once the player has made some.
    std::optional<NetGameChoice> NetGame;
    bool operator==(const PresetChoices&) const = default;
};

struct Preset {
    // Stable for the preset's life: it names the preset's folder, so a
    // rename keeps the saves. Letters and digits only.
    std::string Id;
    std::string Name;
    PresetChoices Choices;
    // The preset keeps the engine's own configuration file in its folder
    // (for engines whose file names a configuration switch).
    bool OwnEngineConfig = false;
    bool operator==(const Preset&) const = default;
};

struct PresetList {
    std::vector<Preset> Presets; // in the order the drop-down shows them
    std::string Chosen;          // the chosen preset's Id, "" for the plain setup
    // The plain setup's choices while a preset is chosen, so that choosing
    // none again brings them back; unset while the plain setup is chosen.
    bool HasPlain = false;
    PresetChoices Plain;
    bool operator==(const PresetList&) const = default;

    // The position of the preset with this id or name, -1 when none has it.
    int IndexOfId(const std::string& Id) const;
    int IndexOfName(const std::string& Name) const;
    const Preset* ChosenPreset() const;
    Preset* ChosenPreset();
};

} // namespace kb
