// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's additional files list, which is the load order: filling
// it, Add, Remove and Clear, moving an entry (Alt+Up, Alt+Down, or dragging
// it, which Qt's own row moving does), the controls that depend on the
// selected entry, the right-button menu, the tool tip and the accompanying
// text file. The list shows the program's additional files one to one; this
// part keeps the two in step.

#include <string>
#include <vector>

#include <QObject>
#include <QPoint>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QModelIndex;
class QPushButton;
class QWidget;

namespace kb {

struct ProgramState;
class Desktop;

// The window's controls this part serves; the window owns them.
struct LoadOrderControls {
    QListWidget* List = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Remove = nullptr;
    QPushButton* Clear = nullptr;
    QPushButton* FirstMap = nullptr; // enabled for a WAD entry
    QPushButton* TextFile = nullptr; // enabled when the entry has a text file
    QMenu* Menu = nullptr;           // the list's right-button menu
    QAction* UseFirstMap = nullptr;
    QAction* ViewText = nullptr;
    QComboBox* Engines = nullptr; // Add offers the selected engine's file types
};

class LoadOrderPart : public QObject {
    Q_OBJECT

public:
    // `window`'s signals are held back while several files go in at once, so
    // that they make one change of the choices (choicesChanged).
    LoadOrderPart(ProgramState& state, Desktop& desktop, QObject& window,
                  const LoadOrderControls& controls);

    // Fills the list from the program's arguments, which replace the saved
    // list, or else from the saved list.
    void FillFileList();

    // Puts Paths in place of the whole load order (a preset was chosen),
    // the first of them selected.
    void ReplaceFiles(const std::vector<std::string>& Paths);

    // The selected entry, -1 for none.
    int SelectedFile() const;
    // Enables what fits the selected entry.
    void UpdateFileControls();

    // Puts Paths into the load order before entry Row (the count: at the
    // end), in their order, as one change of the choices, and remembers
    // their folder for the next chooser. The selection stays on its entry.
    void InsertFiles(int Row, const std::vector<std::string>& Paths);
    // Where a drop at `At` in the list's viewport puts new entries: before
    // the entry under it, after it when in its lower half, at the end below
    // the last one.
    int DropRow(QPoint At) const;

signals:
    // The files or their order changed (the map titles follow them).
    void filesChanged();
    // A double-click on a WAD's entry: its first map is wanted.
    void useFirstMapRequested();
    // Several files went in at once, one change of the choices.
    void choicesChanged();

protected:
    // The list's keys and mouse events.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddFile(const std::string& Path);
    void SelectFile(int Index);
    // The first entry selected, if any, and the controls made to fit.
    void SelectFirstFile();
    // Moves an entry and its file in the load order; Qt's model reports it.
    void MoveFile(int From, int To);
    void RowsMoved(const QModelIndex& Parent, int Start, int End, const QModelIndex& Destination,
                   int Row);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdClear_Click();
    void cmdShowTextFile_Click();
    void lstFiles_DblClick();
    // Mouse events over the list's entries; true when the event is used up.
    bool FileListMouseEvent(QEvent* event);
    // Alt+Up and Alt+Down; true when the key is used up.
    bool FileListKey(QEvent* event);

    ProgramState& state_;
    Desktop& desktop_;
    QObject& window_;
    LoadOrderControls controls_;
    QWidget* viewport_; // the list's
    // The left button went down on an entry: Qt may start dragging it.
    bool pressedOnEntry_ = false;
};

} // namespace kb
