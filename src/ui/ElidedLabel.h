// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A one-line label for a text that comes from the records and may be longer
// than the label: it keeps the whole text (text() returns it), draws as much
// as fits with "..." at the end, and then shows the whole text as its tool
// tip. LinkLabel is such a label that opens something when clicked.

#include <QLabel>

namespace kb {

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Whether the text is drawn whole.
    bool ShowsWholeText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class LinkLabel : public ElidedLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace kb
