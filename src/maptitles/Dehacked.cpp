// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Dehacked.h"

#include "maptitles/TextLines.h"
#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"

#include <array>
#include <charconv>

namespace kb {

namespace {

// The blocks of a patch; a line that opens one ends a [STRINGS] section.
constexpr std::array<std::string_view, 11> kBlocks = {
    "thing", "frame", "pointer", "sound", "ammo",  "weapon",
    "cheat", "misc",  "sprite",  "text",  "patch",
};

// Stops at the first space or tab, so a line that begins with a blank gives an empty word. Callers
// therefore trim first.
std::string_view FirstWord(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
        ++end;
    }
    return line.substr(0, end);
}

// Folds the case of word alone: lower must already be in lower case, as the entries of kBlocks
// are.
bool SameWord(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) {
        return false;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (AsciiLower(word[k]) != lower[k]) {
            return false;
        }
    }
    return true;
}

bool OpensBlock(std::string_view line) {
    const std::string_view word = FirstWord(line);
    for (const std::string_view block : kBlocks) {
        if (SameWord(word, block)) {
            return true;
        }
    }
    return false;
}

// The whole text must be the number: "17x", an empty text and a value too large for long all give
// nullopt. A leading minus is accepted, so refusing negative values is left to the callers and to
// MapOfNumber.
std::optional<long> Number(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "Text 17 20": the two counts.
bool TextCounts(std::string_view line, long& oldLength, long& newLength) {
    // For "Text 17 20" rest is "17 20", first is "17" and the second count is read from "20".
    // Anything after the second count makes Number fail, and with it the whole line.
    std::string_view rest = TrimBlank(line.substr(FirstWord(line).size()));
    const std::string_view first = FirstWord(rest);
    const std::optional<long> a = Number(first);
    const std::optional<long> b = Number(TrimBlank(rest.substr(first.size())));
    if (!a || !b || *a < 0 || *b < 0) {
        return false;
    }
    oldLength = *a;
    newLength = *b;
    return true;
}

// Takes count characters from the text, carriage returns not counted; gives
// how many bytes they took.
std::size_t TakeCharacters(std::string_view text, long count, std::string& out) {
    // Counts skip carriage returns but the returned offset includes them: three characters of
    // "a\r\nb" take four bytes.
    std::size_t at = 0;
    while (count > 0 && at < text.size()) {
        const char c = text[at++];
        if (c == '\r') {
            continue;
        }
        // Past this limit characters are still counted and passed over, just not stored. Stopping
        // early would give a wrong offset, and the caller would resume in the middle of the block.
        if (out.size() < kMaxTitleLength * 4) {
            out += c;
        }
        --count;
    }
    return at;
}

} // namespace

std::string MapOfKey(std::string_view Key, Mission GameMission) {
    // The longest key that can match, such as "HUSTR_E1M1", has ten characters, so this limit
    // loses no level name.
    if (Key.size() > 15) {
        return {};
    }
    // Short enough to stay inside the string: no allocation.
    const std::string key = AsciiUpper(Key);
    std::string_view number;
    if (key.starts_with("HUSTR_")) {
        const std::string_view rest = std::string_view(key).substr(6);
        // Episode keys are taken before the mission is looked at: "HUSTR_E2M3" gives "E2M3" for
        // each mission, while numbered HUSTR_ keys go on to the Doom2 check.
        if (rest.size() == 4 && rest[0] == 'E' && rest[2] == 'M' && rest[1] >= '0' &&
            rest[1] <= '9' && rest[3] >= '0' && rest[3] <= '9') {
            return std::string(rest);
        }
        if (GameMission != Mission::Doom2) {
            return {};
        }
        number = rest;
    } else if (key.starts_with("PHUSTR_") && GameMission == Mission::Plutonia) {
        number = std::string_view(key).substr(7);
    } else if (key.starts_with("THUSTR_") && GameMission == Mission::Tnt) {
        number = std::string_view(key).substr(7);
    } else {
        return {};
    }
    const std::optional<long> n = Number(number);
    // The length check refuses padded numbers that Number would accept: "07" still gives MAP07,
    // but "007" gives nothing.
    if (!n || number.size() > 2) {
        return {};
    }
    return MapOfNumber(*n).value_or(std::string());
}

