// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeDump.h"

#include <cstdio>
#include <type_traits>
#include <vector>

namespace kb::test {

namespace {

std::string Number(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Scalar(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, SettingText>) {
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, float>) {
                return Number("%.9g", v) + "f";
            } else if constexpr (std::is_same_v<T, double>) {
                return Number("%.17g", v) + "d";
            } else if constexpr (std::is_integral_v<T>) {
                return std::to_string(v) + "i";
            } else if constexpr (std::is_same_v<T, EmptyValue>) {
                return "empty";
            } else {
                return "null";
            }
        },
        value);
}

} // namespace

std::string Dump(const SettingsNode& root) {
    // Written without recursion, like the code it checks: trees in the
    // tests may be deep.
    struct Open {
        const SettingsNode* node;
        std::size_t next;
    };
    std::string out;
    std::vector<Open> open{{&root, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.node->Entries().size()) {
            open.pop_back();
            if (!open.empty()) {
                out += '}';
            }
            continue;
        }
        const auto& [key, value] = top.node->Entries()[top.next];
        if (top.next++ > 0) {
            out += ' ';
        }
        out += key + ":";
        if (const NodePtr* child = std::get_if<NodePtr>(&value); child && *child) {
            out += '{';
            open.push_back({child->get(), 0});
        } else {
            out += Scalar(value);
        }
    }
    return out;
}

} // namespace kb::test
