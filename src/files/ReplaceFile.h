// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing files: every byte of a buffer, and a file replaced whole, so that
// an interrupted or failed write never leaves it half written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kb {

// Writes all of Bytes to Descriptor, again after an interruption by a
// signal. 0, or the errno of the failure.
int WriteAll(int Descriptor, std::string_view Bytes);

// Why a file could not be written: the system's words ("Permission
// denied"), or "Not a regular file".
struct FileWriteFailure {
    std::string reason;
};
using FileWriteResult = std::optional<FileWriteFailure>;

// Puts the new content into an open file: 0, or an errno.
using ContentWriter = std::function<int(int Descriptor)>;

enum class ReplaceMode {
    // The file's own rules: a link that leads nowhere yet is followed and
    // its target created.
    Replace,
    // As copying into the existing file would, only safer: a file this user
    // may not write is refused, and so is a link that leads nowhere. Where
    // the folder forbids a new file but the file itself may be written, the
    // file is written in place (a failure half-way then leaves it damaged).
    WriteIntoFile,
};

// Replaces FileName by what Write puts into the descriptor it is given.
//
// The bytes go to a new file in the same folder, which is then renamed over
// the old one, so the old file stays whole until the new one is complete and
// on disk; on failure (also when Write fails) the new file is removed and
// the old one is left as it was. Symbolic links are followed and their
// final target replaced, so the links survive; a link loop is refused. Only
// a regular file is replaced: a folder, a FIFO or a device is refused and
// left untouched. The new file has the old one's permissions from the moment
// it exists (a private file is never readable by others), and its owner and
// group where this user may give them; a new name gets the usual ones.
//
// The new file, ".<name>.<8 letters or digits>.tmp", is locked (flock) for
// as long as it is being written. Such files beside the target that nobody
// holds locked are what interrupted replacements left behind: each
// replacement removes those of its target (owned by this user, and only
// regular files), and never touches one that another running save holds.
FileWriteResult ReplaceFileAtomically(const std::string& FileName, const ContentWriter& Write,
                                      ReplaceMode Mode = ReplaceMode::Replace);

} // namespace kb
