// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SteamLibraries.h"

#include "files/RegularFile.h"
#include "text/AsciiText.h"
#include "text/PathText.h"

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace kb {

namespace {

// Extracts library folders from Steam's text format of keys followed by a value or a block in
// braces. ReadSteamLibraries loads a bounded amount of the file, Tokens splits it into words and
// braces, and ParseSteamLibraries walks these in pairs while a stack of keys tells which block it
// is in. Limits on bytes, tokens, nesting and libraries bound the work. Damage or a passed limit
// gives an empty list, not the part read so far.
struct Token {
    enum class Kind { Text, Open, Close } kind;
    std::string text;
};

// The text as tokens; nothing when it is damaged or has too many.
std::optional<std::vector<Token>> Tokens(std::string_view Text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < Text.size()) {
        const char c = Text[i];
        if (IsAsciiSpace(c)) {
            ++i;
            continue;
        }
        // Tested before adding, and each pass adds at most one token, so the list never outgrows
        // the limit.
        if (tokens.size() == kMostSteamTokens) {
            return std::nullopt;
        }
        // A comment is recognised only where a token could start: inside quotes or within a bare
        // word, "//" is ordinary text.
        if (c == '/' && i + 1 < Text.size() && Text[i + 1] == '/') {
            const std::size_t end = Text.find('\n', i);
            i = end == std::string_view::npos ? Text.size() : end;
            continue;
        }
        if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? Token::Kind::Open : Token::Kind::Close, {}});
            ++i;
            continue;
        }
        std::string text;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < Text.size()) {
                const char d = Text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // An escaped quote does not end the text, and a doubled backslash gives one. Other
                // than n and t, the escaped character stands for itself.
                if (d == '\\' && i < Text.size()) {
                    const char e = Text[i++];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    continue;
                }
                text += d;
            }
            if (!closed) {
                return std::nullopt;
            }
        } else {
            // A bare word runs to white space, a brace or a quote.
            while (i < Text.size() && !IsAsciiSpace(Text[i]) && Text[i] != '{' && Text[i] != '}' &&
                   Text[i] != '"') {
                // The first character is no space, brace or quote, so at least one is taken and
                // the outer loop moves on.
                text += Text[i++];
            }
        }
        tokens.push_back({Token::Kind::Text, std::move(text)});
    }
    return tokens;
}

bool IsNumber(std::string_view Text) {
    return !Text.empty() && Text.find_first_not_of("0123456789") == std::string_view::npos;
}

void AddLibrary(std::vector<std::string>& Libraries, std::string_view Path) {
    // A relative path is passed over without refusing the file. A NUL is kept out because system
    // calls would end the path there.
    if (Path.starts_with('/') && Path.find('\0') == std::string_view::npos) {
        Libraries.emplace_back(WithoutTrailingSlash(Path));
    }
}

} // namespace

std::vector<std::string> ParseSteamLibraries(std::string_view Text) {
    if (Text.size() > kMostSteamFileBytes) {
        return {};
    }
    const std::optional<std::vector<Token>> tokens = Tokens(Text);
    if (!tokens) {
        return {};
    }
    std::vector<std::string> libraries;
    // Keys of the open blocks, outermost first: a block is only opened
    // after its key.
    std::vector<std::string> keys;
    bool outerSeen = false;
    std::size_t i = 0;
    const std::vector<Token>& t = *tokens;
    while (i < t.size()) {
        if (t[i].kind == Token::Kind::Close) {
            if (keys.empty()) {
                return {};
            }
            keys.pop_back();
            ++i;
            continue;
        }
        // Ruling out a last lone token here is what allows t[i + 1] to be read below.
        if (t[i].kind == Token::Kind::Open || i + 1 == t.size()) {
            return {}; // a block without a key, or a key without a value
        }
        const std::string& key = t[i].text;
        const Token& value = t[i + 1];
        i += 2;
        if (value.kind == Token::Kind::Close) {
            return {};
        }
        if (value.kind == Token::Kind::Open) {
            if (keys.size() == kMostSteamLevels) {
                return {};
            }
            if (keys.empty()) {
                outerSeen = outerSeen || AsciiLower(key) == "libraryfolders";
            }
            keys.push_back(key);
            continue;
        }
        const bool inOuter = keys.size() >= 1 && AsciiLower(keys[0]) == "libraryfolders";
        // Two forms are taken, both under "libraryfolders": a number with the path as its value
        // ("1" "/mnt/games"), and a number with a block ("1" { "path" "/mnt/games" }). In the
        // second, keys holds "libraryfolders" and "1" when "path" is met. Numbered entries nested
        // deeper, such as a list of apps, match neither.
        if (inOuter && keys.size() == 1 && IsNumber(key)) {
            AddLibrary(libraries, value.text);
        } else if (inOuter && keys.size() == 2 && IsNumber(keys[1]) && AsciiLower(key) == "path") {
            AddLibrary(libraries, value.text);
        }
        // One library too many refuses the whole file; the list is not cut to the limit.
        if (libraries.size() > kMostSteamLibraries) {
            return {};
        }
    }
    // A key left on the stack means the text ended inside a block, as a file cut short would.
    if (!keys.empty() || !outerSeen) {
        return {};
    }
    return libraries;
}

std::vector<std::string> ReadSteamLibraries(const std::string& FileName) {
    const RegularFile opened = OpenRegularFile(FileName, {.LookFirst = true});
    if (opened.Error != 0) {
        return {};
    }
    std::string text;
    // For a larger file the text stays empty, which parses to no libraries.
    if (static_cast<std::size_t>(opened.Info.st_size) <= kMostSteamFileBytes) {
        // One byte more than its size tells a file that grew since.
        text.resize(static_cast<std::size_t>(opened.Info.st_size) + 1);
        std::size_t filled = 0;
        while (filled < text.size()) {
            const ssize_t got =
                ::read(opened.File.Get(), text.data() + filled, text.size() - filled);
            // A signal can interrupt a read before it delivers anything; that is no failure, so it
            // is tried again. A read may also return less than asked, hence the loop.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        // A file of exactly the largest size that has grown fills the extra byte too, and
        // ParseSteamLibraries refuses it as too long.
        text.resize(filled);
    }
    return ParseSteamLibraries(text);
}

} // namespace kb
