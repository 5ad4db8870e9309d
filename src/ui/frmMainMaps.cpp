// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's map box: filled from the selected game with the maps'
// titles, and the first-map action, which puts the lowest map of an
// additional file into it.

#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "maptitles/TitleLookup.h"
#include "text/AsciiText.h"
#include "ui/ComboMapBox.h"
#include "ui/MapTitlesPart.h"
#include "ui/PictureButton.h"
#include "ui/QtText.h"
#include "ui/frmMain.h"
#include "wad/MapList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace kb {

void frmMain::ConnectMaps() {
    // A typed name picks no entry: no completion from the list, and when
    // the typing ends (Enter, Tab, a click elsewhere) the box does not look
    // the name up among the entries, which would select and store the entry
    // of that name. Only a choice from the list stores the map.
    cmbMaps->setCompleter(nullptr);
    cmbMaps->setDuplicatesEnabled(true);
    QObject::disconnect(cmbMaps->lineEdit(), &QLineEdit::editingFinished, cmbMaps, nullptr);
    QObject::disconnect(cmbMaps->lineEdit(), &QLineEdit::returnPressed, cmbMaps, nullptr);
    connect(cmdGetMapLump, &QPushButton::clicked, this, &frmMain::itmUseFirstMap_Click);
    connect(itmUseFirstMap, &QAction::triggered, this, &frmMain::itmUseFirstMap_Click);
    // The titles come a moment later, read on a thread of their own: a
    // game's or a file's text lumps never hold up the window.
    mapTitles_ =
        new MapTitlesPart(*this, ReadMapTitles(DataFolder(state_) + "/maptitles.cfg"), this);
    connect(mapTitles_, &MapTitlesPart::titlesArrived, this,
            [this](const std::vector<std::string>& titles) {
                ComboMapBox(*cmbMaps).SetTitles(titles);
            });
}

void frmMain::cmbIWADs_Click() {
    const int game = cmbIWADs->currentIndex();
    WriteIndex("iwad", game);
    if (game >= state_.IWadCount()) {
        return;
    }
    // The map keeps its position, not its name: the third map stays third.
    int position = MapIndex();
    ComboMapBox maps(*cmbMaps);
    FillMapList(state_.IWads[static_cast<std::size_t>(game)].Value, maps);
    std::vector<std::string> names;
    for (int i = 0; i < cmbMaps->count(); ++i) {
        names.push_back(ComboMapBox::ItemName(*cmbMaps, i));
    }
    mapTitles_->ListGame(state_.IWads[static_cast<std::size_t>(game)].Value, std::move(names),
                         state_.PWads.Items());
    if (position < 0 || position >= cmbMaps->count()) {
        position = 0;
    }
    SelectEntry(cmbMaps, position);
}

void frmMain::RefreshMapTitles() {
    mapTitles_->FilesChanged(state_.PWads.Items());
}

void frmMain::cmbMaps_Click() {
    WriteIndex("map", cmbMaps->currentIndex());
}

int frmMain::MapIndex() const {
    // A name typed over the selected entry replaces it: the box keeps the
    // entry's index, but no entry is shown any more.
    const int index = cmbMaps->currentIndex();
    return index >= 0 && cmbMaps->currentText() == cmbMaps->itemText(index) ? index : -1;
}

std::string frmMain::MapName() const {
    // The shown name: a selected entry, or a name typed or put there that
    // matches no entry.
    const int index = MapIndex();
    return index >= 0 ? ComboMapBox::ItemName(*cmbMaps, index) : FromQt(cmbMaps->currentText());
}

void frmMain::itmUseFirstMap_Click() {
    const int file = SelectedFile();
    if (file < 0) {
        return;
    }
    const std::string& path = state_.PWads.Item(file);
    const std::optional<std::string> best = LowestMapOfFile(path);
    if (!best) {
        desktop_.MessageBox("There are no map lumps in " + AsciiLower(path) + ".",
                            MessageIcon::Information);
        return;
    }
    for (int i = 0; i < cmbMaps->count(); ++i) {
        if (ComboMapBox::ItemName(*cmbMaps, i) == *best) {
            SelectEntry(cmbMaps, i);
            return;
        }
    }
    desktop_.MessageBox("Warning: The map " + *best +
                            " does not appear in the game WAD.\r\n"
                            "Make sure you have selected the game WAD matching the one needed "
                            "for " +
                            AsciiLower(path) + ".",
                        MessageIcon::Exclamation);
    // Shown, so that Run takes it, but not stored: it is no entry of the list.
    cmbMaps->setCurrentIndex(-1);
    cmbMaps->setEditText(ToQt(*best));
}

} // namespace kb
