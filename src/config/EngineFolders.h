// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where an engine's program is, and whether it is a Flatpak: what both
// finding the engines and starting one need, on the plain records alone.

#include "config/Records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kb {

// The first of Folders that holds an executable regular file (or a link to
// one) named Name; "" when none does, or when Name is empty or holds a "/".
std::string FindProgramFolder(std::string_view Name, const std::vector<std::string>& Folders);

// Whether the engine runs as a Flatpak: it has an id, and its folder is a
// Flatpak installation's exports/bin, which holds launchers named by id.
bool IsFlatpakEngine(const EngineInfo& Engine);

// Why an engine found nowhere cannot start: its program, every folder it was
// looked for in, and the Flatpak id when it has one.
std::string NotFoundReason(const EngineInfo& Engine, const std::vector<std::string>& Folders);

} // namespace kb
