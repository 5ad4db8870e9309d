// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a file manager drops, read from its text/uri-list byte for byte.

#include "launch/DroppedFiles.h"

#include <vector>

class QMimeData;

namespace kb {

// Every address of the drop, in the dropped order.
std::vector<DroppedItem> DroppedItems(const QMimeData& Data);

} // namespace kb
