// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingValue.h"

#include "settings/detail/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace kb {

// Visits the alternative held, picking the branch at compile time. The bool test must precede the
// integral one, because bool counts as an integral type and would otherwise come out as "1" or
// "0".
std::string ValueText(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, SettingText>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, float>) {
                // Kept apart from double: 0.1f widened and written with 15 digits would read
                // 0.100000001490116 instead of 0.1.
                return FormatSingle(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return FormatDouble(v);
            } else if constexpr (std::is_integral_v<T>) {
                return std::to_string(v);
            } else {
                return {}; // empty, or a node
            }
        },
        value);
}

std::optional<double> ValueNumber(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, SettingText>) {
                // Only a text that is wholly a decimal number counts.
                double parsed = 0;
                const char* first = v.data();
                const char* last = v.data() + v.size();
                // Skips no leading space and takes no plus sign, so " 3" and "+3" have no number;
                // "3x" fails because end stops short of last.
                auto [end, ec] = std::from_chars(first, last, parsed);
                // from_chars also takes "inf" and "nan", which are no numbers here.
                if (v.empty() || ec != std::errc() || end != last || !std::isfinite(parsed)) {
                    return std::nullopt;
                }
                return parsed;
            } else if constexpr (std::is_same_v<T, bool>) {
                // True counts as -1, so ValueInt16 of a true value gives -1.
                return v ? -1.0 : 0.0;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return static_cast<double>(v);
            } else {
                return std::nullopt; // empty, or a node
            }
        },
        value);
}

namespace {

template <typename Int>
std::optional<Int> RoundedTo(const SettingValue& value) {
    const std::optional<double> number = ValueNumber(value);
    // A stored float or double may be infinite or NaN; NaN would pass both range comparisons below
    // and reach the cast.
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    const double rounded = std::nearbyint(*number); // half to even, the default rounding mode
    // Tested after rounding: for 16 bits 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and is refused. Both limits are exact as doubles for 16 and 32 bits, but a 64-bit
    // maximum would not be.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<std::int16_t> ValueInt16(const SettingValue& value) {
    return RoundedTo<std::int16_t>(value);
}

std::optional<std::int32_t> ValueInt32(const SettingValue& value) {
    return RoundedTo<std::int32_t>(value);
}

NodePtr ValueNode(const SettingValue& value) {
    if (const NodePtr* node = std::get_if<NodePtr>(&value)) {
        // The copy makes the caller one more holder of the node.
        return *node;
    }
    return nullptr;
}

} // namespace kb
