// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A desktop entry (a .desktop file) that starts a program the way
// Kestrelbay would: its Exec and Path keys quoted and escaped as desktop
// entries require.

#include "launch/RunProgram.h"

#include <optional>
#include <string>
#include <string_view>

namespace kb {

// One argument for Exec: bare when it holds no reserved character, else
// between double quotes with ", `, $ and \ escaped; "%" doubled. Before the
// string escapes of the whole value.
std::string DesktopExecArgument(std::string_view Argument);

// Why a desktop entry cannot say this: a text that is no UTF-8, or holds a
// control character other than tab, line feed and carriage return, or a
// program whose path holds "%". nullopt when it can.
std::optional<std::string> DesktopEntryProblem(std::string_view Name, const StartPlan& Plan);

// The entry's text; meant for a plan and name DesktopEntryProblem accepts.
std::string DesktopEntryText(std::string_view Name, const StartPlan& Plan);

// The launcher's name: "Game, MAP (Engine)", or "Game (Engine)" without a
// map.
std::string LauncherName(std::string_view Game, std::string_view Map, std::string_view Engine);

// Its file name, made of letters, digits and "-" from the same three texts
// and Extra, when given:
// "kestrelbay-freedoom-phase-2-map01-chocolate-doom.desktop". Letters of
// other scripts come as the hex of their bytes; each text gives at most 56
// bytes, so that the name fits a file system's limit.
std::string LauncherFileName(std::string_view Game, std::string_view Map, std::string_view Engine,
                             std::string_view Extra = {});

} // namespace kb
