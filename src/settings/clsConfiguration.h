// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings tree and its text format, used for every settings file of the
// program: kestrelbay.cfg, engines/*.cfg and autodetect.cfg.

#include "settings/SettingValue.h"
#include "settings/SettingsError.h"
#include "settings/SettingsNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace kb {

class clsConfiguration {
public:
    clsConfiguration();
    // A tree that holds Root itself (not a copy).
    explicit clsConfiguration(NodePtr Root);

    // Reads the whole file and parses it. A file that does not exist is
    // created empty, unless CreateMissing is false: then it is an error, like
    // any file that cannot be read. On any error the root is left as it was.
    SettingsResult LoadConfiguration(const std::string& FileName, bool CreateMissing = true);

    // Parses the text; on a duplicate key the root is left as it was.
    SettingsResult InputConfiguration(std::string_view Configuration);

    void NewConfiguration();

    // Removes the top-level key when present.
    void RemoveSetting(std::string_view Setting);

    // Writes the tree to the file. The file is replaced atomically (written
    // beside, then renamed over), so a failure or a crash never leaves it half
    // written; on failure the old file stays as it was. A symbolic link is
    // followed: its target is replaced and the link stays.
    SettingsResult SaveConfiguration(const std::string& FileName, std::string_view NewLine = "\r\n",
                                     bool Whitespace = true) const;

    // Whether the file holds exactly the text SaveConfiguration would write:
    // a save that changes nothing can be left out. False also when the file
    // cannot be read. Holds neither text whole.
    bool MatchesFile(const std::string& FileName, std::string_view NewLine = "\r\n",
                     bool Whitespace = true) const;

    // The tree as text, exactly as SaveConfiguration writes it.
    std::string OutputConfiguration(std::string_view NewLine = "\r\n",
                                    bool Whitespace = true) const;

    // A top-level value. Absent: Default, or nullopt ("missing") when no
    // Default is given. A node comes back itself when Reference is true, as a
    // deep copy otherwise. Never adds keys.
    std::optional<SettingValue> ReadSetting(std::string_view Setting,
                                            std::optional<SettingValue> Default = std::nullopt,
                                            bool Reference = false) const;

    // The live root (Reference true) or a deep copy of it.
    NodePtr Root(bool Reference = true) const;

    // Stores a top-level value. Replacing an existing node value stores the
    // node itself when Reference is true and a deep copy otherwise; a new key
    // always receives the value itself.
    void WriteSetting(std::string_view Setting, SettingValue Value, bool Reference = false);

private:
    NodePtr root_;
};

// A deep copy of a node and everything below it.
NodePtr CopyNode(const SettingsNode& source);

// A text in the escaped form that the writer puts between double quotes.
std::string EscapeText(std::string_view text);

} // namespace kb
