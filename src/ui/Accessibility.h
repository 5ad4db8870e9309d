// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told, where Qt's own accessibility falls short on
// Linux: a drop-down box is named by its label (Qt names it by its current
// text there), and an open pop-up menu is one of the program's windows (Qt
// leaves pop-ups out of the application's children, so a reader walking the
// program's windows over AT-SPI never meets one). Installed once, before the
// first window is made.

class QLabel;
class QWidget;

namespace kb {

void InstallAccessibility();

// Names Control by Label, the caption beside it: the label becomes its
// buddy (the "labelled by" a reader follows) and its text Control's
// accessible name, also for the text field of a box that takes typing.
void NameByLabel(QLabel& Label, QWidget& Control);

} // namespace kb
