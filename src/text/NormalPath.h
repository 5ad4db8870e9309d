// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paths cleaned on their text alone: no "." or ".." parts, no repeated "/".
// Links are kept as given, so "a/link/.." is "a" whatever the link leads
// to; nothing here asks the file system.

#include <string>
#include <string_view>
#include <vector>

namespace kb {

// Path without "." parts, ".." parts (each takes away the name before it;
// at the root it stays at the root), repeated "/" or a closing "/". A
// relative path keeps the ".." it cannot take away, and one that cancels
// out whole is ".". "" stays "".
inline std::string LexicallyNormal(std::string_view Path) {
    if (Path.empty()) {
        return {};
    }
    const bool absolute = Path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= Path.size()) {
        std::size_t end = Path.find('/', start);
        if (end == std::string_view::npos) {
            end = Path.size();
        }
        const std::string_view part = Path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            normal += '/';
        }
        normal += parts[i];
    }
    return normal.empty() ? std::string(".") : normal;
}

// A relative Path taken from the absolute Folder (the working folder) and
// normalized; an absolute or empty Path as it is.
inline std::string AbsolutePath(std::string_view Path, std::string_view Folder) {
    if (Path.empty() || Path.front() == '/') {
        return std::string(Path);
    }
    std::string joined(Folder);
    joined += '/';
    joined += Path;
    return LexicallyNormal(joined);
}

} // namespace kb
