// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/WriteFile.h"

#include "files/ReplaceFile.h"
#include "text/PathText.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace kb {

// Checks the path, makes its folder, then has ReplaceFileAtomically supply a descriptor that the
// callback fills and sets permissions on. A failing step returns its own message.
std::optional<std::string> WriteWholeFile(const std::string& Path, std::string_view Text,
                                          mode_t Mode) {
    // A zero byte would end the name early in system calls, so the message shows just the part
    // before it.
    if (Path.empty() || Path.find('\0') != std::string::npos || Path.back() == '/') {
        return "Could not write " + Path.substr(0, Path.find('\0')) + ": it is no file name.";
    }
    const std::string folder(FolderBeforeLastSlash(Path));
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // A folder that already exists is no error here.
        if (error) {
            return "Could not write " + Path + ": " + error.message() + ".";
        }
    }
    // The mode is set on the open descriptor, where the umask does not narrow it.
    const FileWriteResult failure = ReplaceFileAtomically(Path, [&](int descriptor) {
        if (const int error = WriteAll(descriptor, Text)) {
            return error;
        }
        // A script must run whatever the file it replaces allowed.
        return ::fchmod(descriptor, Mode) == 0 ? 0 : errno;
    });
    if (failure) {
        return "Could not write " + Path + ": " + failure->reason + ".";
    }
    return std::nullopt;
}

} // namespace kb
