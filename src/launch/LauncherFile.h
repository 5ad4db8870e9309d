// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which file a desktop launcher is written to, so that a launcher never
// replaces one that starts another command.

#include <optional>
#include <string>
#include <string_view>

namespace kb {

// The value of Key in the "[Desktop Entry]" group of an entry's text, as it
// is written (escapes kept); nullopt when the group has no such key.
std::optional<std::string> DesktopEntryValue(std::string_view Text, std::string_view Key);

// Whether two entries start the same command: the same Exec and the same
// Path (or neither has a Path).
bool SameLauncherCommand(std::string_view Entry, std::string_view Other);

// The file in Folder for the launcher Entry, which FileName ("<stem>.desktop")
// names, or "<stem>-2.desktop", "<stem>-3.desktop", ...: the one that already
// starts the same command (it is written over, so that a command keeps its
// launcher), else the first of them that is free. A file that cannot be read
// counts as another command's. nullopt when the first kMostLauncherNumbers
// names are all another command's.
inline constexpr int kMostLauncherNumbers = 999;
std::optional<std::string> LauncherFileFor(const std::string& Folder, std::string_view FileName,
                                           std::string_view Entry);

} // namespace kb
