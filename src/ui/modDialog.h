// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file and folder choosers as the windows use them: the program's filter
// notation ("WAD files (*.wad)|*.wad|All files (*.*)|*.*"), the starting
// folder from "lastdir", the folder of every opened file remembered there,
// and plain-text answers ("" when nothing was chosen).

#include <cstdint>
#include <string>
#include <string_view>

namespace kb {

class Desktop;
struct ProgramState;

// Chooser options, as the callers pass them.
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x80000;

// The folder the choosers start in and the save dialog proposes.
std::string LastDir(const ProgramState& State);

// One file: its full path. Several files (only with OFN_ALLOWMULTISELECT):
// the folder, then each name, separated by single NUL characters; files
// from several folders give the deepest folder that holds them all, and as
// names the rest of their paths, so that folder + "/" + name is always the
// file's path. Updates "lastdir" to the folder of the choice.
std::string ChooseOpenFile(ProgramState& State, Desktop& desktop, const std::string& Title,
                           std::string_view Filter, const std::string& FileName,
                           std::uint32_t Flags);

// The chosen path, or "". FilterIndex receives the filter the chooser
// reports as selected (1 = the first). Never changes "lastdir".
std::string ChooseSaveFile(const ProgramState& State, Desktop& desktop, const std::string& Title,
                           std::string_view Filter, const std::string& FileName,
                           std::uint32_t Flags, int& FilterIndex);

// The chosen folder, or "".
std::string ChooseFolder(Desktop& desktop, const std::string& Title);

// Text cut before its first pair of consecutive NUL characters.
std::string TrimBuffer(std::string_view Text);

} // namespace kb
