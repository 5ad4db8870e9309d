// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The map box of a window as FillMapList fills it: a QComboBox whose entries
// carry the map names' own bytes, so that a name can be compared exactly.
// The entries live in a list model of plain names, replaced whole, so that
// tens of thousands of maps fill the box at once; when the WAD holds more
// maps than listed, a last entry that cannot be chosen says so.

#include "wad/MapList.h"

#include <string>

class QComboBox;

namespace kb {

class ComboMapBox : public MapBox {
public:
    // Gives the box its model on first use.
    explicit ComboMapBox(QComboBox& Box);

    void SetMaps(MapListing Maps) override;

    // The name of an entry as it was added. The note is longer than any map
    // name can be, so it never equals one.
    static std::string ItemName(const QComboBox& Box, int Index);

private:
    QComboBox& box_;
};

} // namespace kb
