// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/DroppedFiles.h"

#include "text/AsciiText.h"
#include "text/PathText.h"

#include <filesystem>
#include <system_error>

namespace kb {

std::optional<std::string> RefuseDrop(const std::vector<DroppedItem>& Items) {
    namespace fs = std::filesystem;
    if (Items.empty()) {
        return "Nothing that Kestrelbay can use was dropped: drop files from the file manager.";
    }
    for (const DroppedItem& item : Items) {
        if (!item.Local) {
            return "Only files on this computer can be dropped here. " + item.Text +
                   " is not one: save it first, then drop the saved file.";
        }
        const std::string& path = item.Text;
        std::error_code error;
        const fs::file_status status =
            path.find('\0') == std::string::npos ? fs::status(path, error) : fs::file_status();
        switch (status.type()) {
        case fs::file_type::regular:
            continue;
        case fs::file_type::directory:
            return path + " is a folder. Drop the files in it instead.";
        case fs::file_type::not_found:
        case fs::file_type::none:
            return "The file " + path + " does not exist.";
        default:
            return path + " is not an ordinary file.";
        }
    }
    return std::nullopt;
}

std::string CommonFolder(const std::vector<std::string>& Paths) {
    if (Paths.empty()) {
        return "";
    }
    std::string folder(FolderPart(Paths.front()));
    for (const std::string& path : Paths) {
        while (!folder.empty() && !(path.starts_with(folder) && path.size() > folder.size() &&
                                    path[folder.size()] == '/')) {
            folder = std::string(FolderPart(folder));
        }
    }
    return folder.empty() ? "/" : folder;
}

bool HasExtension(std::string_view Path, std::string_view Extension) {
    const std::string_view name = NamePart(Path);
    return !Extension.empty() && name.size() > Extension.size() + 1 &&
           name[name.size() - Extension.size() - 1] == '.' &&
           AsciiLower(name.substr(name.size() - Extension.size())) == AsciiLower(Extension);
}

} // namespace kb
