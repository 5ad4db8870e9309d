// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the settings text, byte for byte, and reading back what was
// written.

#include "TreeDump.h"
#include "settings/clsConfiguration.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kb {
namespace {

using test::Dump;

// type = "x", skill = 2, iwads { 0 = a|C:\b.wad }
clsConfiguration SmallTree() {
    clsConfiguration config;
    const NodePtr root = config.Root();
    root->Add("type", std::string("x"));
    root->Add("skill", std::int16_t{2});
    const NodePtr iwads = SettingsNode::Create();
    iwads->Add("0", std::string("a|C:\\b.wad"));
    root->Add("iwads", iwads);
    return config;
}

TEST(Write, TheSmallTreeByteForByte) {
    EXPECT_EQ(SmallTree().OutputConfiguration(), "type = \"x\";\r\n"
                                                 "skill = 2;\r\n"
                                                 "\r\n"
                                                 "iwads\r\n"
                                                 "{\r\n"
                                                 "\t0 = \"a|C:\\\\b.wad\";\r\n"
                                                 "}\r\n"
                                                 "\r\n");
    EXPECT_EQ(SmallTree().OutputConfiguration("\n", false), "type=\"x\";\n"
                                                            "skill=2;\n"
                                                            "iwads\n"
                                                            "{\n"
                                                            "0=\"a|C:\\\\b.wad\";\n"
                                                            "}\n");
}

TEST(Write, DeeperBlocksCarryTheirIndentOnEveryLine) {
    clsConfiguration config;
    const NodePtr outer = SettingsNode::Create();
    const NodePtr inner = SettingsNode::Create();
    outer->Add("k", EmptyValue{});
    outer->Add("inner", inner);
    outer->Add("empty", SettingsNode::Create());
    inner->Add("x", std::int32_t{-7});
    config.Root()->Add("outer", outer);
    EXPECT_EQ(config.OutputConfiguration("\n"), "\n"
                                                "outer\n"
                                                "{\n"
                                                "\tk = \"\";\n"
                                                "\t\n"
                                                "\tinner\n"
                                                "\t{\n"
                                                "\t\tx = -7;\n"
                                                "\t}\n"
                                                "\t\n"
                                                "\t\n"
                                                "\tempty\n"
                                                "\t{\n"
                                                "\t}\n"
                                                "\t\n"
                                                "}\n"
                                                "\n");
}

TEST(Write, ValueForms) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        SettingValue value;
        const char* written;
    } cases[] = {
        {std::int16_t{-32768}, "-32768"},
        {std::int32_t{2147483647}, "2147483647"},
        {2.0, "2"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1e-5, "1E-05"},
        {1.5f, "1.5"},
        {1.0f / 3, "0.3333333"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {true, "-1"},
        {false, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {inf, "1.79769313486232E+308"},
        {-std::numeric_limits<float>::infinity(), "-3.402823E+38"},
        {std::string("plain"), "\"plain\""},
        {std::string(), "\"\""},
        {EmptyValue{}, "\"\""},
        {NodePtr(), "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        clsConfiguration config;
        config.Root()->Add("v", c.value);
        EXPECT_EQ(config.OutputConfiguration("\n", false), std::string("v=") + c.written + ";\n");
    }
}

TEST(Write, EscapeText) {
    EXPECT_EQ(EscapeText("plain"), "plain");
    EXPECT_EQ(EscapeText("a\\b\nc\rd\te\"f"), "a\\\\b\\nc\\rd\\te\\\"f");
    // The backslashes that the other escapes add are not doubled.
    EXPECT_EQ(EscapeText("\\n\n"), "\\\\n\\n");
    // Texts are checked a word at a time: a special byte at every place of
    // a word, around control bytes and bytes above 127 that stay as they are.
    const std::string specials = "\\\n\r\t\"";
    const std::string letters = "\\nrt\"";
    for (std::size_t place = 0; place < 17; ++place) {
        for (std::size_t k = 0; k < specials.size(); ++k) {
            std::string text = "abc\x01\x0b\x0e\x7f\xe9\xff defghijk";
            std::string expected = text;
            text.insert(place, 1, specials[k]);
            expected.insert(place, std::string{'\\', letters[k]});
            EXPECT_EQ(EscapeText(text), expected) << place << " " << k;
        }
    }
}

TEST(Write, WhatIsWrittenReadsBack) {
    const std::string awkward = "back\\slash \"quoted\"\nline\r\ttab";
    clsConfiguration config;
    const NodePtr root = config.Root();
    root->Add("text", awkward);
    root->Add("int16", std::int16_t{-5});
    root->Add("int32", std::int32_t{70000});
    root->Add("single", 0.1f);
    root->Add("double", 0.1);
    root->Add("flag", true);
    root->Add("nothing", EmptyValue{});
    const NodePtr list = SettingsNode::Create();
    list->Add("0", std::string("a|/x/y.wad"));
    list->Add("1", SettingsNode::Create());
    root->Add("list", list);
    root->Add("after", std::string("end"));
    const std::string expected =
        "text:\"" + awkward +
        "\" int16:-5d int32:70000d single:0.100000001f double:0.100000001f"
        " flag:-1d nothing:\"\" list:{0:\"a|/x/y.wad\" 1:{}} after:\"end\"";

    for (const bool whitespace : {true, false}) {
        SCOPED_TRACE(whitespace);
        const std::string text = config.OutputConfiguration("\r\n", whitespace);
        clsConfiguration back;
        ASSERT_EQ(back.InputConfiguration(text), std::nullopt);
        EXPECT_EQ(Dump(*back.Root()), expected);
        // And what was read writes out the same again.
        EXPECT_EQ(back.OutputConfiguration("\r\n", whitespace), text);
    }
}

} // namespace
} // namespace kb
