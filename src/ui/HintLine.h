// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's hint line: the control under the mouse pointer says
// what it does there. A move resolves to the nearest named control above
// the widget under the pointer; controls without a hint keep the last one
// standing, the window and the Quick Start frame clear it.

#include "ui/ControlLayout.h"

#include <span>

#include <QHash>
#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace kb {

// The fixed hint of the control of this name, "" where it has none (the
// Settings button's names the engine and is made as it is shown).
QString FixedHintOf(const QString& ControlName);

class HintLine : public QObject {
public:
    // `line` shows the hints of `window`'s controls, which `places` names;
    // `frame` is the Quick Start frame. The hint of `settings` names the
    // engine selected in `engines`.
    HintLine(QWidget& window, QLabel& line, QWidget& frame, std::span<const ControlPlace> places,
             QPushButton& settings, QComboBox& engines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a mouse move over a widget does to the hint line.
    enum class HintRole { Clears, Keeps, Shows };

    void ShowTip(const QString& Text);
    QString HintOf(const QWidget* control) const;
    void HintAt(QWidget* widget);

    QWidget& window_;
    QLabel& line_;
    QPushButton& settings_;
    QComboBox& engines_;
    QHash<const QWidget*, HintRole> hintRoles_;
};

} // namespace kb
