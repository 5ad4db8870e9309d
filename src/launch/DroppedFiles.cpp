// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/DroppedFiles.h"

#include "text/AsciiText.h"
#include "text/PathText.h"

#include <filesystem>
#include <system_error>

namespace kb {

namespace {

// Turns the address list of a drop into items and decides whether the drop can be used as a whole.
// ParseUriList splits the list into lines, and ParseUri makes each one a decoded path or keeps the
// address as it came. RefuseDrop then checks those items against the file system, while
// CommonFolder and HasExtension look only at the text of paths.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "%41" as "A"; a "%" without two hex digits stays as it is.
std::string PercentDecoded(std::string_view Text) {
    std::string bytes;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // Both digits must lie within the text. Decoded bytes are not scanned again, so "%2541"
        // becomes "%41" and not "A".
        if (Text[i] == '%' && i + 2 < Text.size() && HexValue(Text[i + 1]) >= 0 &&
            HexValue(Text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(Text[i + 1]) * 16 + HexValue(Text[i + 2]));
            i += 2;
        } else {
            bytes += Text[i];
        }
    }
    return bytes;
}

DroppedItem ParseUri(std::string_view Uri, std::string_view HostName) {
    const DroppedItem other{false, std::string(Uri)};
    if (AsciiLower(Uri.substr(0, 5)) != "file:") {
        return other;
    }
    std::string_view rest = Uri.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return other;
        }
        const std::string host = AsciiLower(rest.substr(0, slash));
        if (!host.empty() && host != "localhost" && host != AsciiLower(HostName)) {
            return other;
        }
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) {
        return other;
    }
    // Neither a query nor a fragment belongs to a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // Decoding comes after the cut, so "%23" in a name becomes "#" without ending the path.
    return {true, PercentDecoded(rest)};
}

} // namespace

std::vector<DroppedItem> ParseUriList(std::string_view List, std::string_view HostName) {
    std::vector<DroppedItem> items;
    while (!List.empty()) {
        const std::size_t end = List.find('\n');
        std::string_view line = List.substr(0, end);
        List = end == std::string_view::npos ? std::string_view() : List.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        items.push_back(ParseUri(line, HostName));
    }
    return items;
}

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
        // A path may hold a zero byte decoded from "%00". The system would stop reading there and
        // examine a different file, so such a path gets an empty status, which is reported as not
        // existing. Links are followed: one that leads to a regular file is accepted.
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
    std::string folder(FolderBeforeLastSlash(Paths.front()));
    for (const std::string& path : Paths) {
        // The folder only ever gets shorter, so files already checked stay inside it. Demanding a
        // "/" right after it keeps "/a/b" from matching "/a/bc/x.wad". With "/a/b/x.wad" and
        // "/a/c/y.wad" it shrinks from "/a/b" to "/a".
        while (!folder.empty() && !(path.starts_with(folder) && path.size() > folder.size() &&
                                    path[folder.size()] == '/')) {
            folder = std::string(FolderBeforeLastSlash(folder));
        }
    }
    return folder.empty() ? "/" : folder;
}

bool HasExtension(std::string_view Path, std::string_view Extension) {
    const std::string_view name = NamePart(Path);
    // At least one character must stand before the dot: for "wad", "a.wad" passes with 5 > 4, but
    // a file named just ".wad" does not.
    return !Extension.empty() && name.size() > Extension.size() + 1 &&
           name[name.size() - Extension.size() - 1] == '.' &&
           AsciiLower(name.substr(name.size() - Extension.size())) == AsciiLower(Extension);
}

} // namespace kb
