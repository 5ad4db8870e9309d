// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// GZDoom's saves: a zip holding info.json, whose "Title" is the description
// the player typed and whose "Current Map" is the map's lump name.

#include "saves/SaveFiles.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kb {

// The most of info.json that is unpacked; a real one is well under 1 KB.
inline constexpr std::size_t kMaxSaveInfoBytes = 64 << 10;
// A map name longer than this is no lump name: the save is not understood.
inline constexpr std::size_t kMaxMapNameBytes = 64;

// Reads the zip at Path; true when it held an info.json that says what a
// GZDoom save's does.
bool ReadZdsSave(const std::string& Path, SaveGame& Save);

// The same for the text of an info.json.
bool ReadZdsInfo(std::string_view Json, SaveGame& Save);

} // namespace kb
