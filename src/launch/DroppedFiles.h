// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What may be dropped onto the windows: files on this computer, each an
// existing regular file. A drop holding anything else is refused whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

struct DroppedItem {
    bool Local = true; // a file: address, else any other address
    std::string Text;  // the path of a local file, else the address
};

// The items of a text/uri-list (lines ended by CR LF or LF, "#" comment
// lines). A file: address on this computer (no host, "localhost" or
// HostName) is a local file, its path percent-decoded into bytes, so that a
// name that is no UTF-8 arrives unchanged; every other address is not.
std::vector<DroppedItem> ParseUriList(std::string_view List, std::string_view HostName);

// Why the drop is refused, naming the first item at fault; nullopt when
// every item is a local, existing, regular file.
std::optional<std::string> RefuseDrop(const std::vector<DroppedItem>& Items);

// The deepest folder that holds every file, for "lastdir" ("/" at worst).
std::string CommonFolder(const std::vector<std::string>& Paths);

// Whether Path ends in "." and Extension, in any letter case.
bool HasExtension(std::string_view Path, std::string_view Extension);

} // namespace kb
