// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Contrast.h"

#include <algorithm>

namespace kb {

namespace {

// a to the power 0.4 for 0 < a <= 1, as the fifth root of a squared by
// Newton's method. The window's colours are checked at start-up, and
// std::pow there would map some 150 KB of the maths library's pages into
// the program for a handful of colours.
double PowerTwoFifths(double a) {
    const double square = a * a;
    double root = 1.0; // at or above the root: every step goes down to it
    for (int i = 0; i < 100; ++i) {
        const double fourth = root * root * root * root;
        const double next = (4.0 * root + square / fourth) / 5.0;
        if (next >= root) {
            break;
        }
        root = next;
    }
    return root;
}

// The sRGB channel, linear: above the knee ((c + 0.055) / 1.055) ^ 2.4.
double Channel(double c) {
    if (c <= 0.03928) {
        return c / 12.92;
    }
    const double base = (c + 0.055) / 1.055;
    return base * base * PowerTwoFifths(base);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) +
           0.0722 * Channel(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background, double least) {
    if (ContrastRatio(text, background) >= least) {
        return text;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

} // namespace kb
