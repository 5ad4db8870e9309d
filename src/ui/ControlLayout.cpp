// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlLayout.h"

#include "ui/Twips.h"

#include <QWidget>

namespace kb {

// Places a window's controls from a table, finding each by object name at any depth below the
// form; rows without a control are counted and skipped, and the rest still placed.
int ApplyLayout(QWidget& form, std::span<const ControlPlace> places) {
    const int factor = LayoutFactor(form);
    int missing = 0;
    for (const ControlPlace& place : places) {
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(place.name));
        if (control == nullptr) {
            ++missing;
            continue;
        }
        control->setGeometry(TwipsRect(place.left, place.top, place.width, place.height, factor));
    }
    return missing;
}

} // namespace kb
