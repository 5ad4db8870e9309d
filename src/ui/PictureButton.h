// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A push button that shows its icon above its caption (or the icon alone).
// Being a QPushButton, it takes part in a dialog's default-button handling:
// Enter presses it while it has the focus.

#include <QPushButton>

namespace kb {

class PictureButton : public QPushButton {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);

    // The square the icon is drawn in: iconSize(), or less when the button is
    // too small to show that much above its caption.
    int IconExtent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ContentsRect() const;
    int CaptionHeight() const;
};

} // namespace kb
