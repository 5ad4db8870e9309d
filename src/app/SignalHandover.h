// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SIGTERM (logout, shutdown), SIGHUP (the terminal went away) and SIGINT
// (Ctrl+C) end the program the normal way. A signal handler may do almost
// nothing, so it only writes the signal's number into a socket; the event
// loop reads it there and runs the handler given, as if the user had asked.
// One instance at a time; the old dispositions come back when it goes.

#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace kb {

class SignalHandover : public QObject {
public:
    explicit SignalHandover(std::function<void()> onSignal);
    ~SignalHandover() override;

private:
    void Read();

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kb
