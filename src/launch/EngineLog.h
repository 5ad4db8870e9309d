// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the engine printed, for the player: the log kept beside the
// settings, and the message shown when the engine fails as it starts.

#include "desktop/ProcessEnd.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kb {

// How much of the engine's output the log keeps: its last bytes.
inline constexpr std::size_t kEngineLogBytes = 64 * 1024;

// An engine that ends sooner than this after its start, with an error or by
// a signal, failed to start; a player who quits the game takes longer.
inline constexpr std::chrono::seconds kFailedStartWithin{5};

// The log of the engine's output in ConfigFolder: "engine.log".
std::string EngineLogFile(const std::string& ConfigFolder);

// Whether End is a failed start: a non-zero exit status or a signal, within
// kFailedStartWithin.
bool FailedStart(const ProcessEnd& End);

// The last Lines lines of Output (a line left unended counts), with
// carriage returns, terminal escapes and other control bytes taken out and
// each line cut at MostPerLine bytes. Empty lines at the end are dropped.
std::string LastLines(std::string_view Output, std::size_t Lines, std::size_t MostPerLine);

// The message for a failed start: how the engine ended, the last lines it
// printed and where the whole log is.
std::string FailedStartMessage(const ProcessEnd& End, const std::string& LogFile);

} // namespace kb
