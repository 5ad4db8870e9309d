#pragma once

// The values a settings node holds, and the conversions the rest of the
// program applies to them ("as text", "as a 16-bit number", ...).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kb {

class SettingsNode;

// Nodes are held by reference: the same node can be reached from several
// places, and a change through one shows through all of them.
using NodePtr = std::shared_ptr<SettingsNode>;

// "No value yet": what reading an absent key through Item() adds.
struct EmptyValue {
    bool operator==(const EmptyValue&) const = default;
};

// Numbers keep the width they were stored with: the program stores list
// positions as 16-bit integers, and the reader produces single precision for
// numbers written with a "." and double precision otherwise.
using SettingValue =
    std::variant<EmptyValue, std::string, std::int16_t, std::int32_t, float, double, bool, NodePtr>;

// The text form of a value: texts as they are, numbers as the writer writes
// them, empty as "". A node has no text form and gives "".
std::string ValueText(const SettingValue& value);

// The number a value holds. Texts that read fully as a decimal number count
// (a hand-edited "3" works like 3); anything else has no number.
std::optional<double> ValueNumber(const SettingValue& value);

// The number rounded to the nearest whole number (a half goes to the even
// neighbour), when it fits the type. Out of range, or no number: nullopt.
std::optional<std::int16_t> ValueInt16(const SettingValue& value);
std::optional<std::int32_t> ValueInt32(const SettingValue& value);

// The node a value holds, or null.
NodePtr ValueNode(const SettingValue& value);

} // namespace kb
