// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileDropPart.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/CommandLine.h"
#include "launch/DroppedFiles.h"
#include "ui/AddGames.h"
#include "ui/FileDrop.h"
#include "ui/LoadOrderPart.h"

#include <QComboBox>
#include <QListWidget>

namespace kb {

// Sorts dropped files by the widget they land on: the file list's viewport, the game box, or the
// window around both. Each gets its own FileDropTarget, which turns away a refused drop before it
// calls back here. Drops on the list go straight to the LoadOrderPart and those on the game box to
// AddGameWads, while a drop elsewhere must be one file with the selected engine's demo extension.
// AddDroppedFiles is called without a drop event, so it makes the refusal check itself.
FileDropPart::FileDropPart(ProgramState& state, Desktop& desktop, QWidget& window,
                           QListWidget& files, LoadOrderPart& loadOrder, QComboBox& games,
                           QComboBox& engines)
    : QObject(&window), state_(state), desktop_(desktop), loadOrder_(loadOrder), engines_(engines) {
    new FileDropTarget(window, desktop, [this](const std::vector<std::string>& Paths, QPoint) {
        WindowDropped(Paths);
    });
    // The list's own rows are dragged too: it moves them itself.
    new FileDropTarget(
        *files.viewport(), desktop,
        [this](const std::vector<std::string>& Paths, QPoint At) {
            loadOrder_.InsertFiles(loadOrder_.DropRow(At), Paths);
        },
        FileDropTarget::OtherDrags::PassOn);
    new FileDropTarget(games, desktop, [this](const std::vector<std::string>& Paths, QPoint) {
        GamesDropped(Paths);
    });
}

bool FileDropPart::AddDroppedFiles(const std::vector<std::string>& Paths) {
    std::vector<DroppedItem> items;
    items.reserve(Paths.size());
    for (const std::string& path : Paths) {
        items.push_back({true, path});
    }
    if (const auto refusal = RefuseDrop(items)) {
        desktop_.MessageBox(*refusal, MessageIcon::Exclamation);
        return false;
    }
    // For no files InsertFiles would still write lastdir and signal a change.
    if (!Paths.empty()) {
        // Count() is the highest index, not the number of entries (SelectedFile accepts rows up to
        // it), so the end is one past it: with three files it is 2, and the new ones start at row
        // 3.
        loadOrder_.InsertFiles(state_.PWads.Count() + 1, Paths);
    }
    return true;
}

void FileDropPart::GamesDropped(const std::vector<std::string>& Paths) {
    if (AddGameWads(state_, desktop_, Paths)) {
        emit gamesAdded();
    }
}

void FileDropPart::WindowDropped(const std::vector<std::string>& Paths) {
    const int engine = engines_.currentIndex();
    if (engine < 0 || engine >= state_.EngineCount()) {
        desktop_.MessageBox(std::string(kNoEngineMessage), MessageIcon::Exclamation);
        return;
    }
    const std::string& demoExt = state_.Engines[static_cast<std::size_t>(engine)].DemoExt;
    // The count is tested first, so front() is not reached with an empty list.
    if (Paths.size() != 1 || !HasExtension(Paths.front(), demoExt)) {
        desktop_.MessageBox("Drop one demo (a ." + demoExt +
                                " file) onto the window to play it back. Additional files go "
                                "onto the list of additional files, game WADs onto the game box.",
                            MessageIcon::Exclamation);
        return;
    }
    // As if chosen in Playback's chooser, which remembers the folder.
    state_.Config.WriteSetting("lastdir", CommonFolder(Paths));
    emit demoDropped(Paths.front());
}

} // namespace kb
