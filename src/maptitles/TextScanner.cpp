// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TextScanner.h"

#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"

#include <utility>

namespace kb {

namespace {

// A NUL byte separates words as white space does.
bool IsSpace(char c) {
    return IsAsciiSpace(c) || c == '\0';
}

// These end a word without white space around them: map=MAP01 gives the word map, the symbol = and
// the word MAP01.
bool IsSymbolChar(char c) {
    return c == '{' || c == '}' || c == '=' || c == ',' || c == ';' || c == '[' || c == ']';
}

} // namespace

// Only a view of the text is kept, and the Text of each token points into it too, so the caller's
// buffer must outlive both; Value is a copy.
TextScanner::TextScanner(std::string_view Text, bool SemicolonComments)
    : text_(Text), semicolonComments_(SemicolonComments) {}

// Leaves at_ on the first character of a token or at the end of the text; it loops because spaces
// and comments may follow one another in any order.
void TextScanner::SkipSpaceAndComments() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (IsSpace(c)) {
            ++at_;
        } else if ((c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') ||
                   (c == ';' && semicolonComments_)) {
            const std::size_t end = text_.find('\n', at_);
            at_ = end == std::string_view::npos ? text_.size() : end + 1;
        } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
            const std::size_t end = text_.find("*/", at_ + 2);
            at_ = end == std::string_view::npos ? text_.size() : end + 2;
        } else {
            return;
        }
    }
}

TextToken TextScanner::Scan() {
    SkipSpaceAndComments();
    TextToken token;
    if (at_ >= text_.size()) {
        return token;
    }
    const char c = text_[at_];
    if (c == '"') {
        token.Type = TextToken::Kind::String;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            char d = text_[at_++];
            // The character after a backslash is taken here, so an escaped quote does not end the
            // string. Other than n and t it stands for itself; a backslash that ends the text is
            // kept.
            if (d == '\\' && at_ < text_.size()) {
                d = text_[at_++];
                if (d == 'n') {
                    d = '\n';
                } else if (d == 't') {
                    d = '\t';
                }
            }
            // What a title can use; the rest of a long string is passed over.
            if (token.Value.size() < kMaxTitleLength * 4) {
                token.Value += d;
            }
        }
        ++at_; // the closing quote, or past the end
        return token;
    }
    const std::size_t start = at_;
    if (IsSymbolChar(c)) {
        token.Type = TextToken::Kind::Symbol;
        ++at_;
    } else {
        token.Type = TextToken::Kind::Word;
        // Takes at least one character, since spaces, comment openers, quotes and symbols were
        // dealt with above; an empty word would leave at_ in place forever. A single slash stays
        // in the word, as in a/b.
        while (at_ < text_.size() && !IsSpace(text_[at_]) && !IsSymbolChar(text_[at_]) &&
               text_[at_] != '"' &&
               !(text_[at_] == '/' && at_ + 1 < text_.size() &&
                 (text_[at_ + 1] == '/' || text_[at_ + 1] == '*'))) {
            ++at_;
        }
    }
    token.Text = text_.substr(start, at_ - start);
    return token;
}

TextToken TextScanner::Next() {
    if (peeked_) {
        peeked_ = false;
        // The token is moved out, so a reference got from Peek no longer holds it after this call.
        return std::move(next_);
    }
    return Scan();
}

const TextToken& TextScanner::Peek() {
    if (!peeked_) {
        next_ = Scan();
        peeked_ = true;
    }
    return next_;
}

// A quoted string does not match, even when it spells the same word.
bool TextScanner::IsWord(const TextToken& Token, std::string_view Word) const {
    if (Token.Type != TextToken::Kind::Word || Token.Text.size() != Word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < Word.size(); ++k) {
        if (AsciiLower(Token.Text[k]) != AsciiLower(Word[k])) {
            return false;
        }
    }
    return true;
}

bool TextScanner::IsSymbol(const TextToken& Token, char Symbol) {
    return Token.Type == TextToken::Kind::Symbol && Token.Text.size() == 1 &&
           Token.Text[0] == Symbol;
}

} // namespace kb
