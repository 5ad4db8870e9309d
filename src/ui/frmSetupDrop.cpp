// SPDX-License-Identifier: GPL-3.0-or-later
// Game WADs dropped from the file manager onto the setup dialog's game list.

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/DroppedFiles.h"
#include "ui/FileDrop.h"
#include "ui/frmSetup.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

namespace kb {

bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
    if (lvwIWADs == nullptr || watched != lvwIWADs->viewport()) {
        return FixedDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls()) {
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        const std::vector<DroppedItem> items = DroppedItems(*drop->mimeData());
        if (const auto refusal = RefuseDrop(items)) {
            desktop_.MessageBox(*refusal, MessageIcon::Exclamation);
            return true;
        }
        std::vector<std::string> paths;
        for (const DroppedItem& item : items) {
            paths.push_back(item.Text);
        }
        AddGameWads(paths);
        return true;
    }
    default:
        return FixedDialog::eventFilter(watched, event);
    }
}

} // namespace kb
