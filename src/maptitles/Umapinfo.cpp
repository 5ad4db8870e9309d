// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Umapinfo.h"

#include "maptitles/TextScanner.h"

#include <string>

namespace kb {

// Collects map titles from UMAPINFO text in one pass over its tokens. The brace depth and the name
// of the open MAP block decide whether a levelname counts; other keys and deeper braces are passed
// over.
void ReadUmapinfo(std::string_view Text, MapTitles& Titles) {
    TextScanner scanner(Text);
    int depth = 0;
    std::string map; // the block being read; empty outside a MAP block
    for (TextToken token = scanner.Next(); token.Type != TextToken::Kind::End;
         token = scanner.Next()) {
        if (TextScanner::IsSymbol(token, '{')) {
            ++depth;
        } else if (TextScanner::IsSymbol(token, '}')) {
            // A stray closing brace leaves the depth at 0, so the blocks after it are still found.
            depth = depth > 0 ? depth - 1 : 0;
            if (depth == 0) {
                map.clear();
            }
        } else if (depth == 0 && scanner.IsWord(token, "map")) {
            const TextToken name = scanner.Next();
            // The brace is only peeked at: the loop has to meet it itself to raise the depth to 1.
            if (name.Type == TextToken::Kind::Word && TextScanner::IsSymbol(scanner.Peek(), '{')) {
                map = std::string(name.Text);
            }
        } else if (depth == 1 && !map.empty() && scanner.IsWord(token, "levelname") &&
                   TextScanner::IsSymbol(scanner.Peek(), '=')) {
            scanner.Next();
            const TextToken value = scanner.Next();
            if (value.Type == TextToken::Kind::String) {
                Titles.Set(map, value.Value);
            }
        }
    }
}

} // namespace kb
