// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files dropped from a file manager, the one way every window takes them:
// the text/uri-list read byte for byte, a drop refused whole with the reason
// when it holds anything but local files.

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPoint>

class QWidget;

namespace kb {

class Desktop;

// Takes the files dropped onto one widget: a drag that carries files is
// taken as a copy, and the drop's local files go to `take` with the place of
// the drop in the widget; a drop refused whole says why and hands on
// nothing. Other drags are turned away, or with `PassOn` left to the widget
// (a list that moves its own rows). Lives as long as the widget.
class FileDropTarget : public QObject {
public:
    using Take = std::function<void(const std::vector<std::string>& Paths, QPoint At)>;
    enum class OtherDrags { TurnAway, PassOn };

    FileDropTarget(QWidget& target, Desktop& desktop, Take take,
                   OtherDrags others = OtherDrags::TurnAway);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Desktop& desktop_;
    Take take_;
    OtherDrags others_;
};

} // namespace kb
