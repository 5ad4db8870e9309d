// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tokens of the brace-and-quote text lumps (UMAPINFO, MAPINFO, LANGUAGE):
// words, quoted strings and single-character symbols, with // and /* */
// comments (and ; comments where a format has them) skipped. Reads the text
// once, front to back; a string left open ends with the text.

#include <string>
#include <string_view>

namespace kb {

struct TextToken {
    enum class Kind { End, Word, String, Symbol };
    Kind Type = Kind::End;
    std::string_view Text; // a word or symbol as written
    std::string Value;     // a string with its escapes resolved
};

class TextScanner {
public:
    explicit TextScanner(std::string_view Text, bool SemicolonComments = false);

    TextToken Next();
    // The next token without taking it.
    const TextToken& Peek();

    bool IsWord(const TextToken& Token, std::string_view Word) const; // any ASCII case
    static bool IsSymbol(const TextToken& Token, char Symbol);

private:
    TextToken Scan();
    void SkipSpaceAndComments();

    std::string_view text_;
    std::size_t at_ = 0;
    bool semicolonComments_;
    bool peeked_ = false;
    TextToken next_;
};

} // namespace kb
