// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the settings text format into a tree.

#include "settings/SettingValue.h"
#include "settings/SettingsError.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace kb {

// How deep nodes may nest below the root. Real settings files nest three
// levels; a deeper text is refused like any damaged one.
inline constexpr std::size_t kMostSettingsLevels = 256;

// Reads the whole text. On success Root receives the new tree; on a
// duplicate key, nesting deeper than kMostSettingsLevels or a node of more
// than SettingsNode::kMostEntries entries, the error comes back and Root is
// left alone. CR and TAB bytes count as absent
// wherever they stand.
//
// Reading only ever goes forward: now and then Consumed, when given, learns
// the position before which the text is not looked at again.
SettingsResult ParseSettings(std::string_view Text, NodePtr& Root,
                             const std::function<void(std::size_t)>& Consumed = {});

} // namespace kb
