// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/Language.h"

#include "maptitles/TextScanner.h"
#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"

namespace kb {

namespace {

// Gathers LANGUAGE entries into one table that Find searches. Read goes through the tokens: a
// section header decides, through IsEnglish, whether the entries after it are stored. Several
// lumps can be read in turn into the same table.
bool IsEnglish(std::string_view id) {
    const std::string lower = AsciiLower(id);
    return lower == "enu" || lower == "en" || lower == "eng" || lower == "default" || lower == "*";
}

} // namespace

void LanguageTexts::Read(std::string_view Text) {
    TextScanner scanner(Text);
    bool english = false;
    for (TextToken token = scanner.Next(); token.Type != TextToken::Kind::End;
         token = scanner.Next()) {
        if (TextScanner::IsSymbol(token, '[')) {
            english = false;
            for (token = scanner.Next();
                 token.Type == TextToken::Kind::Word || token.Type == TextToken::Kind::String;
                 token = scanner.Next()) {
                // One accepted id is enough: "[fra default]" switches the section on.
                english = english ||
                          IsEnglish(token.Type == TextToken::Kind::Word ? token.Text : token.Value);
            }
            continue; // the ']', or whatever broke the header off
        }
        if (!english || token.Type != TextToken::Kind::Word ||
            !TextScanner::IsSymbol(scanner.Peek(), '=')) {
            continue;
        }
        const std::string key = AsciiUpper(token.Text);
        scanner.Next();
        std::string text;
        // Adjacent strings are joined with nothing between them. Once the text is long enough,
        // further strings are still consumed but not added.
        while (scanner.Peek().Type == TextToken::Kind::String) {
            const TextToken part = scanner.Next();
            if (text.size() < kMaxTitleLength * 4) {
                text += part.Value;
            }
        }
        // A full table refuses new keys but still lets a known key take its later text.
        if (texts_.size() < kMaxLanguageEntries || texts_.contains(key)) {
            texts_[key] = std::move(text);
        }
    }
}

// The pointer leads into the table, so a later Read that gives the key again changes the text
// behind it.
const std::string* LanguageTexts::Find(std::string_view Key) const {
    const auto found = texts_.find(AsciiUpper(Key));
    return found == texts_.end() ? nullptr : &found->second;
}

} // namespace kb
