#pragma once

// Settings files on disk: read whole, replaced whole.

#include "settings/SettingsError.h"

#include <string>
#include <string_view>

namespace kb {

// Reads every byte of the file into Text. A file that does not exist is
// created, empty, and reads as empty text; without CreateMissing it is an
// error instead.
SettingsResult ReadSettingsFile(const std::string& FileName, std::string& Text, bool CreateMissing);

// Replaces the file by one holding exactly Text. The bytes go to a new file
// in the same folder, which is then renamed over the old one, so the old
// file stays whole until the new one is complete; on failure the new file is
// removed and the old one is left as it was. A symbolic link is followed and
// its target replaced, so the link survives. The old file's permissions
// carry over.
SettingsResult ReplaceSettingsFile(const std::string& FileName, std::string_view Text);

} // namespace kb
