// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SinglePress.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace kb {

namespace {

// Swallows auto-repeated Return and Enter key presses before the window or its push buttons handle
// them, while first presses and other keys go on as usual. One filter object, owned by the window,
// serves them all.
class ReturnRepeats : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat() &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void PressOncePerReturn(QWidget& window) {
    auto* repeats = new ReturnRepeats(&window);
    // Buttons added after this call get no filter.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->installEventFilter(repeats);
    }
    window.installEventFilter(repeats);
}

} // namespace kb
