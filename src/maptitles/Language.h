// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// LANGUAGE: sections "[enu default]" of entries "KEY = "text" "more";".
// Only the English and default sections count: the launcher speaks English.

#include <string>
#include <string_view>
#include <unordered_map>

namespace kb {

class LanguageTexts {
public:
    // Adds a lump's entries; a key given again takes the later text.
    void Read(std::string_view Text);
    // The text of a key, in any ASCII case; nullptr when none.
    const std::string* Find(std::string_view Key) const;

private:
    std::unordered_map<std::string, std::string> texts_; // upper-case key -> text
};

} // namespace kb
