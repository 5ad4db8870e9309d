// SPDX-License-Identifier: GPL-3.0-or-later
// Game WADs dropped from the file manager onto the setup dialog's game list.

#include "ui/FileDrop.h"
#include "ui/frmSetup.h"

#include <QDropEvent>
#include <QTreeWidget>

namespace kb {

// Handles drags and drops on the game list's viewport, where Qt delivers them for a scrolling
// view. They end here, even a drop that TakeFileDrop turns down; other events go on to
// FixedDialog. The null test comes first because the list exists only from the dialog's first
// showing.
bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
    if (lvwIWADs == nullptr || watched != lvwIWADs->viewport()) {
        return FixedDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        AcceptFileDrag(*static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!TakeFileDrop(*drop)) {
            return true;
        }
        if (const auto paths = DroppedPaths(*drop->mimeData(), desktop_)) {
            AddGameWads(*paths);
        }
        return true;
    }
    default:
        return FixedDialog::eventFilter(watched, event);
    }
}

} // namespace kb
