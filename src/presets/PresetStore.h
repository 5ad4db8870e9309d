// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The presets in the settings file: one node, "presets", at the top level.
// A file without it has no presets, and nothing adds the node before the
// first preset is made. The node is replaced whole at every change, never
// edited in place: the background save holds the old one meanwhile.

#include "presets/Preset.h"
#include "settings/clsConfiguration.h"

#include <cstdint>
#include <string>

namespace kb {

inline constexpr std::string_view kPresetsKey = "presets";

// The presets a settings tree holds. A missing node, or anything in it of
// the wrong shape, counts as absent: a preset without an id or a name, or
// whose id or name another one has already, is left out.
PresetList ReadPresets(const clsConfiguration& Config);

// Puts List into Config as a new "presets" node, in the old node's place
// (at the end when there was none). An empty list with no preset chosen and
// no plain setup kept removes the node only when Config has one; a file that
// never had presets stays as it was.
void StorePresets(clsConfiguration& Config, const PresetList& List);

// An id that no preset of List has, made from Seed (any number: the time,
// a random one); eight lower-case letters and digits.
std::string NewPresetId(const PresetList& List, std::uint64_t Seed);

// A name for a copy of Name that no preset has: "Name (2)", "Name (3)", ...
std::string CopyName(const PresetList& List, const std::string& Name);

} // namespace kb
