// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settings files on disk: read whole, replaced whole.

#include "settings/SettingsError.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kb {

class TextSink;

// A settings file's bytes, read whole into memory of their own, so that
// the reader can hand back the part it has read while it builds the tree:
// a large file and its tree are never both held whole.
class SettingsFileText {
public:
    SettingsFileText() = default;
    ~SettingsFileText();
    SettingsFileText(const SettingsFileText&) = delete;
    SettingsFileText& operator=(const SettingsFileText&) = delete;

    std::string_view View() const { return {bytes_, size_}; }
    // The bytes before Position are not looked at again (View's bytes there
    // become undefined).
    void DropBefore(std::size_t Position);

private:
    friend SettingsResult ReadSettingsFile(const std::string& FileName, SettingsFileText& Text,
                                           bool CreateMissing);
    void Clear();

    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
    std::size_t dropped_ = 0;
};

// Reads every byte of the file into Text. Only a regular file (or a link to
// one) is read, with an open that cannot block: a FIFO, a device or a
// folder is an error like a file that cannot be read. A file that does not
// exist is created, empty, and reads as empty text; without CreateMissing it
// is an error instead.
SettingsResult ReadSettingsFile(const std::string& FileName, SettingsFileText& Text,
                                bool CreateMissing);

// Replaces the file by one holding exactly the text that Write puts into
// its sink, as ReplaceFileAtomically (files/ReplaceFile.h) replaces a file:
// the old file stays whole until the new one is complete, and on failure
// (also when Write returns false) it is left as it was. A symbolic link is
// followed and its target replaced, so the link survives; only a regular
// file is replaced. The new file has the old one's permissions from the
// moment it exists, or the usual ones for a new file. Leftovers of
// interrupted saves beside the file are removed, never one that another
// running save holds.
SettingsResult ReplaceSettingsFile(const std::string& FileName,
                                   const std::function<bool(TextSink&)>& Write);

} // namespace kb
