// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The titles of maps by map name. Names compare in any ASCII case, as the
// engines look maps up; each name has one title, the last one set.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kb {

class MapTitles {
public:
    // From now on only titles of these maps are kept: looking up the titles
    // of a list, the others would be made and never asked for.
    void KeepOnly(const std::vector<std::string>& MapNames);

    // Keeps a cleaned title (CleanTitle); an empty one is no title and
    // leaves the map's title as it was. Beyond kMaxTitles names, new names
    // are not kept.
    void Set(std::string_view MapName, std::string_view Title);

    const std::string* Find(std::string_view MapName) const;
    // Find of a name already in upper case.
    const std::string* FindUpper(const std::string& UpperName) const;
    std::size_t Count() const { return titles_.size(); }

private:
    std::unordered_map<std::string, std::string> titles_; // upper-case name -> title
    bool only_ = false;
    std::unordered_set<std::string> wanted_; // upper-case names, when only_
};

// A title as the map box shows it: without a leading map name and colon
// ("MAP07: ", "E1M1: ", Freedoom's "C1M1: ") or "level 7: " (the games' own
// texts), control characters as spaces, spaces trimmed, cut to
// kMaxTitleLength bytes (not inside a UTF-8 sequence).
std::string CleanTitle(std::string_view Title);

// "MAP07" for 7, as the games number their maps; nothing outside 0 to 99.
std::optional<std::string> MapOfNumber(long Number);

} // namespace kb
