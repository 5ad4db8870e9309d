// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Twips.h"

namespace kb {

int TwipsToPixels(int twips) {
    // Round half up, also for negative coordinates (controls may start above
    // their container's top edge).
    const int q = twips / kTwipsPerPixel;
    const int r = twips % kTwipsPerPixel;
    if (r >= 0) {
        return r * 2 >= kTwipsPerPixel ? q + 1 : q;
    }
    return -r * 2 > kTwipsPerPixel ? q - 1 : q;
}

QRect TwipsRect(int left, int top, int width, int height) {
    const int x0 = TwipsToPixels(left);
    const int y0 = TwipsToPixels(top);
    const int x1 = TwipsToPixels(left + width);
    const int y1 = TwipsToPixels(top + height);
    return {x0, y0, x1 - x0, y1 - y0};
}

QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace kb
