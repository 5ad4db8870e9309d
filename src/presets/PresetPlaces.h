// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a preset keeps its saves, and what of the records its choices name.

#include "config/Records.h"
#include "presets/Preset.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kb {

// The folder of the preset with this id: installed, under
// Layout.UserDataFolder ($XDG_DATA_HOME/kestrelbay/presets/<id>); portable,
// beside the program (<program folder>/presets/<id>).
std::string PresetFolder(const LaunchRecords& Records, const std::string& Id);

// The engine configuration file a preset that keeps its own has in its
// folder: one per engine, since each engine writes its own format.
std::string PresetEngineConfigFile(const std::string& Folder, const EngineInfo& Engine);

// Creates Folder and the folders that lead to it (mode 0700: saves are the
// user's own). "" when it exists afterwards, else the message to show.
std::string MakePresetFolder(const std::string& Folder);

// The list positions the preset's engine and game have now, -1 when gone.
std::int16_t EngineIndexOf(const LaunchRecords& Records, const std::string& RealName);
std::int16_t GameIndexOf(const LaunchRecords& Records, const std::string& Path);

// One message naming every part of the preset that has gone: its engine
// from the list, its game from the list or the disk, an additional file
// from the disk. nullopt when nothing is missing. Nothing is changed.
std::optional<std::string> MissingParts(const LaunchRecords& Records, const Preset& Chosen);

} // namespace kb
