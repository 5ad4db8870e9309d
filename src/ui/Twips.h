// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window layouts are given in twips (1/1440 inch). The whole program lays
// its windows out at one factor, chosen at start-up so that every fixed
// caption fits at the desktop's font (SharedFont.h): the screen has
// 15 / factor twips per pixel, so a factor of 1 gives 15 twips to a Qt
// pixel, as at 96 dpi. Qt scales on top of that for high-dpi screens.
//
// Factors are whole hundredths: 100 is a factor of 1.

#include <QRect>
#include <QSize>

class QWidget;

namespace kb {

inline constexpr int kTwipsPerPixel = 15; // at a factor of 1
inline constexpr int kUnitFactor = 100;

// One coordinate, to the nearest pixel (a half rounds up).
int TwipsToPixels(int twips, int factor);

// A control's rectangle. Edges are converted, not sizes, so that controls
// that touch in twips still touch in pixels.
QRect TwipsRect(int left, int top, int width, int height, int factor);

QSize TwipsSize(int width, int height, int factor);

// The factor a window is laid out at (a control: its window's); a factor of
// 1 for a window never given one.
int LayoutFactor(const QWidget& widget);
void SetLayoutFactor(QWidget& window, int factor);

} // namespace kb
