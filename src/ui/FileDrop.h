// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a file manager drops, read from its text/uri-list byte for byte, and
// the handling every window that takes dropped files shares.

#include "launch/DroppedFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPoint>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

namespace kb {

class Desktop;

// Every address of the drop, in the dropped order.
std::vector<DroppedItem> DroppedItems(const QMimeData& Data);

// Whether a drag or drop carries files.
bool HasFiles(const QMimeData* Data);

// A drag (entering or moving) that carries files is taken as a copy;
// anything else is turned away.
void AcceptFileDrag(QDragMoveEvent& Event);

// A drop that carries files is taken as a copy and true returned; false,
// with the event left alone, for anything else.
bool TakeFileDrop(QDropEvent& Event);

// The local files of a drop, or the refusal shown and nothing.
std::optional<std::vector<std::string>> DroppedPaths(const QMimeData& Data, Desktop& desktop);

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
