// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window layouts are given in twips, and a caption must fit the control its
// row gives it. These measure a caption against its control: the room the
// control's style leaves for it, and the width it takes in a given font.

#include <QString>

class QFont;
class QWidget;

namespace kb {

// Captions go no smaller than this, in points, and shrink in these steps.
inline constexpr qreal kMinPointSize = 6.0;
inline constexpr qreal kPointStep = 0.5;

// The width available to the caption of a label, a check box, a push
// button, a group box's title or the closed drop-down box's entry, in
// pixels; -1 for other controls. A room set with SetCaptionRoom wins.
int CaptionRoom(const QWidget& control);

// The height available to such a caption's line, in pixels; -1 where the
// control sets no limit (a group box's title, a picture button, whose icon
// gives way to its caption).
int CaptionRoomHeight(const QWidget& control);

// Declares the room a control's caption may take where that is not the
// control's own box (a label that sizes itself to its text).
void SetCaptionRoom(QWidget& control, int pixels);

// The width `text` takes as `control` draws it in `font`.
int CaptionWidth(const QWidget& control, const QFont& font, const QString& text);

// The font, derived from `base`, in which `text` fits in `room` pixels: `base`
// itself when the text already fits. For texts that come from the records
// and must be read whole where no tool tip can help (the hint line).
QFont FittingFont(const QFont& base, const QString& text, int room);

} // namespace kb
