#pragma once

// What can go wrong when a settings tree is read or written.

#include <optional>
#include <string>

namespace kb {

struct SettingsError {
    enum class Kind {
        DuplicateKey, // a key occurs twice in one node of the text
        FileError,    // the file system refused a read or a write
    };
    Kind kind;
    // For DuplicateKey the key; for FileError "<file name>: <the system's
    // reason>", e.g. "/home/p/kestrelbay.cfg: Is a directory".
    std::string detail;
};

// Nothing is thrown: operations that can fail return the error, if any.
using SettingsResult = std::optional<SettingsError>;

} // namespace kb
