// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MakeFolders.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace kb {

std::error_code MakeFolders(const std::string& Folder) {
    std::size_t end = 0;
    while (end != std::string::npos) {
        // The search from end + 1 skips a leading slash: "/a/b" tries "/a", then the whole path,
        // where npos ends the loop.
        end = Folder.find('/', end + 1);
        const std::string part = Folder.substr(0, end);
        if (part.empty() || part.back() == '/') {
            continue;
        }
        // EEXIST also comes back for a plain file; at the last part, the check below catches that.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return {errno, std::generic_category()};
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(Folder, error)) {
        return error ? error : std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

} // namespace kb
