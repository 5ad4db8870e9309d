// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes snapshots of the settings on a thread of its own, so that a large
// settings file never holds up the windows. Only the newest snapshot
// waiting is written; one that matches the file byte for byte is not
// written at all. Submit, Flush and the destructor belong to one thread, the
// one that changes the settings: snapshots share nodes with its tree and are
// released there.

#include "config/modConfig.h"
#include "config/modDefinitions.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kb {

class BackgroundSave {
public:
    // The thread starts at the first Submit.
    BackgroundSave();
    // Waits for the write in progress; a copy still waiting is dropped.
    ~BackgroundSave();
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;

    // Takes the settings as the normal end writes them (SettingsSnapshot)
    // and hands them to the thread; returns at once.
    void Submit(ProgramState& State);

    // Returns when every copy handed over has been written (or left out).
    void Flush();

    // How many copies were written to disk, for tests.
    int Writes() const;

private:
    void Work();
    void ReleaseDone();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // The next copy to write.
    std::unique_ptr<SettingsToWrite> waiting_;
    // Written (or left out), waiting to be released on the owner's thread.
    std::vector<std::unique_ptr<SettingsToWrite>> done_;
    bool busy_ = false;
    bool stopping_ = false;
    int writes_ = 0;
    std::thread thread_;
};

} // namespace kb
