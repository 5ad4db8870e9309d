// SPDX-License-Identifier: GPL-3.0-or-later
// Texts a settings file should never hold, and bytes that are not what the
// program writes itself: none may crash the store or make it allocate
// without bound, nesting deeper than real settings ever are is refused like
// any damaged text, and every byte the store does accept comes back as it
// was, through a write and a read.

#include "TreeDump.h"
#include "settings/SettingsParser.h"
#include "settings/clsConfiguration.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kb {
namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A long text with a quote or a backslash now and then, so that escapes
// fall at every place in the writer's pieces.
std::string LongText(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += static_cast<char>('a' + i % 26);
        if (i % 997 == 0) {
            text += i % 2 ? "\\" : "\"";
        }
    }
    return text;
}

// The text as written between quotes in a file.
std::string Quoted(std::string_view text) {
    return "\"" + EscapeText(text) + "\"";
}

const std::string kLevels = std::to_string(kMostSettingsLevels);

constexpr char kControlText[] = "a = \"x\0y\x01\x7f\x1b\";";
constexpr char kControlValue[] = "x\0y\x01\x7f\x1b";

// Blocks one after another, each nested as deep as may be.
std::string ManyDeepBlocks(int blocks) {
    std::string text;
    for (int i = 0; i < blocks; ++i) {
        text += "b" + std::to_string(i) + "{" + Repeat("x{", kMostSettingsLevels - 1) +
                Repeat("}", kMostSettingsLevels);
    }
    return text + "a = \"end\";";
}

struct HostileCase {
    std::string what;
    std::string text;
    // Refused with this error; or read, with Expected found under Path.
    std::optional<SettingsError::Kind> error;
    std::vector<std::string> path = {};
    std::string expected = {};
};

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = [] {
        const std::size_t most = kMostSettingsLevels;
        const auto tooDeep = SettingsError::Kind::TooDeep;
        std::vector<std::string> deepest(most, "x");
        deepest.push_back("a");
        return std::vector<HostileCase>{
            {kLevels + " levels read", Repeat("x{", most) + "a = \"in\";" + Repeat("}", most),
             std::nullopt, deepest, "in"},
            {"one more level is refused", Repeat("x{", most + 1) + Repeat("}", most + 1), tooDeep},
            {"also unclosed, after a valid file (200,000 levels, 400 KB)",
             "type = \"Kestrelbay Configuration file\";\r\n" + Repeat("x{", 200'000), tooDeep},
            {"braces without keys count too", Repeat("{", most + 1), tooDeep},
            {"the depth is the nesting, not the number of blocks",
             ManyDeepBlocks(50),
             std::nullopt,
             {"a"},
             "end"},
            {"braces inside a text do not nest",
             "a = \"" + Repeat("{", 10'000) + "\";",
             std::nullopt,
             {"a"},
             Repeat("{", 10'000)},
            {"nor inside a comment",
             "/* " + Repeat("{", 10'000) + " */ a = \"x\";",
             std::nullopt,
             {"a"},
             "x"},
            {"Latin-1 in a text",
             "parameters = \"-name Caf\xe9\";\r\n",
             std::nullopt,
             {"parameters"},
             "-name Caf\xe9"},
            {"bytes that are no UTF-8 at all, in keys and texts",
             "file\xff\xfe = \"\x80\xbf\xc0\xaf\xed\xa0\x80\xf8\";",
             std::nullopt,
             {"file\xff\xfe"},
             "\x80\xbf\xc0\xaf\xed\xa0\x80\xf8"},
            {"a zero byte and other control bytes in a text",
             std::string(kControlText, sizeof kControlText - 1),
             std::nullopt,
             {"a"},
             std::string(kControlValue, sizeof kControlValue - 1)},
            {"parameters far beyond a line edit's 32,767 characters",
             "parameters = " + Quoted(LongText(100'000)) + ";",
             std::nullopt,
             {"parameters"},
             LongText(100'000)},
            {"a text of 3 MB",
             "big = " + Quoted(LongText(3'000'000)) + ";",
             std::nullopt,
             {"big"},
             LongText(3'000'000)},
            {"a key of 100,000 bytes",
             Repeat("k", 100'000) + " = \"v\";",
             std::nullopt,
             {Repeat("k", 100'000)},
             "v"},
        };
    }();
    return cases;
}

// The value under Path, or null.
const SettingValue* Lookup(const clsConfiguration& config, const std::vector<std::string>& path) {
    NodePtr node = config.Root();
    const SettingValue* value = nullptr;
    for (const std::string& key : path) {
        if (!node || (value = node->Find(key)) == nullptr) {
            return nullptr;
        }
        node = ValueNode(*value);
    }
    return value;
}

TEST(Hostile, TextsAreRefusedOrComeBackUnchanged) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        clsConfiguration config;
        config.Root()->Add("keep", 1.0);
        const NodePtr before = config.Root();
        const SettingsResult result = config.InputConfiguration(c.text);
        if (c.error) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->kind, *c.error);
            // Refused whole, like a duplicate key: the tree stays as it was.
            EXPECT_EQ(config.Root(), before);
            EXPECT_EQ(test::Dump(*config.Root()), "keep:1d");
            continue;
        }
        ASSERT_EQ(result, std::nullopt);
        const SettingValue* value = Lookup(config, c.path);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(*value == SettingValue(c.expected)); // not printed: some are megabytes

        // Written as the program saves, read back: the same tree, and the
        // same text again.
        const std::string written = config.OutputConfiguration();
        clsConfiguration back;
        ASSERT_EQ(back.InputConfiguration(written), std::nullopt);
        EXPECT_TRUE(test::Dump(*back.Root()) == test::Dump(*config.Root()));
        EXPECT_TRUE(back.OutputConfiguration() == written);
        EXPECT_TRUE(test::Dump(*back.Root(false)) == test::Dump(*config.Root()));
    }
}

TEST(Hostile, ADeepTreeFromCodeIsWrittenButDoesNotReadBack) {
    // Nothing limits what the program builds itself, only what it reads.
    clsConfiguration config;
    NodePtr node = config.Root();
    for (std::size_t i = 0; i <= kMostSettingsLevels; ++i) {
        NodePtr next = SettingsNode::Create();
        node->Add("x", next);
        node = next;
    }
    const std::string written = config.OutputConfiguration();
    clsConfiguration back;
    const SettingsResult result = back.InputConfiguration(written);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, SettingsError::Kind::TooDeep);
    EXPECT_EQ(result->detail, "x");
}

} // namespace
} // namespace kb
