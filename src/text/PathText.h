#pragma once

// The two halves of a path, split at its last "/".

#include <cstddef>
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

} // namespace kb
