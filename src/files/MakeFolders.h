// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Making a folder and the folders that lead to it.

#include <string>
#include <system_error>

namespace kb {

// Creates Folder and every missing folder that leads to it, each with mode
// 0700: what the program keeps there is the user's own. An existing folder
// is left as it is. Nothing, or why it failed (not_a_directory when a file
// of that name is in the way).
std::error_code MakeFolders(const std::string& Folder);

} // namespace kb
