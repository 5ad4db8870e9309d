// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two halves of a path, split at its last "/", and the joining of one.

#include <cstddef>
#include <string>
#include <string_view>

namespace kb {

// Where the file name begins: just after the last "/", or 0.
inline std::size_t NameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The file name: everything after the last "/".
inline std::string_view NamePart(std::string_view path) {
    return path.substr(NameStart(path));
}

// The folder, without the "/" that ends it: "" for a name without one, and
// also for a file in the root.
inline std::string_view FolderPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Without the "/" that may end it; the root stays "/".
inline std::string_view WithoutTrailingSlash(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return folder;
}

// Folder and name with one "/" between them ("/" + name for the root).
inline std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

} // namespace kb
