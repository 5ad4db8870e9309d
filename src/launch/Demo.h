// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names of demo recording: the temporary file an engine records into,
// and the extension rule of the record argument and of saved demos.

#include "config/Records.h"

#include <string>
#include <string_view>

namespace kb {

// After a recording that left no demo behind.
inline constexpr std::string_view kNoDemoMessage =
    "Could not find the temporary demo file. This means that the engine you used either doesn't "
    "support recording demos or it wasn't able to save the demo to the location that Kestrelbay "
    "specified.";

// "temp.lmp" in the engine's folder, whatever the engine's demo extension:
// where an engine records unless the program chooses another folder
// (RecordingDemoFile, launch/DemoFiles.h).
std::string EngineFolderDemoFile(const EngineInfo& Engine);

// Text without its extension: everything before the last "." of the file
// name; the whole text when the file name holds no ".". A dot in a folder
// name is not an extension ("/games/old.engine/temp" stays whole), so a demo
// saved under such a name stays in its folder.
std::string RemoveExtension(std::string_view Text);

// The choosers' filter for an engine's demos, then all files.
std::string DemoFilter(std::string_view DemoExt);

} // namespace kb
