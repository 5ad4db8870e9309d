// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Mapinfo.h"

#include "maptitles/TextScanner.h"
#include "maptitles/TitleLimits.h"

#include <charconv>

namespace kb {

namespace {

// Walks MAPINFO tokens and passes the title on a map line to MapTitles::Set. ReadMapinfo binds the
// caller's texts, include reader and titles into one Reading, and Read calls itself with that same
// Reading for an included lump. The include count is thus shared by the whole tree, while depth is
// counted along each branch. The references limit a Reading to the duration of that call.
struct Reading {
    const LanguageTexts& language;
    const IncludeReader& include;
    MapTitles& titles;
    int includes = 0;
};

// A map's name as the line gives it: a word, a quoted name, or Hexen's number.
std::optional<std::string> MapName(const TextToken& token) {
    std::string_view text;
    if (token.Type == TextToken::Kind::Word) {
        text = token.Text;
    } else if (token.Type == TextToken::Kind::String) {
        text = token.Value;
    } else {
        return std::nullopt;
    }
    // Only a text that is a number throughout is treated as one: "1" gives MAP01 and 100 gives
    // nothing, while "E1M1" is kept as it stands.
    long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) {
        return MapOfNumber(number);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return std::string(text);
}

void Read(std::string_view text, Reading& reading, int depth) {
    // Old-style MAPINFO takes ; for comments; new-style ZMAPINFO never uses
    // it outside strings.
    TextScanner scanner(text, true);
    // Each call counts its own braces, so a block left open in an included lump does not hide the
    // rest of the including text.
    int braces = 0;
    for (TextToken token = scanner.Next(); token.Type != TextToken::Kind::End;
         token = scanner.Next()) {
        if (TextScanner::IsSymbol(token, '{')) {
            ++braces;
        } else if (TextScanner::IsSymbol(token, '}')) {
            // A stray "}" leaves the count at 0. Below zero, the next "{" would only bring it back
            // to 0 and its contents would be read as top-level lines.
            braces = braces > 0 ? braces - 1 : 0;
        } else if (braces > 0) {
            continue;
        } else if (scanner.IsWord(token, "include")) {
            const TextToken name = scanner.Next();
            const std::string_view lump =
                name.Type == TextToken::Kind::String ? std::string_view(name.Value) : name.Text;
            // The outermost text has depth 0, so Read runs at depths up to kMaxIncludeDepth - 1.
            // Calling an empty include function would throw, hence the last test.
            if (depth + 1 >= kMaxIncludeDepth || reading.includes >= kMaxIncludes || lump.empty() ||
                !reading.include) {
                continue;
            }
            // Counted before the lump is fetched, so includes that find nothing use up the
            // allowance too.
            ++reading.includes;
            // The recursive call only views the text, so included has to stay alive until it
            // returns.
            if (const std::optional<std::string> included = reading.include(lump)) {
                Read(*included, reading, depth + 1);
            }
        } else if (scanner.IsWord(token, "map")) {
            const std::optional<std::string> map = MapName(scanner.Next());
            if (!map) {
                continue;
            }
            TextToken title = scanner.Next();
            if (scanner.IsWord(title, "lookup")) {
                const TextToken key = scanner.Next();
                const std::string* text = reading.language.Find(
                    key.Type == TextToken::Kind::String ? std::string_view(key.Value) : key.Text);
                // A key without a text leaves any title the map already has.
                if (text != nullptr) {
                    reading.titles.Set(*map, *text);
                }
            } else if (title.Type == TextToken::Kind::String) {
                reading.titles.Set(*map, title.Value);
            } else if (TextScanner::IsSymbol(title, '{')) {
                // In "map MAP01 {" the brace was consumed while looking for a title. It is counted
                // here so that the block's contents are passed over.
                ++braces;
            }
        }
    }
}

} // namespace

void ReadMapinfo(std::string_view Text, const LanguageTexts& Language, const IncludeReader& Include,
                 MapTitles& Titles) {
    Reading reading{Language, Include, Titles};
    Read(Text, reading, 0);
}

} // namespace kb
