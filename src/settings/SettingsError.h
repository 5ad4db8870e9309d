// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What can go wrong when a settings tree is read or written.

#include <optional>
#include <string>

namespace kb {

struct SettingsError {
    enum class Kind {
        DuplicateKey,   // a key occurs twice in one node of the text
        TooDeep,        // the text nests nodes deeper than kMostSettingsLevels
        TooManyEntries, // a node of the text holds more than
                        // SettingsNode::kMostEntries entries
        FileError,      // the file system refused a read or a write, or the
                        // file is no regular file
    };
    Kind kind;
    // For DuplicateKey the key; for TooDeep the key of the node that goes
    // too deep; for TooManyEntries the key that is one too many; for
    // FileError "<file name>: <the reason>", e.g.
    // "/home/p/kestrelbay.cfg: Is a directory".
    std::string detail;
};

// Nothing is thrown: operations that can fail return the error, if any.
using SettingsResult = std::optional<SettingsError>;

} // namespace kb
