// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The save layouts of the Doom-format engines, read from a file's first
// bytes: the vanilla layout (Chocolate Doom, Crispy Doom), Woof's, and
// dsda-doom's (which Debian ships as PrBoom+ too). Each reader takes what
// the file says of itself and checks it against the layout; a reader that
// does not recognise the bytes leaves the save as it was.

#include "saves/SaveFiles.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kb {

// A save's first bytes are read, and read further up to the most only when
// they do not suffice: dsda-doom's list of the game's files comes first and
// may be long.
inline constexpr std::size_t kFirstSaveHeaderBytes = 4 << 10;
inline constexpr std::size_t kMaxSaveHeaderBytes = 64 << 10;

// Fills Save's description, map, skill, episode and map number from the
// start of a vanilla, Woof or dsda-doom save (Head: the file's first bytes,
// all of it when shorter); true when one of the layouts recognised it.
bool ReadDoomSaveHeader(std::string_view Head, SaveGame& Save);

// The map's lump name from the episode and map numbers a Doom-format save
// stores. Both games store their first nine maps alike (episode 1, maps 1
// to 9), so only the game tells E1M3 from MAP03: Commercial is true for
// Doom II's kind of game (MAPnn). Outside the ranges (episode 1 to 9, map 1
// to 99; episode and map 1 to 9 for ExMy), "".
std::string DoomMapName(int Episode, int Map, bool Commercial);

// The description as shown: up to its first NUL, printable ASCII only
// (anything else becomes '?'), without trailing spaces.
std::string SaveDescription(std::string_view Bytes);

} // namespace kb
