// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmSetup.h"

#include "config/Discovery.h"
#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "settings/SettingValue.h"
#include "text/AsciiText.h"
#include "text/PathText.h"
#include "ui/Accessibility.h"
#include "ui/ControlLayout.h"
#include "ui/FileDrop.h"
#include "ui/Forms.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/Twips.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/modDialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace kb {

namespace {

constexpr int kClientWidth = 6075;
constexpr int kClientHeight = 6195;

constexpr std::array kLayout{
    ControlPlace{"lblIWADs", 240, 180, 1155, 195},
    ControlPlace{"lvwIWADs", 180, 420, 5715, 1755},
    ControlPlace{"cmdRename", 2040, 2220, 1215, 315},
    ControlPlace{"cmdRemove", 3360, 2220, 1215, 315},
    ControlPlace{"cmdAdd", 4680, 2220, 1215, 315},
    ControlPlace{"lblEngines", 240, 2940, 675, 195},
    ControlPlace{"lvwEngines", 180, 3180, 5715, 1755},
    ControlPlace{"cmdPath", 3240, 4980, 1275, 315},
    ControlPlace{"cmdEngineSettings", 4620, 4980, 1275, 315},
    ControlPlace{"cmdOK", 4320, 5640, 1575, 375},
};

// The "Name" column; "File" takes the rest of the list.
constexpr int kNameColumnWidth = 1500;

constexpr const char* kWadFilter = "WAD files (*.wad)|*.wad|All files (*.*)|*.*";
constexpr std::uint32_t kAddFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;

QTreeWidget* MakeList(QWidget* parent, const char* name) {
    auto* list = Make<QTreeWidget>(parent, name);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("File")});
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsMovable(false);
    // A click beside the rows would leave none selected; the current row
    // stays the selected one.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [list] {
        if (list->selectedItems().isEmpty() && list->currentItem() != nullptr) {
            list->currentItem()->setSelected(true);
        }
    });
    return list;
}

// The selected row, counted from 0; -1 for none.
int SelectedRow(const QTreeWidget& list) {
    QTreeWidgetItem* current = list.currentItem();
    return current != nullptr ? list.indexOfTopLevelItem(current) : -1;
}

void SelectRow(QTreeWidget& list, int row) {
    if (QTreeWidgetItem* item = list.topLevelItem(row)) {
        list.setCurrentItem(item);
        item->setSelected(true);
    }
}

void AddRow(QTreeWidget& list, const std::string& name, const std::string& file) {
    auto* item = new QTreeWidgetItem(&list, {ToQt(name), ToQt(file)});
    // Long names and paths are cut in their columns; the tool tip has them whole.
    item->setToolTip(0, item->text(0));
    item->setToolTip(1, item->text(1));
}

// Refills a list, selecting the first row, then the remembered one if it
// still exists.
template <typename Fill>
void Refill(QTreeWidget& list, Fill fill) {
    const int remembered = SelectedRow(list);
    const QSignalBlocker quiet(&list);
    list.clear();
    fill();
    SelectRow(list, 0);
    if (remembered >= 0 && remembered < list.topLevelItemCount()) {
        SelectRow(list, remembered);
    }
}

} // namespace

