// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ComboMapBox.h"

#include "ui/QtText.h"

#include <utility>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QComboBox>
#include <QListView>

namespace kb {

namespace {

// The maps as plain names; Qt's texts are made only for the entries shown.
class MapListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetMaps(MapListing maps) {
        beginResetModel();
        maps_ = std::move(maps);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid()) {
            return 0;
        }
        return static_cast<int>(maps_.Names.size()) + (maps_.More ? 1 : 0);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount(QModelIndex())) {
            return {};
        }
        const auto row = static_cast<std::size_t>(index.row());
        const bool note = row == maps_.Names.size();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return note ? QStringLiteral("(more maps in the WAD than the list can hold)")
                        : ToQt(maps_.Names[row]);
        case Qt::UserRole:
            // Kept as bytes, which a name that is no valid text would not
            // survive a round trip through.
            if (!note) {
                const std::string& name = maps_.Names[row];
                return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
            }
            return {};
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) {
            return Qt::NoItemFlags;
        }
        // Neither the mouse nor the keys select the note.
        return static_cast<std::size_t>(index.row()) < maps_.Names.size()
                   ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                   : Qt::ItemNeverHasChildren;
    }

private:
    MapListing maps_;
};

} // namespace

ComboMapBox::ComboMapBox(QComboBox& Box) : box_(Box) {
    if (dynamic_cast<MapListModel*>(box_.model()) == nullptr) {
        box_.setModel(new MapListModel(&box_));
        // Every entry is one line of the same height: the open list need
        // not measure each of thousands.
        if (auto* list = qobject_cast<QListView*>(box_.view())) {
            list->setUniformItemSizes(true);
        }
    }
}

void ComboMapBox::SetMaps(MapListing Maps) {
    static_cast<MapListModel*>(box_.model())->SetMaps(std::move(Maps));
}

std::string ComboMapBox::ItemName(const QComboBox& Box, int Index) {
    const QVariant data = Box.itemData(Index);
    if (data.typeId() == QMetaType::QByteArray) {
        return data.toByteArray().toStdString();
    }
    return FromQt(Box.itemText(Index));
}

} // namespace kb
