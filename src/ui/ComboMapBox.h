// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The map box of a window as FillMapList fills it: a QComboBox whose entries
// carry the map names' own bytes, so that a name can be compared exactly.
// The entries live in a list model of plain names, replaced whole, so that
// tens of thousands of maps fill the box at once; when the WAD holds more
// maps than listed, a last entry that cannot be chosen says so. The open
// list shows each map's title after its name; the box's own line, which the
// user types into, holds the name alone.

#include "wad/MapList.h"

#include <string>
#include <vector>

class QComboBox;

namespace kb {

class ComboMapBox : public MapBox {
public:
    // Gives the box its model on first use.
    explicit ComboMapBox(QComboBox& Box);

    void SetMaps(MapListing Maps) override;
    // One title per map ("" for none), in the list's order. The entries, the
    // selection and the text in the box stay.
    void SetTitles(std::vector<std::string> Titles);

    // The name of an entry as it was added. The note is longer than any map
    // name can be, so it never equals one.
    static std::string ItemName(const QComboBox& Box, int Index);

private:
    QComboBox& box_;
};

} // namespace kb
