// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows place their controls from one table in twips: each row names a
// control (its objectName) and gives its rectangle relative to the control's
// container (its parent widget).

#include <span>

class QWidget;

namespace kb {

struct ControlPlace {
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

// Sets the geometry of every named control below `form`, at the window's
// layout factor. Returns the number of rows whose control does not exist
// (0 for a complete table).
int ApplyLayout(QWidget& form, std::span<const ControlPlace> places);

} // namespace kb
