// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a file manager drops, read from its text/uri-list byte for byte, and
// the handling every window that takes dropped files shares.

#include "launch/DroppedFiles.h"

#include <optional>
#include <string>
#include <vector>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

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

} // namespace kb
