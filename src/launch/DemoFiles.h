// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file work of demo recording: where a recording goes, which file a
// recording wrote, and saving or discarding it. Nothing here shows anything:
// failures come back as values the window turns into messages.

#include "config/Records.h"
#include "launch/Demo.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kb {

// Where a recording goes: "temp.lmp" in the engine's folder for a portable
// program (Installed false). An installed program records beside
// SettingsFile (its settings file) instead, under the same name: it never
// writes into the system's folders, not even as root, and leaves nothing
// there should it end during the game. So does a portable program whose
// engine lives in a folder its user cannot write, or is a Flatpak. That folder is made
// absolute, since the engine runs in another one.
std::string RecordingDemoFile(const EngineInfo& Engine, const std::string& SettingsFile,
                              bool Installed);

// Whether this user may create files in Folder.
bool IsWritableFolder(const std::string& Folder);

// The demo files of a folder before an engine runs: the temporary demo
// ("temp.lmp") and the regular files named like it with "-" and a number of
// five digits or more before the extension ("temp-00002.lmp"), which engines
// write beside an earlier recording rather than overwrite it. No other name
// counts ("template.lmp" is no recording).
struct DemoSnapshot {
    struct Stamp {
        std::int64_t modified = 0; // nanoseconds
        std::int64_t size = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> files; // by file name
};

DemoSnapshot TakeDemoSnapshot(const std::string& TemporaryFile);

// The demo to offer after the engine has ended: the newest file of the
// snapshot's kind that was written since the snapshot (new, or changed);
// when there is none, TemporaryFile itself if it exists (a recording left
// from earlier); else "".
std::string FindRecordedDemo(const std::string& TemporaryFile, const DemoSnapshot& Before);

// The name a demo is saved under: Text without its extension, then "." and
// DemoExt, whatever extension the user gave. A name without a folder goes
// into Folder.
std::string DemoTarget(std::string_view Text, std::string_view DemoExt, std::string_view Folder);

struct DemoFileError {
    enum class Action {
        Read,   // the recorded demo could not be read
        Write,  // the target could not be written
        Delete, // the temporary demo could not be deleted
    };
    Action action;
    std::string file;   // the file concerned
    std::string reason; // the system's words: "No such file or directory"
};

// Copies Demo to Target, replacing a file of that name, then deletes Demo.
// Target is replaced as ReplaceFileAtomically (files/ReplaceFile.h) does it
// in WriteIntoFile mode: a failed copy leaves an existing Target as it was;
// the replaced file keeps its permissions (and owner, where this user may
// give it); where the folder cannot be written but the file can, the file
// is written in place; a write-protected file, a folder, a FIFO, a device, a
// link that leads nowhere and a link loop are refused and left untouched.
// Demo is deleted only once the copy is complete. Saving a demo onto itself
// keeps it. An error with Action::Delete means the demo was saved and Demo
// is still there.
std::optional<DemoFileError> SaveDemo(const std::string& Demo, const std::string& Target);

// Deletes the temporary demo. A demo already gone counts as deleted.
std::optional<DemoFileError> DiscardDemo(const std::string& Demo);

} // namespace kb
