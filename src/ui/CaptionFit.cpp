// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CaptionFit.h"

#include "ui/PictureButton.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QVariant>

namespace kb {

namespace {

// Measures the room a control leaves its caption and the width the caption takes, and picks a
// narrower or smaller font when it does not fit. CaptionRoom looks first for a width that
// SetCaptionRoom stored on the widget as a dynamic property, and only then asks the control's type
// and style. The -1 it returns for other controls means "no limit" to FittingFont, which then
// keeps the base font.
constexpr const char* kRoomProperty = "kbCaptionRoom";

bool Fits(const QFont& font, const QString& text, int room) {
    return QFontMetrics(font).horizontalAdvance(text) <= room;
}

// The option is filled by hand because initStyleOption is protected in Qt's widgets. The style
// places the title by the text and alignment given here.
int GroupBoxTitleLeft(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box.alignment();
    return box.style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box)
        .left();
}

// Where a check box draws its caption, and where a closed drop-down box draws
// its entry.
QRect CheckBoxContents(const QCheckBox& check) {
    QStyleOptionButton option;
    option.initFrom(&check);
    option.text = check.text();
    return check.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &check);
}

QRect ComboBoxEditField(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                       &box);
}

} // namespace

int CaptionRoom(const QWidget& control) {
    const QVariant declared = control.property(kRoomProperty);
    // An unset property reads as an invalid QVariant, so a declared 0 still counts as a room.
    if (declared.isValid()) {
        return declared.toInt();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // QLabel's indent is negative by default, which counts as none here.
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return label->contentsRect().width() - 2 * label->margin() - indent;
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        return CheckBoxContents(*check).width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        // What the style adds around a caption when it sizes a button itself.
        const QStyle* style = button->style();
        // The button margin is taken off once, the frame width once for each side: with a margin
        // of 6 and a frame of 2, a button 100 pixels wide leaves 90.
        return button->width() - style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) -
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        // The title's left offset is kept free on the right too: a box 200 wide with its title at
        // 8 leaves 184. A negative offset counts as 0.
        return box->width() - 2 * std::max(0, GroupBoxTitleLeft(*box));
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        return ComboBoxEditField(*box).width();
    }
    return -1;
}

int CaptionRoomHeight(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->contentsRect().height() - 2 * label->margin();
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        return CheckBoxContents(*check).height();
    }
    // Must come before the QPushButton test, so that a picture button never gets a height limit
    // from its frame.
    if (qobject_cast<const PictureButton*>(&control) != nullptr) {
        return -1;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        return button->height() -
               2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        return ComboBoxEditField(*box).height();
    }
    return -1;
}

void SetCaptionRoom(QWidget& control, int pixels) {
    control.setProperty(kRoomProperty, pixels);
}

int CaptionWidth(const QWidget& control, const QFont& font, const QString& text) {
    if (qobject_cast<const QGroupBox*>(&control) != nullptr) {
        // Some styles (Fusion among them) draw the title bold, with a space after it.
        QFont bold = font;
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(text + QLatin1Char(' '));
    }
    return QFontMetrics(font).horizontalAdvance(text);
}

QFont FittingFont(const QFont& base, const QString& text, int room) {
    if (room < 0 || Fits(base, text, room)) {
        return base;
    }
    // Two widths only: fitted captions look alike.
    QFont font = base;
    for (const int stretch : {int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        font.setStretch(stretch);
        if (Fits(font, text, room)) {
            return font;
        }
    }
    if (base.pointSizeF() <= 0) {
        return font; // a pixel-sized font: condensing is all we do
    }
    // The condensed stretch stays on while the size goes down: from 9 points this tries 8.5, 8.0
    // and so on to 6.0.
    for (qreal size = base.pointSizeF() - kPointStep; size >= kMinPointSize; size -= kPointStep) {
        font.setPointSizeF(size);
        if (Fits(font, text, room)) {
            return font;
        }
    }
    // Reached when nothing fitted, so the text may still be wider than the room. From 6.2 points
    // the loop makes no pass, since 5.7 is already below the minimum.
    font.setPointSizeF(kMinPointSize);
    return font;
}

} // namespace kb
