// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a tree in the settings text format.

#include "settings/SettingsNode.h"

#include <string>
#include <string_view>

namespace kb {

// Where written text goes, piece by piece, so that a large tree can go to
// a file without first being held whole as text.
class TextSink {
public:
    // False when the bytes cannot be taken: the writer then stops.
    virtual bool Put(std::string_view Bytes) = 0;

protected:
    ~TextSink() = default;
};

// Writes Root at level 0 to Out. With Whitespace, entries are indented by
// TABs and nested blocks set off by blank lines. Nesting of any depth is
// written with a heap stack, never by recursion. False when Out refused a
// piece.
bool WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   TextSink& Out);

// The same, appended to Out.
void WriteSettings(const SettingsNode& Root, std::string_view NewLine, bool Whitespace,
                   std::string& Out);

// Appends Text in the escaped form that stands between double quotes.
void AppendEscaped(std::string& Out, std::string_view Text);

} // namespace kb
