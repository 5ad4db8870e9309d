// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingProgram.h"

#include "TempDir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kb::test {

RecordingProgram::RecordingProgram(const std::string& folder, const std::string& name)
    : path_(folder + "/" + name), gate_(path_ + ".gate"), record_(path_ + ".record") {
    if (mkfifo(gate_.c_str(), 0600) != 0) {
        throw std::runtime_error("mkfifo failed");
    }
    // Held open for reading and writing, so that neither side blocks on
    // opening the gate and nothing written to it is lost.
    gateDescriptor_ = open(gate_.c_str(), O_RDWR | O_CLOEXEC);
    if (gateDescriptor_ < 0) {
        throw std::runtime_error("cannot open the gate");
    }
    // The timeout bounds a script whose test failed before letting it go.
    WriteExecutable(path_,
                    "#!/bin/sh\n"
                    "timeout 60 sh -c 'read go' < '" +
                        gate_ +
                        "'\n"
                        "{ echo $$; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                        record_ + ".part'\n" + "mv '" + record_ + ".part' '" + record_ + "'\n");
}

RecordingProgram::~RecordingProgram() {
    Release();
    close(gateDescriptor_);
}

void RecordingProgram::Release() {
    if (!released_) {
        released_ = write(gateDescriptor_, "\n", 1) == 1;
    }
}

bool RecordingProgram::Recorded() const {
    return std::filesystem::exists(record_);
}

RecordingProgram::Record RecordingProgram::Read() const {
    std::istringstream lines(ReadFile(record_));
    Record record;
    std::string line;
    std::getline(lines, line);
    record.pid = std::stol(line);
    std::getline(lines, record.folder);
    while (std::getline(lines, line)) {
        record.arguments.push_back(line);
    }
    return record;
}

bool RecordingProgram::HasEnded() const {
    if (!Recorded()) {
        return false;
    }
    const long pid = Read().pid;
    if (kill(static_cast<pid_t>(pid), 0) != 0) {
        return errno == ESRCH;
    }
    try {
        // "pid (name) S ...": a zombie has ended; init here may never collect it.
        const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const auto state = stat.rfind(')') + 2;
        return state < stat.size() && stat[state] == 'Z';
    } catch (const std::runtime_error&) {
        return true; // gone meanwhile
    }
}

} // namespace kb::test
