// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's additional files list: filling it, Add, Remove and
// Clear, the controls that depend on the selected entry, the right-button
// menu, the tool tip and the accompanying text file.

#include "config/modDefinitions.h"
#include "launch/AdditionalFiles.h"
#include "launch/RunProgram.h"
#include "text/AsciiText.h"
#include "ui/PictureButton.h"
#include "ui/QtText.h"
#include "ui/frmMain.h"
#include "ui/modDialog.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace kb {

namespace {

// Only a WAD or a pk3 has maps to look for; the ending is tested in any
// letter case.
bool IsWadName(const std::string& path) {
    const std::string lower = AsciiLower(path);
    return lower.ends_with(".wad") || lower.ends_with(".pk3");
}

constexpr std::uint32_t kAddFlags =
    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;

// The entry under a point of the list's client area, as a Windows list box
// finds it: the free space below the last entry belongs to the last entry.
// -1 over no entry (an empty list, or outside the client area).
int ListIndexFromPoint(const QListWidget& list, QPoint at) {
    if (const QModelIndex under = list.indexAt(at); under.isValid()) {
        return under.row();
    }
    const int count = list.count();
    if (count == 0 || !list.viewport()->rect().contains(at)) {
        return -1;
    }
    return at.y() > list.visualItemRect(list.item(count - 1)).bottom() ? count - 1 : -1;
}

} // namespace

void frmMain::ConnectFiles() {
    // The right button is handled on its release (FileListMouseEvent).
    lstFiles->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(lstFiles, &QListWidget::itemSelectionChanged, this, &frmMain::UpdateFileControls);
    connect(lstFiles, &QListWidget::itemDoubleClicked, this, &frmMain::lstFiles_DblClick);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMain::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmMain::cmdRemove_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
    connect(cmdShowTextFile, &QPushButton::clicked, this, &frmMain::cmdShowTextFile_Click);
    connect(itmViewText, &QAction::triggered, this, &frmMain::cmdShowTextFile_Click);
}

void frmMain::FillFileList() {
    {
        const QSignalBlocker quiet(lstFiles);
        lstFiles->clear();
    }
    // Files the program was started with replace the saved list.
    if (!state_.CommandLine.empty()) {
        state_.PWads.Clear();
        for (const std::string& path : state_.CommandLine) {
            AddFile(path);
        }
    } else {
        for (const std::string& path : state_.PWads.Items()) {
            lstFiles->addItem(ToQt(path));
        }
    }
    if (lstFiles->count() > 0) {
        SelectFile(0);
    }
    RefreshMapTitles();
}

void frmMain::AddFile(const std::string& Path) {
    state_.PWads.Add(Path);
    lstFiles->addItem(ToQt(Path));
}

int frmMain::SelectedFile() const {
    const QList<QListWidgetItem*> selected = lstFiles->selectedItems();
    if (selected.isEmpty()) {
        return -1;
    }
    const int row = lstFiles->row(selected.front());
    return row <= state_.PWads.Count() ? row : -1;
}

void frmMain::SelectFile(int Index) {
    {
        const QSignalBlocker quiet(lstFiles);
        lstFiles->setCurrentRow(Index);
    }
    UpdateFileControls();
}

void frmMain::UpdateFileControls() {
    bool wad = false;
    bool text = false;
    if (const int file = SelectedFile(); file >= 0) {
        const std::string& path = state_.PWads.Item(file);
        wad = IsWadName(path);
        text = !FindAccompanyingTextFile(path).empty();
    }
    cmdGetMapLump->setEnabled(wad);
    itmUseFirstMap->setEnabled(wad);
    cmdShowTextFile->setEnabled(text);
    itmViewText->setEnabled(text);
}

void frmMain::cmdAdd_Click() {
    const std::string answer = ChooseOpenFile(
        state_, desktop_, "Please select the WAD file you want to add",
        BuildFileFilter(state_.Engines, static_cast<std::int16_t>(cmbEngines->currentIndex())), "",
        kAddFlags);
    const std::size_t nul = answer.find('\0');
    if (nul == std::string::npos) {
        if (!answer.empty()) {
            AddFile(answer);
            RefreshMapTitles();
        }
        return;
    }
    // Several files: the folder, then each name, NUL between them.
    const std::string folder = answer.substr(0, nul);
    std::string_view names = std::string_view(answer).substr(nul + 1);
    {
        const QSignalBlocker once(this); // one change of the choices, as a drop
        while (!names.empty()) {
            const std::size_t end = names.find('\0');
            const std::string_view name = names.substr(0, end);
            if (!name.empty()) {
                AddFile(folder + "/" + std::string(name));
            }
            names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
        }
    }
    emit choicesChanged();
    RefreshMapTitles();
}

void frmMain::cmdRemove_Click() {
    const int file = SelectedFile();
    if (file < 0) {
        return;
    }
    state_.PWads.Remove(file);
    {
        // Losing the selected entry is no new selection: the dependent
        // controls change only when another entry is selected below.
        const QSignalBlocker quiet(lstFiles);
        delete lstFiles->takeItem(file);
    }
    if (lstFiles->count() > 0) {
        SelectFile(file > 0 ? file - 1 : 0);
    }
    RefreshMapTitles();
}

void frmMain::cmdClear_Click() {
    state_.PWads.Clear();
    {
        const QSignalBlocker quiet(lstFiles);
        lstFiles->clear();
    }
    RefreshMapTitles();
}

void frmMain::cmdShowTextFile_Click() {
    const int file = SelectedFile();
    if (file < 0) {
        return;
    }
    // The controls may still be enabled for an entry removed since: with no
    // text file there is nothing to open (guessing a lower-cased name could
    // open another folder's file).
    const std::string text = FindAccompanyingTextFile(state_.PWads.Item(file));
    if (text.empty()) {
        return;
    }
    // Opened, never run (it may carry execute permission); a text file that
    // cannot be opened is not reported.
    (void)OpenDocumentFile(desktop_, state_.ProgramFolder, text);
}

void frmMain::lstFiles_DblClick() {
    const int file = SelectedFile();
    if (file >= 0 && IsWadName(state_.PWads.Item(file))) {
        itmUseFirstMap_Click();
    }
}

bool frmMain::FileListMouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const int entry = ListIndexFromPoint(*lstFiles, at);
    if (type == QEvent::MouseMove) {
        // The full path, which the narrow list may cut off.
        if (entry >= 0) {
            lstFiles->setToolTip(lstFiles->item(entry)->text());
        }
        if (mouse->buttons() == Qt::NoButton) {
            return false;
        }
    }
    if (mouse->button() == Qt::RightButton) {
        // The right button acts on its release, and only once an entry is
        // selected: pressing it selects nothing.
        if (type == QEvent::MouseButtonRelease && SelectedFile() >= 0) {
            lstFiles->setFocus(Qt::MouseFocusReason);
            if (entry >= 0) {
                SelectFile(entry);
                mnuFileList->popup(mouse->globalPosition().toPoint());
            }
        }
        return true;
    }
    // A click never leaves this single-selection list without a selection:
    // below the last entry it acts on the last entry, and Ctrl does not
    // take the selected entry out of the selection.
    const bool pressed = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool below = entry >= 0 && !lstFiles->indexAt(at).isValid();
    const bool deselects = pressed && entry >= 0 && entry == SelectedFile() &&
                           mouse->modifiers().testFlag(Qt::ControlModifier);
    if (!below && !deselects) {
        return false;
    }
    if (pressed) {
        lstFiles->setFocus(Qt::MouseFocusReason);
        SelectFile(entry);
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            lstFiles_DblClick();
        }
    }
    return true;
}

} // namespace kb
