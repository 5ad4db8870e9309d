// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/LauncherFile.h"

#include "files/FileDescriptor.h"
#include "text/PathText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {

// A launcher written by anyone is a few kilobytes; a bigger file is not
// read further (its Exec still comes first in ours).
constexpr std::size_t kMostEntryBytes = 1 << 20;

// How a candidate name looks to LauncherFileFor: Missing may be used for a new launcher, Read has
// text to compare, and Unreadable is taken and passed over.
enum class FileState { Missing, Read, Unreadable };

FileState ReadEntry(const std::string& Path, std::string& Text) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting for
    // a writer when the name is a FIFO.
    FileDescriptor file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.IsOpen()) {
        // A dangling link is a name taken as much as a file is.
        struct stat link {};
        // errno is tested before lstat runs, since lstat may change it.
        return errno == ENOENT && ::lstat(Path.c_str(), &link) != 0 ? FileState::Missing
                                                                    : FileState::Unreadable;
    }
    struct stat info {};
    // A folder can be opened for reading too, so the type is checked on the open descriptor.
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileState::Unreadable;
    }
    Text.clear();
    char buffer[8192];
    // The limit is tested before each read, so Text can pass it by less than one buffer. A longer
    // file still counts as Read, with its beginning only.
    while (Text.size() < kMostEntryBytes) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FileState::Unreadable;
        }
        if (got == 0) {
            break;
        }
        Text.append(buffer, std::size_t(got));
    }
    return FileState::Read;
}

} // namespace

// Takes one line at a time off the front of Text and returns at the first match, so a repeated key
// yields its first value. Key is compared case-sensitively.
std::optional<std::string> DesktopEntryValue(std::string_view Text, std::string_view Key) {
    bool inEntry = false;
    while (!Text.empty()) {
        const std::size_t end = Text.find('\n');
        std::string_view line = Text.substr(0, end);
        Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Any other group header ends the entry group, so an Exec under "[Desktop Action new]" is
        // not taken for the launcher's own.
        if (line.starts_with('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || !line.starts_with(Key)) {
            continue;
        }
        line.remove_prefix(Key.size());
        // "Key=value", "Key = value"; not "KeyName=" or "Key[de]=".
        const std::size_t equals = line.find_first_not_of(' ');
        if (equals == std::string_view::npos || line[equals] != '=') {
            continue;
        }
        line.remove_prefix(equals + 1);
        const std::size_t value = line.find_first_not_of(' ');
        // "Path=" gives an empty string, which differs from the nullopt of an absent key. Spaces
        // after the value are kept.
        return std::string(value == std::string_view::npos ? std::string_view()
                                                           : line.substr(value));
    }
    return std::nullopt;
}

bool SameLauncherCommand(std::string_view Entry, std::string_view Other) {
    const std::optional<std::string> exec = DesktopEntryValue(Entry, "Exec");
    // Without the test of exec, two texts that both lack an Exec would compare equal as nullopt.
    return exec && exec == DesktopEntryValue(Other, "Exec") &&
           DesktopEntryValue(Entry, "Path") == DesktopEntryValue(Other, "Path");
}

std::optional<std::string> LauncherFileFor(const std::string& Folder, std::string_view FileName,
                                           std::string_view Entry) {
    constexpr std::string_view kSuffix = ".desktop";
    std::string_view stem = FileName;
    if (stem.ends_with(kSuffix)) {
        stem.remove_suffix(kSuffix.size());
    }
    std::string text;
    std::optional<std::string> free;
    // The search goes on after a free name is found, because the same command may sit under a
    // higher number. With "a.desktop" missing and "a-2.desktop" starting this command, the result
    // is "a-2.desktop".
    for (int number = 1; number <= kMostLauncherNumbers; ++number) {
        const std::string name =
            number == 1 ? std::string(FileName)
                        : std::string(stem) + '-' + std::to_string(number) + std::string(kSuffix);
        std::string path = JoinPath(Folder, name);
        switch (ReadEntry(path, text)) {
        case FileState::Missing:
            // Keeps the lowest free number; later gaps are ignored.
            if (!free) {
                free = std::move(path);
            }
            break;
        case FileState::Read:
            if (SameLauncherCommand(Entry, text)) {
                return path;
            }
            break;
        case FileState::Unreadable:
            break;
        }
    }
    return free;
}

} // namespace kb
