// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the settings file close behind the windows: a second after the
// user last pressed a key or a button, or a setting last changed by any
// other way (Schedule), the settings are written (from a copy, on a thread
// of their own), so that a program that dies without warning loses at most
// the last moment's change. Writes are coalesced:
// every key press or click starts the second again, so nothing is written
// while the user types, and at most one write a second is begun.

#include "app/BackgroundSave.h"

#include <QObject>
#include <QTimer>

namespace kb {

struct ProgramState;

class AutoSave : public QObject {
public:
    // Watches every window of the application for user input.
    explicit AutoSave(ProgramState& state, int delayMs = 1000);
    ~AutoSave() override;

    // A save one delay from now (or from the user's next pause).
    void Schedule();
    // Whether a save is waiting for its delay, for tests.
    bool Scheduled() const { return timer_.isActive(); }
    // Hands the settings over to be written now, without waiting for it.
    void SaveNow();
    // Stops the timer and waits until everything handed over is on disk.
    void Finish();

    int Writes() const { return writer_.Writes(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramState& state_;
    QTimer timer_;
    BackgroundSave writer_;
};

} // namespace kb
