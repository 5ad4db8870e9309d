// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Game WADs added by hand: the setup dialog's Add, and game WADs dropped
// onto the setup dialog's list or the main window's game box.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

struct ProgramState;

inline constexpr std::string_view kPatchWadMessage =
    "Please select a game IWAD. The file you selected was a patch WAD.";

// Asks the user for a game's title, offering Suggestion; "" (cancelled or
// left empty) adds that game not.
using AskGameTitle =
    std::function<std::string(const std::string& Prompt, const std::string& Suggestion)>;

struct AddedGames {
    bool Added = false;  // at least one game went into the list
    std::string Refusal; // to be told to the user, when not empty
};

// Appends Paths to the game list, each under the title Ask gives, in their
// order. A file that is no game WAD refuses them all before anything is
// asked; a full list stops the adding. A game added by hand is no longer
// among the removed ones that start-up must not find again.
AddedGames AddGameWads(ProgramState& State, const std::vector<std::string>& Paths,
                       const AskGameTitle& Ask);

} // namespace kb
