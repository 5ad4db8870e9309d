// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LoadOrderPart.h"

#include "config/modDefinitions.h"
#include "launch/AdditionalFiles.h"
#include "launch/CommandLine.h"
#include "launch/DroppedFiles.h"
#include "launch/RunProgram.h"
#include "text/AsciiText.h"
#include "ui/QtText.h"
#include "ui/modDialog.h"

#include <cstdint>
#include <string_view>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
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

LoadOrderPart::LoadOrderPart(ProgramState& state, Desktop& desktop, QObject& window,
                             const LoadOrderControls& controls)
    : QObject(&window), state_(state), desktop_(desktop), window_(window), controls_(controls),
      viewport_(controls.List->viewport()) {
    QListWidget* list = controls_.List;
    // The right button is handled on its release (FileListMouseEvent).
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    // An entry dragged to another place: Qt moves the row in the list's
    // model, and RowsMoved moves the file with it. Only this list's own rows
    // move; files dropped from outside are the drop part's.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    connect(list->model(), &QAbstractItemModel::rowsMoved, this, &LoadOrderPart::RowsMoved);
    list->installEventFilter(this);      // Alt+Up, Alt+Down
    viewport_->installEventFilter(this); // the mouse

    connect(list, &QListWidget::itemSelectionChanged, this, &LoadOrderPart::UpdateFileControls);
    connect(list, &QListWidget::itemDoubleClicked, this, &LoadOrderPart::lstFiles_DblClick);
    connect(controls_.Add, &QPushButton::clicked, this, &LoadOrderPart::cmdAdd_Click);
    connect(controls_.Remove, &QPushButton::clicked, this, &LoadOrderPart::cmdRemove_Click);
    connect(controls_.Clear, &QPushButton::clicked, this, &LoadOrderPart::cmdClear_Click);
    connect(controls_.TextFile, &QPushButton::clicked, this, &LoadOrderPart::cmdShowTextFile_Click);
    connect(controls_.ViewText, &QAction::triggered, this, &LoadOrderPart::cmdShowTextFile_Click);
}

