#pragma once

// Window layouts are fixed in twips, but the platform's UI font is often
// wider than the one those sizes were made for. Rather than let a caption be
// cut off, the few controls whose caption does not fit get a narrower cut of
// the same font (condensed first, smaller only when condensing is not enough).

#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace kb {

// The width available to a caption inside a label, a check box or a
// drop-down box, in pixels. -1 for other controls.
int CaptionRoom(const QWidget& control);

// The caption a label or a check box shows ("" for other controls).
QString CaptionOf(const QWidget& control);

// The font, derived from `base`, in which `text` fits in `room` pixels: `base`
// itself when the text already fits.
QFont FittingFont(const QFont& base, const QString& text, int room);

// The text of `texts` that is widest in `font` (the first of equals).
QString WidestText(const QFont& font, const QStringList& texts);

// Gives a label, a check box or a drop-down box the font in which `text` (by
// default its own caption) fits.
void FitCaption(QWidget& control);
void FitCaption(QWidget& control, const QString& text);

} // namespace kb
