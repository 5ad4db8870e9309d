// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frame every dialog shares: a fixed client area given in twips, centred
// on the screen when first shown, hidden (never destroyed) when closed, so
// that it keeps its state between showings. Enter presses the default button
// unless another button has the focus; Escape presses the cancel button, and
// does nothing in a dialog without one. Each showing starts with the focus
// on the control with the first tab position, never on the default button
// for its own sake.

#include "ui/ControlLayout.h"

#include <span>

#include <QDialog>

class QPushButton;
class QWidget;

namespace kb {

// Moves a top-level window to the middle of its screen's free area.
void CentreOnScreen(QWidget& window);

// Gives the focus to `first`, the control with the first tab position, or
// when it cannot take it (hidden, disabled) to the next one in tab order
// that can. Windows do this each time they are shown: a reflex Enter then
// presses no button the user did not mean.
void FocusFirstControl(QWidget& window, QWidget* first);

class FixedDialog : public QDialog {
    Q_OBJECT

public:
    // `name` is the window's established name (its objectName).
    FixedDialog(QWidget* parent, const char* name, const QString& caption, int widthTwips,
                int heightTwips);

    // Lays the dialog out again at `factor` (Twips.h): its size and every
    // control of its table.
    void SetLayoutFactor(int factor);

protected:
    // The dialog's table; applied now and at every new factor. Returns the
    // number of rows whose control does not exist.
    int SetLayout(std::span<const ControlPlace> places);
    // What a dialog places itself besides its table, after each new factor.
    virtual void LayOutExtras() {}

    // Escape presses `button`; nullptr (the default) makes Escape do nothing.
    void SetCancelButton(QPushButton* button) { cancelButton_ = button; }
    // The control with the first tab position: it has the focus whenever the
    // dialog is shown (not when the window system shows it again).
    void SetFirstControl(QWidget* control) { firstControl_ = control; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int widthTwips_;
    int heightTwips_;
    std::span<const ControlPlace> layout_;
    QPushButton* cancelButton_ = nullptr;
    QWidget* firstControl_ = nullptr;
    bool shownBefore_ = false;
};

} // namespace kb
