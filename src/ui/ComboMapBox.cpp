// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ComboMapBox.h"

#include "ui/QtText.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QComboBox>
#include <QFontMetrics>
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
        titles_.clear();
        endResetModel();
    }

    void SetTitles(std::vector<std::string> titles) {
        titles.resize(maps_.Names.size());
        if (titles == titles_ || (titles_.empty() && std::all_of(titles.begin(), titles.end(),
                                                                 [](const std::string& title) {
                                                                     return title.empty();
                                                                 }))) {
            return;
        }
        titles_ = std::move(titles);
        if (!titles_.empty()) {
            emit dataChanged(index(0), index(static_cast<int>(titles_.size()) - 1));
        }
    }

    // The widest of the shown texts with a title, measured for at most the
    // first thousand.
    int WidestTitled(const QFontMetrics& metrics) const {
        int widest = 0;
        int measured = 0;
        for (std::size_t row = 0; row < titles_.size() && measured < 1000; ++row) {
            if (!titles_[row].empty()) {
                widest = std::max(widest, metrics.horizontalAdvance(Shown(row)));
                ++measured;
            }
        }
        return widest;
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
        if (note) {
            if (role == Qt::DisplayRole || role == Qt::EditRole) {
                return QStringLiteral("(more maps in the WAD than the list can hold)");
            }
            return {};
        }
        switch (role) {
        case Qt::DisplayRole:
            return Shown(row);
        case Qt::EditRole:
            // What an editable box puts into its line: the name alone, so
            // that choosing, typing and the name Run passes on stay as they
            // are without titles.
            return ToQt(maps_.Names[row]);
        case Qt::UserRole: {
            // Kept as bytes, which a name that is no valid text would not
            // survive a round trip through.
            const std::string& name = maps_.Names[row];
            return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
        }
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
    QString Shown(std::size_t row) const {
        if (row < titles_.size() && !titles_[row].empty()) {
            // The name first, so that typing in the open list still finds it.
            return ToQt(maps_.Names[row]) + QStringLiteral("  ") + ToQt(titles_[row]);
        }
        return ToQt(maps_.Names[row]);
    }

    MapListing maps_;
    std::vector<std::string> titles_; // empty, or one per name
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

void ComboMapBox::SetTitles(std::vector<std::string> Titles) {
    auto* model = static_cast<MapListModel*>(box_.model());
    // A change of an entry's data rewrites the box's line from the selected
    // entry: what the user typed there stays.
    const QString shown = box_.currentText();
    model->SetTitles(std::move(Titles));
    if (box_.isEditable() && box_.currentText() != shown) {
        box_.setEditText(shown);
    }
    // The open list is as wide as its titled entries need, within reason;
    // never narrower than the box.
    const int widest = model->WidestTitled(box_.view()->fontMetrics());
    box_.view()->setMinimumWidth(std::min(
        widest + 4 * box_.view()->fontMetrics().averageCharWidth(), std::max(box_.width(), 640)));
}

std::string ComboMapBox::ItemName(const QComboBox& Box, int Index) {
    const QVariant data = Box.itemData(Index);
    if (data.typeId() == QMetaType::QByteArray) {
        return data.toByteArray().toStdString();
    }
    return FromQt(Box.itemText(Index));
}

} // namespace kb
