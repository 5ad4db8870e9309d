// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files dropped onto the main window: additional files onto their list (at
// the place of the drop), game WADs onto the game box, and one demo anywhere
// else to play it back. A drop that holds anything but local files is
// refused whole, with the reason.

#include <string>
#include <vector>

#include <QObject>

class QComboBox;
class QListWidget;
class QWidget;

namespace kb {

struct ProgramState;
class Desktop;
class LoadOrderPart;

class FileDropPart : public QObject {
    Q_OBJECT

public:
    // Takes drops on `window`, `files` (the additional files list, kept by
    // `loadOrder`) and `games` (the game box); `engines` is the engine box,
    // whose engine's demos may be dropped.
    FileDropPart(ProgramState& state, Desktop& desktop, QWidget& window, QListWidget& files,
                 LoadOrderPart& loadOrder, QComboBox& games, QComboBox& engines);

    // Adds Paths at the end of the additional files as a drop onto the list
    // does (files handed over from elsewhere, such as a second start of the
    // program): refused whole with the reason when one is no local, existing,
    // regular file. True when they were added.
    bool AddDroppedFiles(const std::vector<std::string>& Paths);

signals:
    // Game WADs dropped onto the game box went into the game list.
    void gamesAdded();
    // A demo of the selected engine was dropped onto the window.
    void demoDropped(const std::string& Path);

private:
    void GamesDropped(const std::vector<std::string>& Paths);
    void WindowDropped(const std::vector<std::string>& Paths);

    ProgramState& state_;
    Desktop& desktop_;
    LoadOrderPart& loadOrder_;
    QComboBox& engines_;
};

} // namespace kb
