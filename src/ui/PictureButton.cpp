// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureButton.h"

#include <algorithm>

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kb {

namespace {

// Draws a push button with its icon stacked over its caption, the two centred as one block in the
// style's contents rectangle. The style paints the bevel and the focus frame around them. The size
// hint asks for the full icon plus the caption; when the button gets less room than that, painting
// shrinks the icon and leaves the caption's height alone.
constexpr int kGap = 1; // between icon and caption

} // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

QRect PictureButton::ContentsRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

// The gap is counted in, so a button without a caption leaves its whole height to the icon;
// paintEvent takes the gap off again for the text.
int PictureButton::CaptionHeight() const {
    return text().isEmpty() ? 0 : fontMetrics().height() + kGap;
}

int PictureButton::IconExtent() const {
    if (icon().isNull()) {
        return 0;
    }
    const QRect contents = ContentsRect();
    // The caption is served first. With contents 40 wide and 50 high and a caption height of 16,
    // room is min(40, 34) = 34, so a 48 by 48 icon is drawn 34 square.
    const int room = std::min(contents.width(), contents.height() - CaptionHeight());
    // Contents lower than the caption make room negative; 0 then tells paintEvent to leave the
    // icon out.
    return std::max(0, std::min({iconSize().width(), iconSize().height(), room}));
}

QSize PictureButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int width = std::max(iconSize().width(), metrics.horizontalAdvance(text()));
    const int height = iconSize().height() + CaptionHeight();
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(width, height), this);
}

QSize PictureButton::minimumSizeHint() const {
    return sizeHint();
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect contents = ContentsRect();
    // Shifting the whole rectangle moves icon and caption together while the button is down or
    // checked.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }

    // Icon and caption as one block, centred.
    const int extent = IconExtent();
    const int captionHeight = CaptionHeight();
    const int blockHeight = extent + captionHeight;
    int top = contents.top() + (contents.height() - blockHeight) / 2;
    if (extent > 0) {
        const QIcon::Mode mode = !isEnabled()   ? QIcon::Disabled
                                 : underMouse() ? QIcon::Active
                                                : QIcon::Normal;
        const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
        const QRect iconRect(contents.left() + (contents.width() - extent) / 2, top, extent,
                             extent);
        icon().paint(&painter, iconRect, Qt::AlignCenter, mode, state);
        top += extent;
    }
    if (captionHeight > 0) {
        const QRect textRect(contents.left(), top + kGap, contents.width(), captionHeight - kGap);
        painter.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                             palette(), isEnabled(), text(), QPalette::ButtonText);
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the part all style options share, such as state and palette; the rectangle is
        // then replaced by the focus frame's.
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace kb
