// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window makes its controls the same way: a child of its container,
// named with the control's established name (the layout tables, the shared
// font and the tests find controls by it).

#include <QString>
#include <QWidget>

namespace kb {

template <typename T>
T* Make(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A label, button or check box showing `caption`.
template <typename T>
T* Make(QWidget* parent, const char* name, const QString& caption) {
    T* control = Make<T>(parent, name);
    control->setText(caption);
    return control;
}

} // namespace kb
