#include "settings/SettingsWriter.h"

#include "settings/NumberText.h"
#include "settings/WordScan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kb {

namespace {

// For each byte that needs a backslash, the letter that follows it.
constexpr std::array<char, 256> kEscapeLetter = [] {
    std::array<char, 256> letter{};
    letter['\\'] = '\\';
    letter['"'] = '"';
    letter['\n'] = 'n';
    letter['\r'] = 'r';
    letter['\t'] = 't';
    return letter;
}();

char* PutEscapedByte(char* p, char c) {
    const char letter = kEscapeLetter[static_cast<unsigned char>(c)];
    if (letter != 0) {
        *p++ = '\\';
        *p++ = letter;
    } else {
        *p++ = c;
    }
    return p;
}

// Writes the escaped form of Text at p, which has room for twice its size.
char* PutEscaped(char* p, std::string_view text) {
    const char* in = text.data();
    const char* const end = in + text.size();
    // Texts are mostly plain: a word without special bytes is copied whole.
    while (end - in >= 8) {
        const std::uint64_t word = wordscan::Load(in);
        if (!wordscan::MayBeSpecialInText(word)) {
            std::memcpy(p, &word, 8);
            p += 8;
            in += 8;
            continue;
        }
        for (const char* stop = in + 8; in < stop; ++in) {
            p = PutEscapedByte(p, *in);
        }
    }
    for (; in < end; ++in) {
        p = PutEscapedByte(p, *in);
    }
    return p;
}

char* Put(char* p, std::string_view text) {
    if (!text.empty()) { // an empty view may hold no pointer at all
        std::memcpy(p, text.data(), text.size());
    }
    return p + text.size();
}

// Room the number form of any value takes at most ("-1.79769313486232E+308").
constexpr std::size_t kNumberRoom = 32;

// Writes the number form of a value at p, or returns null when the value is
// written as a text.
char* PutNumber(char* p, const SettingValue& value) {
    return std::visit(
        [p](const auto& v) -> char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return Put(p, v ? "-1" : "0"); // true is all bits set, as in the files' first home
            } else if constexpr (std::is_same_v<T, float>) {
                return Put(p, FormatSingle(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return Put(p, FormatDouble(v));
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t>) {
                return std::to_chars(p, p + kNumberRoom, v).ptr;
            } else {
                return nullptr;
            }
        },
        value);
}

// The text grows in one buffer by doubling. Each line first makes room for
// its longest form and is then written with plain stores, rather than with
// a string append for every piece.
class Writer {
public:
    Writer(std::string_view newLine, bool whitespace, std::string& out)
        : newLine_(newLine), whitespace_(whitespace), out_(out), length_(out.size()) {}

    void Write(const SettingsNode& root) {
        struct Open {
            const SettingsNode* node;
            std::size_t next;
        };
        std::vector<Open> open{{&root, 0}};
        while (!open.empty()) {
            const std::size_t level = open.size() - 1;
            Open& top = open.back();
            const auto& entries = top.node->Entries();
            if (top.next == entries.size()) {
                open.pop_back();
                if (!open.empty()) {
                    Line(level - 1, "}");
                    BlankLine(level - 1);
                }
                continue;
            }
            const auto& [key, value] = entries[top.next++];
            if (const NodePtr* child = std::get_if<NodePtr>(&value); child && *child) {
                BlankLine(level);
                Line(level, key);
                Line(level, "{");
                open.push_back({child->get(), 0});
                continue;
            }
            Entry(level, key, value);
        }
        out_.resize(length_);
    }

private:
    char* Room(std::size_t size) {
        if (out_.size() - length_ < size) {
            out_.resize(std::max(out_.size() * 2, length_ + size));
        }
        return out_.data() + length_;
    }

    void Done(const char* end) { length_ = static_cast<std::size_t>(end - out_.data()); }

    char* Indent(char* p, std::size_t level) const {
        if (!whitespace_) {
            return p;
        }
        std::memset(p, '\t', level);
        return p + level;
    }

    void Line(std::size_t level, std::string_view text) {
        char* p = Room(level + text.size() + newLine_.size());
        p = Indent(p, level);
        p = Put(p, text);
        Done(Put(p, newLine_));
    }

    void BlankLine(std::size_t level) {
        if (whitespace_) {
            Line(level, {});
        }
    }

    void Entry(std::size_t level, const std::string& key, const SettingValue& value) {
        const std::string* text = std::get_if<std::string>(&value);
        char* p = Room(level + key.size() + 3 + (text ? 2 * text->size() + 2 : kNumberRoom) + 1 +
                       newLine_.size());
        p = Indent(p, level);
        p = Put(p, key);
        p = Put(p, whitespace_ ? " = " : "=");
        if (char* end = text ? nullptr : PutNumber(p, value)) {
            p = end;
        } else {
            // Texts, empty values and anything else.
            *p++ = '"';
            if (text) {
                p = PutEscaped(p, *text);
            }
            *p++ = '"';
        }
        *p++ = ';';
        Done(Put(p, newLine_));
    }

    std::string_view newLine_;
    bool whitespace_;
    std::string& out_;
    std::size_t length_;
};

} // namespace

void AppendEscaped(std::string& Out, std::string_view Text) {
    const std::size_t start = Out.size();
    Out.resize(start + 2 * Text.size());
    Out.resize(static_cast<std::size_t>(PutEscaped(Out.data() + start, Text) - Out.data()));
}

void WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   std::string& Out) {
    Writer(NewLine, Whitespace, Out).Write(Root);
}

} // namespace kb
