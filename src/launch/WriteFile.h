// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a small file the user asked for (a launcher, a script) whole or
// not at all.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kb {

// Writes Text to Path with permissions Mode, replacing the file whole
// (ReplaceFileAtomically), so a failure leaves what was there. Makes Path's
// folder when it is missing. The reason it failed, naming the file, or
// nullopt.
std::optional<std::string> WriteWholeFile(const std::string& Path, std::string_view Text,
                                          mode_t Mode);

} // namespace kb
