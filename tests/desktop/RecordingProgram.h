// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program for the tests to start: a shell script that waits at its gate
// until the test lets it go, then writes its process id, its working folder
// and its arguments, one a line, to a record file, and ends.

#include <string>
#include <vector>

namespace kb::test {

class RecordingProgram {
public:
    struct Record {
        long pid = 0;
        std::string folder;
        std::vector<std::string> arguments;
    };

    // Writes the script as folder/name, executable.
    RecordingProgram(const std::string& folder, const std::string& name);
    // Lets a script that still waits go, so that none lingers.
    ~RecordingProgram();
    RecordingProgram(const RecordingProgram&) = delete;
    RecordingProgram& operator=(const RecordingProgram&) = delete;

    const std::string& path() const { return path_; }
    void Release();
    // The record is complete (it appears whole, by a rename).
    bool Recorded() const;
    Record Read() const;
    // Recorded, and the process is gone or a zombie nobody collects.
    bool HasEnded() const;

private:
    std::string path_;
    std::string gate_;
    std::string record_;
    int gateDescriptor_ = -1;
    bool released_ = false;
};

} // namespace kb::test
