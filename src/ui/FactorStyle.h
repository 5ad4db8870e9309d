// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The style's fixed-size parts grown with the layout (Twips.h): at a large
// desktop font the windows grow by the layout factor, and the check boxes'
// and radio buttons' indicators and the drop-down boxes' arrows, which the
// style otherwise draws at one size for every font, grow with the font, up
// to that factor. At a factor of 1, and at fonts up to 9 pt, every size is
// the style's own.

#include <QProxyStyle>

namespace kb {

class FactorStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Over `base`, which it owns from now on.
    explicit FactorStyle(QStyle* base);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

// Makes the application's style a FactorStyle over the one it has.
void InstallFactorStyle();

} // namespace kb
