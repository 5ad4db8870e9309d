// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmSaves.h"

#include "desktop/Desktop.h"
#include "presets/PresetPlaces.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/SharedFont.h"

#include <array>

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace kb {

namespace {

// Lists the save files of one folder in a dialog, and lets the player load one, trash one or open
// the folder. ShowSaves stores what to list, and Refresh reads the folder anew and rebuilds the
// rows from saves_. The buttons, the Delete key and row activation then act on the current row,
// which SelectedSave turns into an index into saves_. Loading is not done here: the dialog hides
// itself and emits loadRequested with the save's path.
constexpr int kClientWidth = 6975;
constexpr int kClientHeight = 4395;

// Left, top, width and height, under the names the constructor gives the controls. The list and
// the last button end at the same right edge: 120 + 6735 = 5400 + 1455 = 6855, which leaves a
// margin of 120 in the width of 6975.
constexpr std::array kLayout{
    ControlPlace{"lblSaves", 180, 180, 6615, 195},
    ControlPlace{"lvwSaves", 120, 420, 6735, 3255},
    ControlPlace{"cmdLoad", 120, 3900, 1455, 375},
    ControlPlace{"cmdOpenFolder", 1695, 3900, 1695, 375},
    ControlPlace{"cmdDelete", 3510, 3900, 1455, 375},
    ControlPlace{"cmdClose", 5400, 3900, 1455, 375},
};

} // namespace

frmSaves::frmSaves(Desktop& desktop, QWidget* parent)
    : FixedDialog(parent, "frmSaves", QStringLiteral("Saves"), kClientWidth, kClientHeight),
      desktop_(desktop) {
    lblSaves = Make<QLabel>(this, "lblSaves", QStringLiteral("Saved games"));
    MarkDynamicText(*lblSaves);
    lvwSaves = Make<QTreeWidget>(this, "lvwSaves");
    lvwSaves->setAccessibleName(QStringLiteral("Saved games"));
    lvwSaves->setRootIsDecorated(false);
    lvwSaves->setUniformRowHeights(true);
    lvwSaves->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwSaves->setHeaderLabels(
        {QStringLiteral("Description"), QStringLiteral("Map"), QStringLiteral("Saved")});
    lblSaves->setBuddy(lvwSaves);
    cmdLoad = Make<QPushButton>(this, "cmdLoad", QStringLiteral("Load"));
    cmdOpenFolder = Make<QPushButton>(this, "cmdOpenFolder", QStringLiteral("Open folder"));
    cmdDelete = Make<QPushButton>(this, "cmdDelete", QStringLiteral("Delete..."));
    cmdClose = Make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));
    SetLayout(kLayout);
    setTabOrder(lvwSaves, cmdLoad);
    setTabOrder(cmdLoad, cmdOpenFolder);
    setTabOrder(cmdOpenFolder, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);
    // Has to follow SetLayout, which gives the list the width halved here.
    lvwSaves->header()->resizeSection(0, lvwSaves->width() / 2);

    cmdLoad->setDefault(true);
    SetCancelButton(cmdClose);
    SetFirstControl(lvwSaves);
    connect(lvwSaves, &QTreeWidget::itemSelectionChanged, this, &frmSaves::UpdateButtons);
    connect(lvwSaves, &QTreeWidget::itemActivated, this, &frmSaves::cmdLoad_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmSaves::cmdLoad_Click);
    connect(cmdOpenFolder, &QPushButton::clicked, this, &frmSaves::cmdOpenFolder_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSaves::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The Delete key in the list is the button's (eventFilter).
    lvwSaves->installEventFilter(this);
}

// The arguments are kept in fields because Refresh takes none and must be able to list the same
// folder again later. All of them are set before Refresh, which reads them, and the window is
// shown only once it is filled.
void frmSaves::ShowSaves(const std::string& PresetName, const std::string& Folder,
                         const std::string& Pattern, bool CanLoad, const ShownMaps& Maps) {
    setWindowTitle(ToQt("Saves of " + PresetName));
    lblSaves->setText(ToQt("Saved games of " + PresetName + ", newest first"));
    folder_ = Folder;
    pattern_ = Pattern;
    canLoad_ = CanLoad;
    maps_ = Maps;
    Refresh();
    show();
    raise();
    activateWindow();
}

