// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RegularFile.h"

#include <cerrno>
#include <system_error>

namespace kb {

namespace {

int RefusalOf(mode_t Mode) {
    if (S_ISREG(Mode)) {
        return 0;
    }
    return S_ISDIR(Mode) ? EISDIR : kNotRegularFile;
}

int OpenFlags(RegularFileOptions::Access For) {
    // O_NONBLOCK keeps a read-only open of a FIFO from waiting for a writer.
    constexpr int kAlways = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    switch (For) {
    case RegularFileOptions::Access::Read:
        break;
    case RegularFileOptions::Access::ReadWrite:
        return O_RDWR | kAlways;
    case RegularFileOptions::Access::ReadWriteCreated:
        return O_RDWR | O_CREAT | kAlways;
    }
    return O_RDONLY | kAlways;
}

} // namespace

std::string OpenErrorText(int Error) {
    // The marker is no errno, so it must be caught before the system is asked for its words.
    return Error == kNotRegularFile ? "Not a regular file" : std::generic_category().message(Error);
}

RegularFile OpenRegularFile(const std::string& Name, const RegularFileOptions& Options) {
    RegularFile opened;
    if (Options.LookFirst) {
        // Flags of 0 follow symbolic links as openat does, so the look judges the link's target,
        // not the link.
        if (::fstatat(Options.Folder, Name.c_str(), &opened.Info, 0) != 0) {
            opened.Error = errno;
            return opened;
        }
        if (const int refusal = RefusalOf(opened.Info.st_mode); refusal != 0) {
            opened.Error = refusal;
            return opened;
        }
    }
    opened.File =
        FileDescriptor(::openat(Options.Folder, Name.c_str(), OpenFlags(Options.For), 0666));
    // A failed open skips fstat, so errno still belongs to the call that failed. It is saved
    // before Close, which may change it.
    if (!opened.File.IsOpen() || ::fstat(opened.File.Get(), &opened.Info) != 0) {
        opened.Error = errno;
        opened.File.Close();
        return opened;
    }
    // A folder opens without complaint for reading, so without LookFirst this is what refuses it.
    if (const int refusal = RefusalOf(opened.Info.st_mode); refusal != 0) {
        opened.Error = refusal;
        opened.File.Close();
    }
    return opened;
}

} // namespace kb
