// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Twips.h"

#include <QVariant>
#include <QWidget>

namespace kb {

namespace {

constexpr const char* kFactorProperty = "kbLayoutFactor";

} // namespace

int TwipsToPixels(int twips, int factor) {
    // Round half up, also for negative coordinates (controls may start above
    // their container's top edge). Twips times factor stays far inside an
    // int for any window.
    const int scaled = twips * factor;
    const int unit = kTwipsPerPixel * kUnitFactor;
    const int q = scaled / unit;
    const int r = scaled % unit;
    if (r >= 0) {
        return r * 2 >= unit ? q + 1 : q;
    }
    return -r * 2 > unit ? q - 1 : q;
}

QRect TwipsRect(int left, int top, int width, int height, int factor) {
    const int x0 = TwipsToPixels(left, factor);
    const int y0 = TwipsToPixels(top, factor);
    const int x1 = TwipsToPixels(left + width, factor);
    const int y1 = TwipsToPixels(top + height, factor);
    return {x0, y0, x1 - x0, y1 - y0};
}

QSize TwipsSize(int width, int height, int factor) {
    return {TwipsToPixels(width, factor), TwipsToPixels(height, factor)};
}

int LayoutFactor(const QWidget& widget) {
    const QVariant factor = widget.window()->property(kFactorProperty);
    return factor.isValid() ? factor.toInt() : kUnitFactor;
}

void SetLayoutFactor(QWidget& window, int factor) {
    window.setProperty(kFactorProperty, factor);
}

} // namespace kb
