// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundSave.h"

#include <cstdio>
#include <utility>

namespace kb {

// Passes copies of the settings from the owner's thread to a worker through a single slot,
// waiting_, and gets them back through the done_ list, both guarded by mutex_. Submit overwrites
// the slot, and Work empties it and compares and writes with the mutex released. Finished copies
// stay in done_ until the owner's next Submit, Flush or destructor frees them.
BackgroundSave::BackgroundSave() = default;

BackgroundSave::~BackgroundSave() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (waiting_) {
            done_.push_back(std::move(waiting_));
        }
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    ReleaseDone();
}

void BackgroundSave::Submit(ProgramState& State) {
    ReleaseDone();
    auto copy =
        std::make_unique<SettingsToWrite>(SettingsToWriteOf(State, SettingsSnapshot(State)));
    std::unique_ptr<SettingsToWrite> replaced;
    {
        std::lock_guard lock(mutex_);
        // If B waits while A is being written and C arrives, B moves here and is freed on the
        // owner's thread when Submit returns, after the mutex is released.
        replaced = std::move(waiting_);
        waiting_ = std::move(copy);
    }
    // The thread starts with the first save: a session that saves nothing
    // in the background never pays for it.
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_all();
}

void BackgroundSave::Flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !busy_; });
    }
    ReleaseDone();
}

void BackgroundSave::ReleaseDone() {
    std::vector<std::unique_ptr<SettingsToWrite>> done;
    {
        std::lock_guard lock(mutex_);
        // Only the swap needs the mutex; destroying large copies under it would hold up the
        // worker.
        done.swap(done_);
    }
    done.clear();
}

int BackgroundSave::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void BackgroundSave::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_) {
            break;
        }
        std::unique_ptr<SettingsToWrite> copy = std::move(waiting_);
        busy_ = true;
        // Submit can fill the slot again during the slow file work. busy_ stays true meanwhile, so
        // Flush keeps waiting although the slot is empty.
        lock.unlock();

        bool written = false;
        if (!copy->Config.MatchesFile(copy->ConfigFile)) {
            // The normal end reports a file that cannot be written; here a
            // line is enough, the next save tries again.
            if (auto problem = WriteConfigFile(*copy)) {
                std::fprintf(stderr, "kestrelbay: %s\n", problem->message.c_str());
            } else {
                written = true;
            }
        }
        lock.lock();
        done_.push_back(std::move(copy));
        busy_ = false;
        writes_ += written ? 1 : 0;
        // With a newer copy in the slot, the loop goes round again and Flush is woken after that
        // one.
        if (!waiting_) {
            idle_.notify_all();
        }
    }
    busy_ = false;
    idle_.notify_all();
}

} // namespace kb
