// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/WriteFile.h"

#include "text/PathText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kb {

namespace {

std::string Failure(const std::string& Path, int Error) {
    return "Could not write " + Path + ": " + std::strerror(Error) + ".";
}

} // namespace

std::optional<std::string> WriteWholeFile(const std::string& Path, std::string_view Text,
                                          mode_t Mode) {
    if (Path.empty() || Path.find('\0') != std::string::npos || Path.back() == '/') {
        return "Could not write " + Path.substr(0, Path.find('\0')) + ": it is no file name.";
    }
    const std::string folder(FolderPart(Path));
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return Failure(Path, error.value());
        }
    }
    const std::string temporary = Path + ".kestrelbay-new";
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, Mode);
    if (fd < 0) {
        return Failure(Path, errno);
    }
    int error = 0;
    for (std::size_t done = 0; done < Text.size() && error == 0;) {
        const ssize_t wrote = ::write(fd, Text.data() + done, Text.size() - done);
        if (wrote < 0) {
            if (errno != EINTR) {
                error = errno;
            }
        } else {
            done += static_cast<std::size_t>(wrote);
        }
    }
    // The umask may have taken bits away that the caller asked for.
    if (error == 0 && ::fchmod(fd, Mode) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), Path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(Path, error);
    }
    return std::nullopt;
}

} // namespace kb
