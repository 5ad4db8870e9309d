// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FixedDialog.h"

#include "ui/Twips.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace kb {

// Sizes, places and focuses windows whose client area is fixed in twips. A FixedDialog keeps its
// twips size and its control table, so that a new layout factor can be applied from the same
// figures again. Showing it centres it once and then hands the focus to the first control able to
// take it. The two free functions do the same for windows that are no FixedDialog.
void CentreOnScreen(QWidget& window) {
    if (const QScreen* where = window.screen()) {
        window.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                        window.frameGeometry().size(), where->availableGeometry())
                        .topLeft());
    }
}

void FocusFirstControl(QWidget& window, QWidget* first) {
    QWidget* control = first;
    while (control != nullptr) {
        // isVisibleTo looks only at what is hidden below the window, so the answer does not depend
        // on the window being on screen yet.
        if (control->window() == &window && (control->focusPolicy() & Qt::TabFocus) != 0 &&
            control->isEnabled() && control->isVisibleTo(&window)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
        control = control->nextInFocusChain();
        if (control == first) {
            return; // round the chain without a control that can take it
        }
    }
}

FixedDialog::FixedDialog(QWidget* parent, const char* name, const QString& caption, int widthTwips,
                         int heightTwips)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      widthTwips_(widthTwips), heightTwips_(heightTwips) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setFixedSize(TwipsSize(widthTwips_, heightTwips_, LayoutFactor(*this)));
}

int FixedDialog::SetLayout(std::span<const ControlPlace> places) {
    // The span copies no rows: the table must live as long as the dialog.
    layout_ = places;
    return ApplyLayout(*this, layout_);
}

void FixedDialog::SetLayoutFactor(int factor) {
    if (factor == LayoutFactor(*this)) {
        return; // laid out at it already
    }
    // The factor is set before anything is laid out, and LayOutExtras comes last, when the size
    // and the table's controls are in place.
    kb::SetLayoutFactor(*this, factor);
    setFixedSize(TwipsSize(widthTwips_, heightTwips_, factor));
    ApplyLayout(*this, layout_);
    LayOutExtras();
}

void FixedDialog::showEvent(QShowEvent* event) {
    // Only the first time: afterwards the dialog reappears where the user left it.
    if (!shownBefore_) {
        shownBefore_ = true;
        // Moved before QDialog::showEvent, which places a dialog itself if nothing has moved it
        // yet.
        CentreOnScreen(*this);
    }
    // Before Qt's own choice, which would give the default button the focus.
    if (!event->spontaneous()) {
        FocusFirstControl(*this, firstControl_);
    }
    QDialog::showEvent(event);
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ != nullptr && cancelButton_->isEnabled()) {
            cancelButton_->click();
        }
        // Accepted even when no button was pressed: passed on, a plain Escape would make QDialog
        // reject and hide the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kb
