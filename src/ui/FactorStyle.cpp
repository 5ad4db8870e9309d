// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FactorStyle.h"

#include "ui/Twips.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QStyleOption>
#include <QWidget>

namespace kb {

namespace {

// How much larger than at a factor of 1 the style's fixed parts are drawn
// for the widget, in hundredths: as much as its font has grown over the
// 9 pt the style sizes them for (a desktop's usual font), but no more than
// the layout factor of its window, and never smaller. The factor alone
// would be too much: it also grows for a font that is only wider.
constexpr double kStylePoints = 9.0;

int GrowthOf(const QWidget* widget) {
    if (widget == nullptr) {
        return kUnitFactor;
    }
    const int factor = LayoutFactor(*widget);
    const double font = QFontInfo(widget->font()).pointSizeF() / kStylePoints;
    return std::clamp(static_cast<int>(std::lround(font * kUnitFactor)), kUnitFactor,
                      std::max(factor, kUnitFactor));
}

int Scaled(int pixels, int growth) {
    return static_cast<int>(std::lround(static_cast<double>(pixels) * growth / kUnitFactor));
}

} // namespace

FactorStyle::FactorStyle(QStyle* base) : QProxyStyle(base) {}

int FactorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return Scaled(size, GrowthOf(widget));
    default:
        return size;
    }
}

QRect FactorStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl part, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const int growth = GrowthOf(widget);
    if (control != CC_ComboBox || growth == kUnitFactor ||
        (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField)) {
        return rect;
    }
    // The arrow's button widens at the box's far end; the entry field gives
    // up what it gains.
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    const int extra = Scaled(arrow.width(), growth) - arrow.width();
    const bool leftToRight = option->direction != Qt::RightToLeft;
    if (part == SC_ComboBoxArrow) {
        return leftToRight ? rect.adjusted(-extra, 0, 0, 0) : rect.adjusted(0, 0, extra, 0);
    }
    return leftToRight ? rect.adjusted(0, 0, -extra, 0) : rect.adjusted(extra, 0, 0, 0);
}

void FactorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    const int growth = GrowthOf(widget);
    if (control != CC_ComboBox || box == nullptr || growth == kUnitFactor) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The style sizes the arrow for the font's resolution: told the font is
    // as much finer as the arrow's button grew, it draws the arrow that much
    // larger, and sharp.
    const qreal finerDpi = option->fontMetrics.fontDpi() * growth / kUnitFactor;
    QImage finer(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = qRound(finerDpi / 0.0254);
    finer.setDotsPerMeterX(dotsPerMetre);
    finer.setDotsPerMeterY(dotsPerMetre);
    QStyleOptionComboBox larger = *box;
    larger.fontMetrics = QFontMetrics(widget->font(), &finer);
    QProxyStyle::drawComplexControl(control, &larger, painter, widget);
}

void InstallFactorStyle() {
    if (qobject_cast<FactorStyle*>(QApplication::style()) == nullptr) {
        // Over the style itself, which it takes over (Qt deletes a replaced
        // style only while the application owns it).
        QApplication::setStyle(new FactorStyle(QApplication::style()));
    }
}

} // namespace kb
