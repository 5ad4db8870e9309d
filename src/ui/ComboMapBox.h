#pragma once

// The map box of a window as FillMapList fills it: a QComboBox whose entries
// carry the map names' own bytes, so that a name can be compared exactly.

#include "wad/MapList.h"

#include <string>

class QComboBox;

namespace kb {

class ComboMapBox : public MapBox {
public:
    explicit ComboMapBox(QComboBox& Box) : box_(Box) {}

    void Clear() override;
    void AddItem(const std::string& Item) override;

    // The name of an entry as it was added.
    static std::string ItemName(const QComboBox& Box, int Index);

private:
    QComboBox& box_;
};

} // namespace kb
