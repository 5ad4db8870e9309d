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

// The temporary demo: "temp.lmp" in the engine's folder. An engine installed
// by the system lives in a folder its users cannot write, and could never
// record there: then the demo goes to the folder of SettingsFile (the
// program's settings file) instead, under the same name. That folder is made
// absolute, since the engine runs in another one.
std::string TemporaryDemoFile(const EngineInfo& Engine, const std::string& SettingsFile);

// Whether this user may create files in Folder.
bool IsWritableFolder(const std::string& Folder);

// The demo files of a folder before an engine runs: every regular file named
// like the temporary demo with something between its name and its extension
// ("temp-00002.lmp" beside "temp.lmp"), which engines write when they do not
// overwrite an earlier recording.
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
// The copy is written beside Target and renamed over it, so a failed copy
// leaves an existing Target as it was; Demo is deleted only once the copy
// is complete. Saving a demo onto itself keeps it. An error with
// Action::Delete means the demo was saved and Demo is still there.
std::optional<DemoFileError> SaveDemo(const std::string& Demo, const std::string& Target);

// Deletes the temporary demo. A demo already gone counts as deleted.
std::optional<DemoFileError> DiscardDemo(const std::string& Demo);

} // namespace kb