void frmSaves::Refresh() {
    // Without a pattern the folder is not searched and the list stays empty.
    saves_ = pattern_.empty() ? std::vector<SaveGame>() : ListSaves(folder_, pattern_);
    std::vector<std::string> maps;
    maps.reserve(saves_.size());
    for (const SaveGame& save : saves_) {
        maps.push_back(save.Map);
    }
    // Translates all map names in one call. The function must return as many names as it was
    // given, in the same order, since the rows below pick theirs by index. An empty function
    // leaves the names as the saves hold them.
    if (maps_) {
        maps = maps_(maps);
    }
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(saves_.size()));
    for (std::size_t i = 0; i < saves_.size(); ++i) {
        const SaveGame& save = saves_[i];
        // A save that was not understood, or has no description, goes by its file name.
        const QString description = save.Understood && !save.Description.empty()
                                        ? ToQt(save.Description)
                                        : ToQt(save.FileName);
        const QString when =
            locale.toString(QDateTime::fromSecsSinceEpoch(save.ModifiedTime), QLocale::ShortFormat);
        items.push_back(new QTreeWidgetItem({description, ToQt(maps[i]), when}));
    }
    lvwSaves->clear();
    lvwSaves->addTopLevelItems(items);
    if (!items.isEmpty()) {
        lvwSaves->setCurrentItem(items.front());
    }
    // Called directly because a list that was empty and stays empty changes no selection, so no
    // signal would disable the buttons.
    UpdateButtons();
}

bool frmSaves::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwSaves && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        cmdDelete_Click();
        return true;
    }
    return FixedDialog::eventFilter(watched, event);
}

// Rows stand in the order of saves_, so a row number is also an index there; sorting the widget by
// itself would break this. Gives -1 when no row is current or the row lies outside saves_.
int frmSaves::SelectedSave() const {
    QTreeWidgetItem* item = lvwSaves->currentItem();
    const int row = item != nullptr ? lvwSaves->indexOfTopLevelItem(item) : -1;
    return row >= 0 && row < static_cast<int>(saves_.size()) ? row : -1;
}

void frmSaves::UpdateButtons() {
    const bool selected = SelectedSave() >= 0;
    cmdLoad->setEnabled(selected && canLoad_);
    cmdDelete->setEnabled(selected);
}

void frmSaves::cmdLoad_Click() {
    const int save = SelectedSave();
    // Activating a row gets here even while the Load button is disabled, so both conditions are
    // tested again.
    if (save < 0 || !canLoad_) {
        return;
    }
    // A copy, so the path stays valid if a receiver of the signal has the list read again.
    const std::string path = saves_[static_cast<std::size_t>(save)].Path;
    hide();
    emit loadRequested(path);
}

void frmSaves::cmdOpenFolder_Click() {
    // A preset that has not started a game yet has no folder.
    if (const std::string problem = MakePresetFolder(folder_); !problem.empty()) {
        desktop_.MessageBox(problem, MessageIcon::Exclamation);
        return;
    }
    if (!desktop_.OpenDocument(folder_)) {
        desktop_.MessageBox("The desktop could not open the folder " + folder_ + ".",
                            MessageIcon::Exclamation);
    }
}

void frmSaves::cmdDelete_Click() {
    const int save = SelectedSave();
    // The Delete key calls this without regard to the button's state, so an empty list must be
    // caught here.
    if (save < 0) {
        return;
    }
    const SaveGame& chosen = saves_[static_cast<std::size_t>(save)];
    // A save described as "Bridge" in the file a.sav is asked about as "Bridge (a.sav)".
    const std::string name = chosen.Description.empty()
                                 ? chosen.FileName
                                 : chosen.Description + " (" + chosen.FileName + ")";
    if (!desktop_.AskYesNo("Move the save " + name + " to the trash?")) {
        return;
    }
    if (!desktop_.MoveToTrash(chosen.Path)) {
        desktop_.MessageBox("Kestrelbay could not move " + chosen.Path + " to the trash.",
                            MessageIcon::Exclamation);
    }
    // Runs after a failed move too, so the list shows what the folder holds now. It replaces
    // saves_, so chosen must not be used beyond this point.
    Refresh();
}

} // namespace kb
