// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two halves of a path, split at its last "/", and the joining of one.
// Each name says what it gives at the edges: a bare name (no "/"), a file
// in the root, a folder that ends in "/".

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

// Everything before the last "/": "" for a bare name, and also for a file in
// the root ("/x"), so that folder + "/" + name gives the path back.
inline std::string_view FolderBeforeLastSlash(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Everything up to and with the last "/": "" for a bare name, "/" for a file
// in the root, so that folder + name gives the path back.
inline std::string_view FolderThroughLastSlash(std::string_view path) {
    return path.substr(0, NameStart(path));
}

// The folder as the system takes it: "." for a bare name, "/" for a file in
// the root, otherwise everything before the last "/".
inline std::string FolderOrDot(std::string_view path) {
    const std::size_t start = NameStart(path);
    if (start == 0) {
        return ".";
    }
    return start == 1 ? std::string("/") : std::string(path.substr(0, start - 1));
}

// Without the "/"s that may end it; the root stays "/".
inline std::string_view WithoutTrailingSlash(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return folder;
}

// Folder and name with a "/" between them, unless the folder ends in one
// already ("/" + name for the root and for ""). A folder ending in "//"
// keeps both: join WithoutTrailingSlash(folder) for exactly one.
inline std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

} // namespace kb
