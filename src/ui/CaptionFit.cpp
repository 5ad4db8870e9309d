#include "ui/CaptionFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

namespace kb {

namespace {

// Below this a caption becomes hard to read; past it, it may be cut off.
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
    if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        return box->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
            .width();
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
    // Two widths only: fewer distinct fonts mean fewer font engines and glyph
    // caches to build at start-up, and fitted captions look alike.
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
    for (qreal size = base.pointSizeF() - kPointStep; size >= kMinPointSize; size -= kPointStep) {
        font.setPointSizeF(size);
        if (Fits(font, text, room)) {
            return font;
        }
    }
    font.setPointSizeF(kMinPointSize);
    return font;
}

QString WidestText(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    QString widest;
    int widestAdvance = -1;
    for (const QString& text : texts) {
        const int advance = metrics.horizontalAdvance(text);
        if (advance > widestAdvance) {
            widest = text;
            widestAdvance = advance;
        }
    }
    return widest;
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
