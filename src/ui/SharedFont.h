// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window shows its captions in one font: the platform's font family at
// the largest size (in half points, never above the platform's own) at which
// every fixed caption of every window fits the room its control leaves it,
// in the normal cut when that fits at that size and in the semi-condensed
// cut otherwise. Headings are the same font in bold, links underlined.
//
// Fixed captions are the texts a window itself gives its labels, check
// boxes, buttons, group boxes and drop-down lists. Texts that come from the
// records (engine, game and file names, engine switches, web addresses) are
// not: their controls are marked with MarkDynamicText, and each window shows
// such a text in the shared font as best it can (see the windows).

#include <vector>

#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace kb {

struct Forms;

// The control's caption or entries come from the records and never decide
// the shared font.
void MarkDynamicText(QWidget& control);
bool HasDynamicText(const QWidget& control);

// Fixed texts the control shows at times, besides its present caption (the
// hint line's hints).
void SetFixedTexts(QWidget& control, const QStringList& texts);

// A heading: the window's font, bold.
void MakeHeading(QWidget& control);
// A web link: the window's font, underlined, dark blue, with a hand pointer.
void MakeLink(QLabel& label);

struct FixedCaption {
    const QWidget* control;
    QString text;
    int room; // pixels
};

// Every fixed caption below `window`.
std::vector<FixedCaption> FixedCaptions(const QWidget& window);

// The font the control draws with when its window has `windowFont`: the
// control keeps the weight, size, slant and underline it sets itself.
QFont CaptionFont(const QWidget& control, const QFont& windowFont);

// Whether every caption fits its room when its window has `windowFont`.
bool CaptionsFit(const std::vector<FixedCaption>& captions, const QFont& windowFont);

// The shared font, derived from `base`, for these captions.
QFont ChooseSharedFont(const QFont& base, const std::vector<FixedCaption>& captions);

// Chooses the shared font from the platform's font for every window that
// exists in `forms`, gives it to them, and returns it.
QFont ApplySharedFont(const Forms& forms);

} // namespace kb
