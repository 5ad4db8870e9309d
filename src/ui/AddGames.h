// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asking a game's title, for both windows that add games by hand: the setup
// dialog (Add, Rename, a drop onto its list) and the main window (a drop
// onto the game box).

#include "config/GameWads.h"

#include <string>
#include <string_view>
#include <vector>

namespace kb {

struct ProgramState;
class Desktop;

// Shown when a game's title holds "|", which the settings file uses to
// separate the title from the path.
inline constexpr std::string_view kBarInNameMessage = "A game WAD's name cannot contain \"|\".";

// The name a user gives a game: "" when cancelled or left empty. A name
// with "|" is refused and asked for again, with the typed text.
std::string AskGameName(Desktop& desktop, const std::string& Prompt, std::string Default);

// Adds game WADs as the setup dialog's Add does, asking each one's title and
// saying why when they are refused. True when one was added.
bool AddGameWads(ProgramState& State, Desktop& desktop, const std::vector<std::string>& Paths);

} // namespace kb