void LoadOrderPart::FillFileList() {
    // Files the program was started with replace the saved list.
    if (!state_.CommandLine.empty()) {
        ReplaceFiles(state_.CommandLine);
        return;
    }
    QListWidget* list = controls_.List;
    {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    for (const std::string& path : state_.PWads.Items()) {
        list->addItem(ToQt(path));
    }
    SelectFirstFile();
    emit filesChanged();
}

void LoadOrderPart::AddFile(const std::string& Path) {
    state_.PWads.Add(Path);
    controls_.List->addItem(ToQt(Path));
}

void LoadOrderPart::ReplaceFiles(const std::vector<std::string>& Paths) {
    {
        const QSignalBlocker quiet(controls_.List);
        controls_.List->clear();
    }
    state_.PWads.Clear();
    for (const std::string& path : Paths) {
        AddFile(path);
    }
    SelectFirstFile();
    emit filesChanged();
}

void LoadOrderPart::SelectFirstFile() {
    if (controls_.List->count() > 0) {
        SelectFile(0); // which brings the controls up to date
    } else {
        UpdateFileControls();
    }
}

int LoadOrderPart::SelectedFile() const {
    const QList<QListWidgetItem*> selected = controls_.List->selectedItems();
    if (selected.isEmpty()) {
        return -1;
    }
    const int row = controls_.List->row(selected.front());
    return row <= state_.PWads.Count() ? row : -1;
}

void LoadOrderPart::SelectFile(int Index) {
    {
        const QSignalBlocker quiet(controls_.List);
        controls_.List->setCurrentRow(Index);
    }
    UpdateFileControls();
}

void LoadOrderPart::UpdateFileControls() {
    bool wad = false;
    bool text = false;
    if (const int file = SelectedFile(); file >= 0) {
        const std::string& path = state_.PWads.Item(file);
        wad = IsWadName(path);
        text = !FindAccompanyingTextFile(path).empty();
    }
    controls_.FirstMap->setEnabled(wad);
    controls_.UseFirstMap->setEnabled(wad);
    controls_.TextFile->setEnabled(text);
    controls_.ViewText->setEnabled(text);
}

void LoadOrderPart::InsertFiles(int Row, const std::vector<std::string>& Paths) {
    {
        // One change of the choices, not one per file: each change has the
        // command window list every argument again.
        const QSignalBlocker once(&window_);
        int at = Row;
        for (const std::string& path : Paths) {
            state_.PWads.Insert(at, path);
            controls_.List->insertItem(at, ToQt(path));
            ++at;
        }
    }
    emit choicesChanged();
    state_.Config.WriteSetting("lastdir", CommonFolder(Paths));
    // The selected entry stays selected (the list moves it along).
    UpdateFileControls();
    emit filesChanged();
}

int LoadOrderPart::DropRow(QPoint At) const {
    const QListWidget& list = *controls_.List;
    const QModelIndex under = list.indexAt(At);
    if (!under.isValid()) {
        return list.count();
    }
    const QRect rect = list.visualRect(under);
    return At.y() >= rect.center().y() ? under.row() + 1 : under.row();
}

void LoadOrderPart::MoveFile(int From, int To) {
    if (From == To) {
        SelectFile(To);
        return;
    }
    // The model's place is before the move: below the entry, one further.
    controls_.List->model()->moveRow(QModelIndex(), From, QModelIndex(), To > From ? To + 1 : To);
}

void LoadOrderPart::RowsMoved(const QModelIndex&, int Start, int End, const QModelIndex&, int Row) {
    // A single-selection list moves one row at a time; Row is its place
    // before the move, so a place below it is one higher than it ends up.
    for (int from = Start; from <= End; ++from) {
        state_.PWads.Move(from, Row > from ? Row - 1 : Row);
    }
    SelectFile(Row > Start ? Row - 1 : Row);
    // The last file that names a map gives its title.
    emit filesChanged();
}

void LoadOrderPart::cmdAdd_Click() {
    const std::string answer = ChooseOpenFile(
        state_, desktop_, "Please select the WAD file you want to add",
        BuildFileFilter(state_.Engines,
                        static_cast<std::int16_t>(controls_.Engines->currentIndex())),
        "", kAddFlags);
    const std::size_t nul = answer.find('\0');
    if (nul == std::string::npos) {
        if (!answer.empty()) {
            AddFile(answer);
            emit filesChanged();
        }
        return;
    }
    // Several files: the folder, then each name, NUL between them.
    const std::string folder = answer.substr(0, nul);
    std::string_view names = std::string_view(answer).substr(nul + 1);
    {
        const QSignalBlocker once(&window_); // one change of the choices, as a drop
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
    emit filesChanged();
}

void LoadOrderPart::cmdRemove_Click() {
    const int file = SelectedFile();
    if (file < 0) {
        return;
    }
    state_.PWads.Remove(file);
    QListWidget* list = controls_.List;
    {
        // Losing the selected entry is no new selection: the dependent
        // controls change only when another entry is selected below.
        const QSignalBlocker quiet(list);
        delete list->takeItem(file);
    }
    if (list->count() > 0) {
        SelectFile(file > 0 ? file - 1 : 0);
    }
    emit filesChanged();
}

void LoadOrderPart::cmdClear_Click() {
    state_.PWads.Clear();
    {
        const QSignalBlocker quiet(controls_.List);
        controls_.List->clear();
    }
    emit filesChanged();
}

void LoadOrderPart::cmdShowTextFile_Click() {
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

void LoadOrderPart::lstFiles_DblClick() {
    const int file = SelectedFile();
    if (file >= 0 && IsWadName(state_.PWads.Item(file))) {
        emit useFirstMapRequested();
    }
}

bool LoadOrderPart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.List && FileListKey(event)) {
        return true;
    }
    // The viewport as it was given: the list may be half destroyed by now,
    // with the window, when its viewport's last events come.
    if (watched == viewport_ && FileListMouseEvent(event)) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool LoadOrderPart::FileListKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const int file = SelectedFile();
    if (key->modifiers() != Qt::AltModifier || file < 0) {
        return false;
    }
    if (key->key() == Qt::Key_Up) {
        if (file > 0) {
            MoveFile(file, file - 1);
        }
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        if (file < controls_.List->count() - 1) {
            MoveFile(file, file + 1);
        }
        return true;
    }
    return false;
}

bool LoadOrderPart::FileListMouseEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease) {
        return false;
    }
    QListWidget* list = controls_.List;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const int entry = ListIndexFromPoint(*list, at);
    if (type == QEvent::MouseButtonPress) {
        pressedOnEntry_ = mouse->button() == Qt::LeftButton && list->indexAt(at).isValid();
    }
    if (type == QEvent::MouseMove) {
        // The full path, which the narrow list may cut off.
        if (entry >= 0) {
            list->setToolTip(list->item(entry)->text());
        }
        // An entry pressed may be dragged anywhere, below the last one too.
        if (mouse->buttons() == Qt::NoButton ||
            (pressedOnEntry_ && mouse->buttons().testFlag(Qt::LeftButton))) {
            return false;
        }
    }
    if (mouse->button() == Qt::RightButton) {
        // The right button acts on its release, and only once an entry is
        // selected: pressing it selects nothing.
        if (type == QEvent::MouseButtonRelease && SelectedFile() >= 0) {
            list->setFocus(Qt::MouseFocusReason);
            if (entry >= 0) {
                SelectFile(entry);
                controls_.Menu->popup(mouse->globalPosition().toPoint());
            }
        }
        return true;
    }
    // A click never leaves this single-selection list without a selection:
    // below the last entry it acts on the last entry, and Ctrl does not
    // take the selected entry out of the selection.
    const bool pressed = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool below = entry >= 0 && !list->indexAt(at).isValid();
    const bool deselects = pressed && entry >= 0 && entry == SelectedFile() &&
                           mouse->modifiers().testFlag(Qt::ControlModifier);
    if (!below && !deselects) {
        return false;
    }
    if (pressed) {
        list->setFocus(Qt::MouseFocusReason);
        SelectFile(entry);
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            lstFiles_DblClick();
        }
    }
    return true;
}

} // namespace kb
