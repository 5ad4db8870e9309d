// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElidedLabel.h"

#include "ui/CaptionFit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace kb {

// Draws a label's text cut short when it is wider than the label, and offers the whole text as a
// tool tip just then. ShowsWholeText decides both, measuring anew at each paint or tool tip
// request, so nothing has to be updated after a resize. Plain text is forced because measuring and
// eliding take the text literally, without markup.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

bool ElidedLabel::ShowsWholeText() const {
    return fontMetrics().horizontalAdvance(text()) <= CaptionRoom(*this);
}

bool ElidedLabel::event(QEvent* event) {
    // Decided when asked: nothing is measured until the pointer rests here.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (ShowsWholeText()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        }
        return true;
    }
    // A label with a tool tip of its own also comes here, and QLabel shows that one instead of the
    // whole text.
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (ShowsWholeText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

LinkLabel::LinkLabel(QWidget* parent) : ElidedLabel(parent) {}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that ends outside the label is taken back.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace kb
