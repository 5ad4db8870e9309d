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

// Whether Id may be handed to `flatpak run` as an application id: only
// letters, digits, "_", "." and "-", at least three parts between dots, none
// of them empty, and no "-" in front, where flatpak would take it for an
// option.
bool IsFlatpakAppId(std::string_view Id);

// Whether the engine runs as a Flatpak: it has a valid id, and its folder is
// a Flatpak installation's exports/bin, which holds launchers named by id.
bool IsFlatpakEngine(const EngineInfo& Engine);

// Whether a Flatpak engine's launcher is still in its folder: uninstalling
// the Flatpak takes it away.
bool HasFlatpakLauncher(const EngineInfo& Engine);

// Why an engine found nowhere cannot start: its program, every folder it was
// looked for in, and the Flatpak id when it has one.
std::string NotFoundReason(const EngineInfo& Engine, const std::vector<std::string>& Folders);

} // namespace kb
