// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Large settings trees for the benchmarks, in two shapes:
//   sections: about 50 MB of sections holding 200 keys each;
//   blocks:   one node of many small blocks of four keys each (333,000
//             blocks make about 50 MB), as one more top-level node of the
//             program's own settings file.

#include "settings/SettingsNode.h"

#include <string>

namespace kb::bench {

// The sections shape, written as the program writes it.
std::string SectionsText();

// A node of Blocks small blocks: a text with escaped quotes and backslashes,
// a 16-bit number, a number with a fraction and a text holding a line end.
NodePtr BlocksNode(int Blocks);

// The program's default settings (as a first start writes them) with
// BlocksNode(333,000) as one more top-level node, "extra", written as the
// program writes it.
std::string BlocksText();

} // namespace kb::bench
