#pragma once

// Writing a tree in the settings text format.

#include "settings/SettingsNode.h"

#include <string>
#include <string_view>

namespace kb {

// Appends Root, written at level 0, to Out. With Whitespace, entries are
// indented by TABs and nested blocks set off by blank lines. Nesting of any
// depth is written with a heap stack, never by recursion.
void WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   std::string& Out);

// Appends Text in the escaped form that stands between double quotes.
void AppendEscaped(std::string& Out, std::string_view Text);

} // namespace kb
