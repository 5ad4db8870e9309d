// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text colours that stay readable on a background whatever the desktop's
// palette makes of both.

#include <QColor>

namespace kb {

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// `text` where it has at least `least` contrast to `background`; else black or
// white, whichever has more.
QColor ReadableOn(const QColor& text, const QColor& background, double least);

} // namespace kb
