// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The saves of the chosen preset, newest first: what the player called each,
// its map and when it was saved. "Load" starts the game from the selected
// save, "Open folder" shows the saves' folder in the file manager, "Delete..."
// moves a save to the desktop's trash after asking.

#include "saves/SaveFiles.h"
#include "ui/FixedDialog.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kb {

class Desktop;

class frmSaves : public FixedDialog {
    Q_OBJECT

public:
    using ShownMaps = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

    frmSaves(Desktop& desktop, QWidget* parent);

    // Lists the saves of Folder whose names match Pattern and shows the
    // dialog. CanLoad: the engine can load a save at start.
    void ShowSaves(const std::string& PresetName, const std::string& Folder,
                   const std::string& Pattern, bool CanLoad, const ShownMaps& Maps);
    // Lists them again (after a delete, or a game played meanwhile).
    void Refresh();

    const std::vector<SaveGame>& Saves() const { return saves_; }

signals:
    void loadRequested(const std::string& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedSave() const;
    void UpdateButtons();
    void cmdLoad_Click();
    void cmdOpenFolder_Click();
    void cmdDelete_Click();

    Desktop& desktop_;
    std::string folder_;
    std::string pattern_;
    bool canLoad_ = false;
    ShownMaps maps_;
    std::vector<SaveGame> saves_;

    QLabel* lblSaves = nullptr;
    QTreeWidget* lvwSaves = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdOpenFolder = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace kb
