// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window shows its captions in the desktop's own font at its own size
// (headings in bold, links underlined), and the whole program is laid out
// at one factor (Twips.h): the smallest at which every fixed caption fits
// the room its control leaves it at that font. Only where the screen cannot
// hold the windows at that factor is the factor capped at what it can hold,
// and then the font made smaller until the captions fit.
//
// Fixed captions are the texts a window itself gives its labels, check
// boxes, buttons, group boxes and drop-down lists. Texts that come from the
// records (engine, game and file names, engine switches, web addresses) are
// not: their controls are marked with MarkDynamicText, and each window shows
// such a text in the shared font as best it can (see the windows).

#include <functional>
#include <vector>

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace kb {

struct Forms;

// The control's caption or entries come from the records and never decide
// the layout.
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
    int room;       // pixels
    int roomHeight; // pixels; -1 where the height is no limit
};

// Every fixed caption below `window`, with its room at the present layout.
std::vector<FixedCaption> FixedCaptions(const QWidget& window);

// The font the control draws with when its window has `windowFont`: the
// control keeps the weight, size, slant and underline it sets itself.
QFont CaptionFont(const QWidget& control, const QFont& windowFont);

// Whether every caption fits its room when its window has `windowFont`.
bool CaptionsFit(const std::vector<FixedCaption>& captions, const QFont& windowFont);

// Factors go up in these steps (hundredths).
inline constexpr int kFactorStep = 5;

struct SharedLayout {
    int factor;
    QFont font;
};

// Lays every window out at `factor` and gives their fixed captions there,
// always the same captions in the same order.
using CaptionsAt = std::function<std::vector<FixedCaption>(int factor)>;

// The smallest factor from 1 up, in steps, at which every caption fits in
// `desktop`; when even `mostFactor` is too small, `mostFactor` with the
// largest size of `desktop` (in half points) at which they fit there.
SharedLayout ChooseSharedLayout(const QFont& desktop, int mostFactor, const CaptionsAt& captionsAt);

// The largest factor, in steps and never below 1, at which windows of these
// sizes at a factor of 1 fit `available` with room for their frames.
int MostFactor(const std::vector<QSize>& sizesAtUnit, QSize available);

// Chooses the layout for every window that exists in `forms` from the
// desktop's font and the screen of the main window, lays them out at its
// factor, gives them its font, and returns it.
SharedLayout ApplySharedLayout(const Forms& forms);

} // namespace kb
