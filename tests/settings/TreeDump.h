// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A one-line picture of a tree that shows each value's kind, so a test can
// state a whole expected tree at once:
//   key:"text"  key:2d (double)  key:1.5f (single)  key:7i (integer)
//   key:true / key:false  key:empty  key:{...}  entries separated by " ".

#include "settings/SettingsNode.h"

#include <string>

namespace kb::test {

std::string Dump(const SettingsNode& node);

} // namespace kb::test
