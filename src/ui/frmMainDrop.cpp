// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped onto the main window: additional files onto their list, a
// game WAD onto the game box, a demo anywhere else to play it back; and the
// load order, changed by dragging an entry or with Alt+Up and Alt+Down.

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/CommandLine.h"
#include "launch/DroppedFiles.h"
#include "ui/FileDrop.h"
#include "ui/Forms.h"
#include "ui/QtText.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace kb {

namespace {

// An entry of the files list on its way to another place in it.
const QString kRowType = QStringLiteral("application/x-kestrelbay-file-row");

// The entry a drag of ours carries: "process:row", so that an entry dragged
// from another Kestrelbay's list is never taken for one of this list's.
QByteArray RowData(int row) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(row);
}

// The row of such a drag, -1 when it is none of ours.
int RowOf(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(kRowType)) {
        return -1;
    }
    const QList<QByteArray> parts = data->data(kRowType).split(':');
    bool pid = false;
    bool number = false;
    if (parts.size() != 2 || parts[0].toLongLong(&pid) != QCoreApplication::applicationPid() ||
        !pid) {
        return -1;
    }
    const int row = parts[1].toInt(&number);
    return number ? row : -1;
}

// Where a drop at `at` puts new entries: before the entry under it, after
// it when in its lower half, at the end below the last one.
int DropRow(const QListWidget& list, QPoint at) {
    const QModelIndex under = list.indexAt(at);
    if (!under.isValid()) {
        return list.count();
    }
    const QRect rect = list.visualRect(under);
    return at.y() >= rect.center().y() ? under.row() + 1 : under.row();
}

template <typename Event>
QPoint PositionOf(const Event* event) {
    return event->position().toPoint();
}

} // namespace

void frmMain::ConnectDrops() {
    setAcceptDrops(true);
    lstFiles->viewport()->setAcceptDrops(true);
    lstFiles->installEventFilter(this); // Alt+Up, Alt+Down
    cmbIWADs->setAcceptDrops(true);
    cmbIWADs->installEventFilter(this);
}

bool frmMain::FileListDragEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex under = lstFiles->indexAt(PositionOf(mouse));
        dragRow_ = mouse->button() == Qt::LeftButton && under.isValid() ? under.row() : -1;
        dragStart_ = PositionOf(mouse);
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragRow_ < 0 || !(mouse->buttons() & Qt::LeftButton) ||
            (PositionOf(mouse) - dragStart_).manhattanLength() <
                QApplication::startDragDistance()) {
            return false;
        }
        auto* data = new QMimeData;
        data->setData(kRowType, RowData(dragRow_));
        dragRow_ = -1;
        auto* drag = new QDrag(lstFiles);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QMimeData* data = drag->mimeData();
        const bool ours = RowOf(data) >= 0;
        if (ours || HasFiles(data)) {
            drag->setDropAction(ours ? Qt::MoveAction : Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        const int row = DropRow(*lstFiles, PositionOf(drop));
        if (const int from = RowOf(data); from >= 0) {
            if (from < lstFiles->count()) {
                // Taken out first, so a place below it is one higher than shown.
                MoveFile(from, row > from ? row - 1 : row);
            }
            drop->acceptProposedAction();
            return true;
        }
        if (!TakeFileDrop(*drop)) {
            return true;
        }
        if (const auto paths = DroppedPaths(*data, desktop_)) {
            InsertFiles(row, *paths);
        }
        return true;
    }
    case QEvent::KeyPress: {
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
            if (file < lstFiles->count() - 1) {
                MoveFile(file, file + 1);
            }
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void frmMain::InsertFiles(int Row, const std::vector<std::string>& Paths) {
    {
        // One change of the choices, not one per file: each change has the
        // command window list every argument again.
        const QSignalBlocker once(this);
        int at = Row;
        for (const std::string& path : Paths) {
            state_.PWads.Insert(at, path);
            lstFiles->insertItem(at, ToQt(path));
            ++at;
        }
    }
    emit choicesChanged();
    state_.Config.WriteSetting("lastdir", CommonFolder(Paths));
    // The selected entry stays selected (the list moves it along).
    UpdateFileControls();
    RefreshMapTitles();
}

void frmMain::MoveFile(int From, int To) {
    if (From == To) {
        SelectFile(To);
        return;
    }
    state_.PWads.Move(From, To);
    {
        const QSignalBlocker quiet(lstFiles);
        QListWidgetItem* item = lstFiles->takeItem(From);
        lstFiles->insertItem(To, item);
    }
    SelectFile(To);
    // The last file that names a map gives its title.
    RefreshMapTitles();
}

bool frmMain::GameBoxDragEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        AcceptFileDrag(*static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!TakeFileDrop(*drop)) {
            return true;
        }
        const auto paths = DroppedPaths(*drop->mimeData(), desktop_);
        if (!paths || forms_.Setup == nullptr) {
            return true;
        }
        if (forms_.Setup->AddGameWads(*paths)) {
            SetupLists();
            SelectEntry(cmbIWADs, state_.IWadCount() - 1);
        }
        return true;
    }
    default:
        return false;
    }
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(*event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
    AcceptFileDrag(*event);
}

void frmMain::dropEvent(QDropEvent* event) {
    if (!TakeFileDrop(*event)) {
        event->ignore();
        return;
    }
    const auto paths = DroppedPaths(*event->mimeData(), desktop_);
    if (!paths) {
        return;
    }
    const int engine = cmbEngines->currentIndex();
    if (engine < 0 || engine >= state_.EngineCount()) {
        desktop_.MessageBox(std::string(kNoEngineMessage), MessageIcon::Exclamation);
        return;
    }
    const std::string& demoExt = state_.Engines[static_cast<std::size_t>(engine)].DemoExt;
    if (paths->size() != 1 || !HasExtension(paths->front(), demoExt)) {
        desktop_.MessageBox("Drop one demo (a ." + demoExt +
                                " file) onto the window to play it back. Additional files go "
                                "onto the list of additional files, game WADs onto the game box.",
                            MessageIcon::Exclamation);
        return;
    }
    PlayDroppedDemo(paths->front());
}

void frmMain::PlayDroppedDemo(const std::string& Path) {
    // As if chosen in Playback's chooser, which remembers the folder.
    state_.Config.WriteSetting("lastdir", CommonFolder({Path}));
    PlayDemoFile = Path;
    RecordDemo = false;
    PlayDemo = true;
    emit choicesChanged();
    RunGame();
}

} // namespace kb
