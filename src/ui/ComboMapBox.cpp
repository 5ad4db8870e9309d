#include "ui/ComboMapBox.h"

#include "desktop/qt/QtText.h"

#include <QByteArray>
#include <QComboBox>

namespace kb {

void ComboMapBox::Clear() {
    box_.clear();
}

void ComboMapBox::AddItem(const std::string& Item) {
    // Shown as text; kept as bytes, which a name that is no valid text
    // would not survive a round trip through.
    box_.addItem(ToQt(Item), QByteArray(Item.data(), static_cast<qsizetype>(Item.size())));
}

std::string ComboMapBox::ItemName(const QComboBox& Box, int Index) {
    const QVariant data = Box.itemData(Index);
    if (data.typeId() == QMetaType::QByteArray) {
        return data.toByteArray().toStdString();
    }
    return FromQt(Box.itemText(Index));
}

} // namespace kb
