// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a key of a node without adding it: what the readers of the
// settings and engine files ask of every node.

#include "settings/SettingValue.h"
#include "settings/SettingsNode.h"

#include <string>
#include <string_view>

namespace kb {

// The text form of Key's value; "" when absent.
inline std::string TextOf(const SettingsNode& Node, std::string_view Key) {
    const SettingValue* value = Node.Find(Key);
    return value != nullptr ? ValueText(*value) : std::string();
}

// The node under Key, or null when the key is absent or holds no node: such
// a list counts as empty.
inline NodePtr NodeOf(const SettingsNode& Node, std::string_view Key) {
    const SettingValue* value = Node.Find(Key);
    return value != nullptr ? ValueNode(*value) : nullptr;
}

} // namespace kb
