#include "settings/SettingsWriter.h"

#include "settings/NumberText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace kb {

namespace {

bool NeedsEscape(char c) {
    return c == '\\' || c == '\n' || c == '\r' || c == '\t' || c == '"';
}

template <typename Int>
void AppendInteger(std::string& out, Int value) {
    std::array<char, 16> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), end);
}

// Appends the number form of a value, or returns false when the value is
// written as a text.
bool AppendNumber(std::string& out, const SettingValue& value) {
    return std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out += v ? "-1" : "0"; // true is all bits set, as in the files' first home
                return true;
            } else if constexpr (std::is_same_v<T, float>) {
                out += FormatSingle(v);
                return true;
            } else if constexpr (std::is_same_v<T, double>) {
                out += FormatDouble(v);
                return true;
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t>) {
                AppendInteger(out, v);
                return true;
            } else {
                return false;
            }
        },
        value);
}

class Writer {
public:
    Writer(std::string_view newLine, bool whitespace, std::string& out)
        : newLine_(newLine), whitespace_(whitespace), out_(out) {}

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
            Indent(level);
            out_ += key;
            if (whitespace_) {
                out_ += " = ";
            } else {
                out_ += '=';
            }
            if (!AppendNumber(out_, value)) {
                // Texts, empty values and anything else.
                out_ += '"';
                if (const std::string* text = std::get_if<std::string>(&value)) {
                    AppendEscaped(out_, *text);
                }
                out_ += '"';
            }
            out_ += ';';
            out_ += newLine_;
        }
    }

private:
    void Indent(std::size_t level) {
        if (whitespace_) {
            out_.append(level, '\t');
        }
    }

    void Line(std::size_t level, std::string_view text) {
        Indent(level);
        out_ += text;
        out_ += newLine_;
    }

    void BlankLine(std::size_t level) {
        if (whitespace_) {
            Line(level, {});
        }
    }

    std::string_view newLine_;
    bool whitespace_;
    std::string& out_;
};

} // namespace

void AppendEscaped(std::string& Out, std::string_view Text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (!NeedsEscape(c)) {
            continue;
        }
        Out.append(Text.data() + start, i - start);
        Out += '\\';
        Out += c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : c;
        start = i + 1;
    }
    Out.append(Text.data() + start, Text.size() - start);
}

void WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   std::string& Out) {
    Writer(NewLine, Whitespace, Out).Write(Root);
}

} // namespace kb
