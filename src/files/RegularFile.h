// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening a file only when it is a regular one, without ever blocking: a
// FIFO, a device or a folder at the name is refused, never waited on.

#include "files/FileDescriptor.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace kb {

// The Error of a name that leads to something other than a regular file or
// a folder (a FIFO, a device, a socket). It is no errno.
inline constexpr int kNotRegularFile = -1;

// The system's words for an Error of OpenRegularFile ("No such file or
// directory", "Is a directory"), or "Not a regular file".
std::string OpenErrorText(int Error);

struct RegularFile {
    // Open exactly when Error is 0.
    FileDescriptor File;
    // What fstat says of the open file.
    struct stat Info {};
    // The errno of the failure (of the look, the open or the fstat), EISDIR
    // for a folder, or kNotRegularFile.
    int Error = 0;
};

struct RegularFileOptions {
    enum class Access { Read, ReadWrite, ReadWriteCreated };
    // ReadWriteCreated creates a missing file (0666 less the umask); an
    // existing file keeps its bytes.
    Access For = Access::Read;
    // Looks at what the name leads to before it is opened, too: then a FIFO
    // or a device is not even opened (opening a FIFO releases a writer that
    // waits on it). Whatever it is, the file opened is checked again, since
    // the name may lead elsewhere in between.
    bool LookFirst = false;
    // The folder a relative Name is found in: an open folder's descriptor,
    // which spares the system walking its path again for each of its files.
    int Folder = AT_FDCWD;
};

// Opens Name without blocking (O_NONBLOCK, also O_CLOEXEC and O_NOCTTY;
// symbolic links are followed) and keeps it open only when it is a regular
// file. The descriptor stays non-blocking, which changes nothing for a
// regular file.
RegularFile OpenRegularFile(const std::string& Name, const RegularFileOptions& Options = {});

} // namespace kb
