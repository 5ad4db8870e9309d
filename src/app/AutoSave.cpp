// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AutoSave.h"

#include <QCoreApplication>
#include <QEvent>

namespace kb {

AutoSave::AutoSave(ProgramState& state, int delayMs) : state_(state) {
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { SaveNow(); });
    QCoreApplication::instance()->installEventFilter(this);
}

AutoSave::~AutoSave() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void AutoSave::Schedule() {
    timer_.start();
}

void AutoSave::SaveNow() {
    timer_.stop();
    writer_.Submit(state_);
}

void AutoSave::Finish() {
    timer_.stop();
    writer_.Flush();
}

bool AutoSave::eventFilter(QObject* watched, QEvent* event) {
    // Every change of a choice comes from one of these; a key press also
    // puts the save off while the user types.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::InputMethod:
        // Each event reaches the filter once for every object it passes;
        // restarting the timer again costs next to nothing.
        if (watched->isWidgetType()) {
            timer_.start();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace kb
