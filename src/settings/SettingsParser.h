#pragma once

// Reading the settings text format into a tree.

#include "settings/SettingValue.h"
#include "settings/SettingsError.h"

#include <string_view>

namespace kb {

// Reads the whole text. On success Root receives the new tree; on a
// duplicate key the error comes back and Root is left alone. CR and TAB
// bytes count as absent wherever they stand. Nesting of any depth is read
// with a heap stack, never by recursion.
SettingsResult ParseSettings(std::string_view Text, NodePtr& Root);

} // namespace kb