// One pass over the lines, with strings telling whether the current line lies in a [STRINGS]
// section. Titles reach Titles.Set by two ways: a Text block whose old text is found in BuiltIn,
// or a key that MapOfKey accepts. A map named more than once takes the last usable title in
// reading order.
void ReadDehacked(std::string_view Text, Mission GameMission, const BuiltInNames& BuiltIn,
                  MapTitles& Titles) {
    TextLines lines(Text);
    bool strings = false;
    for (std::string_view line; lines.Next(line);) {
        // Most lines set a thing's or frame's numbers: outside [STRINGS]
        // only a section's header and a Text block are looked at further.
        if (!strings) {
            std::size_t first = 0;
            while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) {
                ++first;
            }
            if (first == line.size() ||
                (line[first] != '[' && line[first] != 'T' && line[first] != 't')) {
                continue;
            }
        }
        line = TrimBlank(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // Any other bracketed header switches the section off, so its "key = value" lines are
            // not taken for strings.
            strings = SameWord(FirstWord(line), "[strings]");
            continue;
        }
        if ((line[0] == 'T' || line[0] == 't') && SameWord(FirstWord(line), "text")) {
            strings = false;
            long oldLength = 0;
            long newLength = 0;
            // Without two usable counts the extent of the block is unknown, so only this line is
            // dropped and reading goes on with the next one.
            if (!TextCounts(line, oldLength, newLength)) {
                continue;
            }
            std::string before;
            std::string after;
            // The old text starts right after the header line and the new text follows it with no
            // separator, so both are cut from the raw remainder by count. Skipping them together
            // keeps lines inside the replaced text from being read as headers or keys.
            const std::size_t taken = TakeCharacters(lines.Rest(), oldLength, before);
            lines.Skip(taken + TakeCharacters(lines.Rest().substr(taken), newLength, after));
            // BuiltIn has lower-case keys, and the entire old text must equal one of them: a level
            // name inside a longer text is not matched.
            if (const auto found = BuiltIn.find(AsciiLower(before)); found != BuiltIn.end()) {
                Titles.Set(found->second, after);
            }
            continue;
        }
        if (!strings) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            // No string: a block's first line ends the section.
            strings = !OpensBlock(line);
            continue;
        }
        const std::string_view key = TrimBlank(line.substr(0, equals));
        // Most strings are other texts: only the level names' keys begin
        // with H, P or T and hold "USTR_".
        const char head = AsciiUpper(key.empty() ? ' ' : key[0]);
        const std::string map = (head == 'H' || head == 'P' || head == 'T') && key.size() > 6 &&
                                        key.find("USTR_") != std::string_view::npos
                                    ? MapOfKey(key, GameMission)
                                    : std::string();
        std::string_view rest = TrimBlank(line.substr(equals + 1));
        // For a key that names no map the value stays empty, but its continuation lines are still
        // consumed below. Otherwise they would be read as entries of their own.
        std::string value(map.empty() ? std::string_view() : rest);
        // A value may go on over lines that end in a backslash.
        while (!rest.empty() && rest.back() == '\\' && lines.Next(line)) {
            rest = TrimBlank(line);
            if (!map.empty()) {
                // With "Outer \" held and "Storage" on the next line, the backslash goes and the
                // value becomes "Outer Storage".
                value.pop_back();
                if (value.size() < kMaxTitleLength * 4) {
                    value += rest;
                }
            }
        }
        if (!map.empty()) {
            Titles.Set(map, value);
        }
    }
}

} // namespace kb