frmSetup::frmSetup(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : FixedDialog(parent, "frmSetup", QStringLiteral("Program setup"), kClientWidth, kClientHeight),
      state_(state), desktop_(desktop), forms_(forms) {
    CreateControls();
    // The two lists come when they are first filled (CreateLists).
    SetLayout(kLayout);

    cmdOK->setDefault(true);
    connect(cmdAdd, &QPushButton::clicked, this, &frmSetup::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmSetup::cmdRemove_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmSetup::cmdRename_Click);
    connect(cmdPath, &QPushButton::clicked, this, &frmSetup::cmdPath_Click);
    connect(cmdEngineSettings, &QPushButton::clicked, this, &frmSetup::cmdEngineSettings_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetup::cmdOK_Click);
}

frmSetup::~frmSetup() = default;

void frmSetup::CreateControls() {
    lblIWADs = Make<QLabel>(this, "lblIWADs", QStringLiteral("Game WADs"));
    cmdRename = Make<QPushButton>(this, "cmdRename", QStringLiteral("Rename"));
    cmdRemove = Make<QPushButton>(this, "cmdRemove", QStringLiteral("Remove"));
    cmdAdd = Make<QPushButton>(this, "cmdAdd", QStringLiteral("Add"));

    lblEngines = Make<QLabel>(this, "lblEngines", QStringLiteral("Engines"));
    cmdPath = Make<QPushButton>(this, "cmdPath", QStringLiteral("Path..."));
    cmdEngineSettings = Make<QPushButton>(this, "cmdEngineSettings", QStringLiteral("Settings..."));

    cmdOK = Make<QPushButton>(this, "cmdOK", QStringLiteral("Accept"));
}

void frmSetup::CreateLists() {
    // Made when the dialog is first shown: two list views with their headers
    // cost more than every other control of the dialogs together, and a
    // user may never open the dialog. Only this dialog changes what they
    // show, so they show the same as if start-up had filled them.
    lvwIWADs = MakeList(this, "lvwIWADs");
    lvwEngines = MakeList(this, "lvwEngines");
    // The dialog is on its way to the screen: new children must be shown.
    lvwIWADs->show();
    lvwEngines->show();
    NameByLabel(*lblIWADs, *lvwIWADs);
    NameByLabel(*lblEngines, *lvwEngines);
    const int missing = SetLayout(kLayout);
    Q_ASSERT(missing == 0);
    (void)missing;
    LayOutExtras();
    SetTabOrder();
    SetFirstControl(lvwIWADs);
    connect(lvwIWADs, &QTreeWidget::itemDoubleClicked, this, &frmSetup::cmdRename_Click);
    new FileDropTarget(*lvwIWADs->viewport(), desktop_,
                       [this](const std::vector<std::string>& Paths, QPoint) { AddGames(Paths); });
    connect(lvwEngines, &QTreeWidget::itemDoubleClicked, this, &frmSetup::cmdEngineSettings_Click);
}

void frmSetup::LayOutExtras() {
    const int factor = LayoutFactor(*this);
    for (QTreeWidget* list : {lvwIWADs, lvwEngines}) {
        if (list != nullptr) {
            list->setColumnWidth(0, TwipsToPixels(kNameColumnWidth, factor));
        }
    }
}

void frmSetup::SetTabOrder() {
    const std::array<QWidget*, 8> order{lvwIWADs,   cmdRename, cmdRemove,         cmdAdd,
                                        lvwEngines, cmdPath,   cmdEngineSettings, cmdOK};
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // The lists came last; from Accept the keyboard goes round to the first.
    setTabOrder(order.back(), order.front());
}

void frmSetup::SetupLists() {
    if (lvwIWADs == nullptr) {
        return; // the first showing makes and fills them
    }
    Refill(*lvwIWADs, [this] {
        for (const NameValue& game : state_.IWads) {
            AddRow(*lvwIWADs, game.Name, game.Value);
        }
    });
    Refill(*lvwEngines, [this] {
        for (const EngineInfo& engine : state_.Engines) {
            // A Flatpak engine is shown as the command that starts it.
            AddRow(*lvwEngines, engine.RealName,
                   IsFlatpakEngine(engine) ? "flatpak run " + engine.Flatpak : engine.Path + "/");
        }
    });
}

void frmSetup::showEvent(QShowEvent* event) {
    if (lvwIWADs == nullptr) {
        CreateLists();
        SetupLists();
    }
    FixedDialog::showEvent(event);
}

void frmSetup::cmdAdd_Click() {
    const std::string path =
        ChooseOpenFile(state_, desktop_, "Please select a game WAD", kWadFilter, "", kAddFlags);
    if (path.empty()) {
        return;
    }
    AddGames({path});
}

void frmSetup::AddGames(const std::vector<std::string>& Paths) {
    AddGameWads(state_, desktop_, Paths);
    SetupLists();
}

void frmSetup::cmdRemove_Click() {
    const int row = SelectedRow(*lvwIWADs);
    if (row < 0 || row >= state_.IWadCount()) {
        return;
    }
    // Remembered, so that start-up does not find it again.
    const std::string& path = state_.IWads[std::size_t(row)].Value;
    if (std::find(state_.RemovedIWads.begin(), state_.RemovedIWads.end(), path) ==
        state_.RemovedIWads.end()) {
        state_.RemovedIWads.push_back(path);
    }
    state_.IWads.erase(state_.IWads.begin() + row);
    // The main window's game is stored by its position: one removed above it
    // moves it up a place. When it is the one removed, the position stays
    // and Accept limits it to the list.
    if (const std::optional<SettingValue> stored = state_.Config.ReadSetting("iwad")) {
        const std::optional<std::int16_t> iwad = ValueInt16(*stored);
        if (iwad && *iwad > row) {
            state_.Config.WriteSetting("iwad", static_cast<std::int16_t>(*iwad - 1));
        }
    }
    SetupLists();
}

void frmSetup::cmdRename_Click() {
    const int row = SelectedRow(*lvwIWADs);
    if (row < 0 || row >= state_.IWadCount()) {
        return;
    }
    NameValue& game = state_.IWads[std::size_t(row)];
    const std::string name = AskGameName(
        desktop_, "Please enter the name of the game WAD " + AsciiUpper(game.Value) + ".",
        game.Name);
    if (name.empty()) {
        return;
    }
    game.Name = name;
    SetupLists();
}

void frmSetup::cmdPath_Click() {
    const int row = SelectedRow(*lvwEngines);
    if (row < 0 || row >= state_.EngineCount()) {
        return;
    }
    EngineInfo& engine = state_.Engines[std::size_t(row)];
    const std::string folder =
        ChooseFolder(desktop_, "Please select the folder in which " +
                                   AsciiLower(engine.Executable) + " resides.");
    if (folder.empty()) {
        return;
    }
    // Kept as the chooser gives it, without a closing "/", and stored.
    engine.Path = folder;
    engine.FoundAsFlatpak = false;
    SetupLists();
}

void frmSetup::cmdEngineSettings_Click() {
    const int row = SelectedRow(*lvwEngines);
    if (row < 0 || row >= state_.EngineCount() || forms_.EngineSettings == nullptr) {
        return;
    }
    forms_.EngineSettings->PassEngine(row);
    forms_.EngineSettings->exec();
}

void frmSetup::cmdOK_Click() {
    // The main window's game may now lie beyond the end of the list.
    if (const std::optional<SettingValue> stored = state_.Config.ReadSetting("iwad")) {
        const std::optional<std::int16_t> iwad = ValueInt16(*stored);
        const int last = std::min(state_.IWadCount() - 1, 32767);
        if (iwad && *iwad > last) {
            state_.Config.WriteSetting("iwad", static_cast<std::int16_t>(last));
        }
    }
    if (forms_.Main != nullptr) {
        forms_.Main->SetupLists();
    }
    accept();
}

} // namespace kb
