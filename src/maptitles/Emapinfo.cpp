// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Emapinfo.h"

#include "maptitles/TextLines.h"
#include "text/AsciiText.h"

#include <string>

namespace kb {

// Walks the lines, remembering the map of the latest section header and handing each "levelname"
// value to Titles.Set under it. Keys match in any ASCII case. Lines ahead of the first header, or
// without "=", are passed over.
void ReadEmapinfo(std::string_view Text, MapTitles& Titles) {
    std::string map;
    TextLines lines(Text);
    for (std::string_view line; lines.Next(line);) {
        line = TrimBlank(line);
        if (line.empty() || line[0] == ';' || line[0] == '#' || line.starts_with("//")) {
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            // A header without its "]" clears the map, so that the lines below it are not credited
            // to the section before.
            map = close == std::string_view::npos
                      ? std::string()
                      : std::string(TrimBlank(line.substr(1, close - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (map.empty() || equals == std::string_view::npos ||
            AsciiLower(TrimBlank(line.substr(0, equals))) != "levelname") {
            continue;
        }
        std::string_view value = TrimBlank(line.substr(equals + 1));
        // The size check keeps a lone quote from serving as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        Titles.Set(map, value);
    }
}

} // namespace kb
