// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window layouts are given in twips (1/1440 inch; 15 twips are one pixel at
// 96 dpi). Qt works in device-independent pixels and scales those itself for
// high-dpi screens, so one twip is always 1/15 of a Qt pixel here.

#include <QRect>
#include <QSize>

namespace kb {

inline constexpr int kTwipsPerPixel = 15;

// One coordinate, to the nearest pixel.
int TwipsToPixels(int twips);

// A control's rectangle. Edges are converted, not sizes, so that controls
// that touch in twips still touch in pixels.
QRect TwipsRect(int left, int top, int width, int height);

QSize TwipsSize(int width, int height);

} // namespace kb
