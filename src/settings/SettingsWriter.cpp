// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsWriter.h"

#include "settings/detail/NumberText.h"
#include "settings/detail/WordScan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <variant>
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

// Writes the number form of a value at p, or returns null when the value is
// written as a text.
char* PutNumber(char* p, const SettingValue& value) {
    switch (value.index()) {
    case 2:
        return std::to_chars(p, p + kNumberRoom, std::get<std::int16_t>(value)).ptr;
    case 3:
        return std::to_chars(p, p + kNumberRoom, std::get<std::int32_t>(value)).ptr;
    case 4:
        return PutSingle(p, std::get<float>(value));
    case 5:
        return PutDouble(p, std::get<double>(value));
    case 6:
        // True is all bits set, as in the files' first home.
        return Put(p, std::get<bool>(value) ? "-1" : "0");
    default:
        return nullptr;
    }
}
static_assert(std::is_same_v<std::variant_alternative_t<2, SettingValue>, std::int16_t> &&
              std::is_same_v<std::variant_alternative_t<3, SettingValue>, std::int32_t> &&
              std::is_same_v<std::variant_alternative_t<4, SettingValue>, float> &&
              std::is_same_v<std::variant_alternative_t<5, SettingValue>, double> &&
              std::is_same_v<std::variant_alternative_t<6, SettingValue>, bool>);

// The text is gathered in a buffer of a fixed size and handed to the sink
// whenever it fills up. Each line first makes room for its longest form and
// is then written with plain stores, rather than with an append for every
// piece; a long text goes in slices, so the buffer never grows with it.
class Writer {
public:
    Writer(std::string_view newLine, bool whitespace, TextSink& out)
        : newLine_(newLine), whitespace_(whitespace), out_(out) {
        buffer_.resize(kBufferSize);
    }

    bool Write(const SettingsNode& root) {
        struct Open {
            const SettingsNode* node;
            std::size_t next;
        };
        std::vector<Open> open{{&root, 0}};
        while (!open.empty() && ok_) {
            const std::size_t level = open.size() - 1;
            Open& top = open.back();
            const auto entries = top.node->Entries();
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
        Flush();
        return ok_;
    }

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // Texts longer than this go to the buffer in slices of this size.
    static constexpr std::size_t kSlice = kBufferSize / 4;

    // Room for Size bytes at the end of the buffer. Besides a text, which
    // comes in slices, a line holds an indent, a key and a new line of any
    // length: the buffer grows to the longest of those.
    char* Room(std::size_t size) {
        if (buffer_.size() - length_ < size) {
            Flush();
            if (buffer_.size() < size) {
                buffer_.resize(size);
            }
        }
        return buffer_.data() + length_;
    }

    void Done(const char* end) { length_ = static_cast<std::size_t>(end - buffer_.data()); }

    void Flush() {
        if (length_ > 0 && ok_) {
            ok_ = out_.Put(std::string_view(buffer_.data(), length_));
        }
        length_ = 0;
    }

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

    void Entry(std::size_t level, std::string_view key, const SettingValue& value) {
        const SettingText* text = std::get_if<SettingText>(&value);
        std::string_view bytes = text ? text->view() : std::string_view();
        // The start of the line, up to the opening quote or the number.
        char* p = Room(level + key.size() + 4 + kNumberRoom + 2 * std::min(bytes.size(), kSlice) +
                       2 + newLine_.size());
        p = Indent(p, level);
        p = Put(p, key);
        p = Put(p, whitespace_ ? " = " : "=");
        if (char* end = text ? nullptr : PutNumber(p, value)) {
            p = end;
        } else {
            // Texts, empty values and anything else.
            *p++ = '"';
            while (bytes.size() > kSlice) {
                Done(PutEscaped(p, bytes.substr(0, kSlice)));
                bytes.remove_prefix(kSlice);
                p = Room(2 * kSlice + 2 + newLine_.size());
            }
            p = PutEscaped(p, bytes);
            *p++ = '"';
        }
        *p++ = ';';
        Done(Put(p, newLine_));
    }

    std::string_view newLine_;
    bool whitespace_;
    TextSink& out_;
    std::string buffer_;
    std::size_t length_ = 0;
    bool ok_ = true;
};

// Appends to a string.
class StringSink final : public TextSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    bool Put(std::string_view bytes) override {
        out_.append(bytes);
        return true;
    }

private:
    std::string& out_;
};

} // namespace

void AppendEscaped(std::string& Out, std::string_view Text) {
    const std::size_t start = Out.size();
    Out.resize(start + 2 * Text.size());
    Out.resize(static_cast<std::size_t>(PutEscaped(Out.data() + start, Text) - Out.data()));
}

bool WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   TextSink& Out) {
    return Writer(NewLine, Whitespace, Out).Write(Root);
}

void WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   std::string& Out) {
    StringSink sink(Out);
    WriteSettings(Root, NewLine, Whitespace, sink);
}

} // namespace kb
