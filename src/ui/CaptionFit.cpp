#include "ui/CaptionFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

namespace kb {

namespace {

// Below these a caption becomes hard to read; past them it may be cut off.
constexpr int kMinStretch = 75;
constexpr qreal kMinPointSize = 6.0;
constexpr qreal kPointStep = 0.5;

bool Fits(const QFont& font, const QString& text, int room) {
    return QFontMetrics(font).horizontalAdvance(text) <= room;
}

} // namespace

int CaptionRoom(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return label->contentsRect().width() - 2 * label->margin() - indent;
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    }
    return -1;
}

QString CaptionOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        return check->text();
    }
    return {};
}

QFont FittingFont(const QFont& base, const QString& text, int room) {
    if (room < 0 || Fits(base, text, room)) {
        return base;
    }
    QFont font = base;
    // The widest stretch that fits, found by halving.
    font.setStretch(kMinStretch);
    if (Fits(font, text, room)) {
        int low = kMinStretch; // fits
        int high = 100;        // does not
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            font.setStretch(middle);
            if (Fits(font, text, room)) {
                low = middle;
            } else {
                high = middle;
            }
        }
        font.setStretch(low);
        return font;
    }
    if (base.pointSizeF() <= 0) {
        return font; // a pixel-sized font: condensing is all we do
    }
    for (qreal size = base.pointSizeF() - kPointStep; size >= kMinPointSize; size -= kPointStep) {
        font.setPointSizeF(size);
        if (Fits(font, text, room)) {
            return font;
        }
    }
    font.setPointSizeF(kMinPointSize);
    return font;
}

void FitCaption(QWidget& control) {
    FitCaption(control, CaptionOf(control));
}

void FitCaption(QWidget& control, const QString& text) {
    const QFont fitting = FittingFont(control.font(), text, CaptionRoom(control));
    if (fitting != control.font()) {
        control.setFont(fitting);
    }
}

} // namespace kb
