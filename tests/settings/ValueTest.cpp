// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions the rest of the program applies to stored values.

#include "settings/SettingsNode.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kb {
namespace {

TEST(Value, AsNumbers) {
    const struct {
        SettingValue value;
        std::optional<double> number;
        std::optional<std::int16_t> int16;
    } cases[] = {
        {2.0, 2, 2},
        {2.5, 2.5, 2}, // a half goes to the even neighbour
        {3.5f, 3.5, 4},
        {-32768.4, -32768.4, -32768},
        {32767.6, 32767.6, std::nullopt}, // out of range
        {std::int32_t{40000}, 40000, std::nullopt},
        {true, -1, -1},
        {std::string("3"), 3, 3}, // a hand-edited text that is a number
        {std::string("-1.5e1"), -15, -15},
        {std::string(" 3"), std::nullopt, std::nullopt},
        {std::string("3x"), std::nullopt, std::nullopt},
        {std::string("inf"), std::nullopt, std::nullopt},
        {std::string("nan"), std::nullopt, std::nullopt},
        {std::string(), std::nullopt, std::nullopt},
        {EmptyValue{}, std::nullopt, std::nullopt},
        {SettingsNode::Create(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ValueText(c.value));
        EXPECT_EQ(ValueNumber(c.value), c.number);
        EXPECT_EQ(ValueInt16(c.value), c.int16);
    }
    EXPECT_EQ(ValueInt32(SettingValue(40000.0)), 40000);
    EXPECT_EQ(ValueInt32(SettingValue(3e9)), std::nullopt);
}

TEST(Value, AsText) {
    EXPECT_EQ(ValueText(std::string("a b")), "a b");
    EXPECT_EQ(ValueText(1.5f), "1.5");
    EXPECT_EQ(ValueText(0.1), "0.1");
    EXPECT_EQ(ValueText(std::int16_t{-7}), "-7");
    EXPECT_EQ(ValueText(EmptyValue{}), "");
    EXPECT_EQ(ValueText(SettingsNode::Create()), "");
}

} // namespace
} // namespace kb
