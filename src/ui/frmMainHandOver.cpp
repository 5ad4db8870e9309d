// SPDX-License-Identifier: GPL-3.0-or-later
// Files handed over by a later start of the program on the same settings.

#include "desktop/Desktop.h"
#include "launch/DroppedFiles.h"
#include "ui/frmMain.h"

#include <QListWidget>

namespace kb {

void frmMain::AddFiles(const std::vector<std::string>& Paths) {
    std::vector<DroppedItem> items;
    items.reserve(Paths.size());
    for (const std::string& path : Paths) {
        items.push_back({true, path});
    }
    if (const auto refusal = RefuseDrop(items)) {
        desktop_.MessageBox(*refusal, MessageIcon::Exclamation);
        return;
    }
    InsertFiles(lstFiles->count(), Paths);
}

} // namespace kb
