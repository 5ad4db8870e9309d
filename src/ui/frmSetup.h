// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Program setup": the list of game WADs (add, rename, remove) and the
// folder each engine lives in, with a way to each engine's options. Every
// change goes into the records at once; "Accept" refreshes the main window.

#include "ui/FixedDialog.h"

#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kb {

struct ProgramState;
struct Forms;
class Desktop;

// Shown when a game's title holds "|", which the settings file uses to
// separate the title from the path.
inline constexpr std::string_view kBarInNameMessage = "A game WAD's name cannot contain \"|\".";
inline constexpr std::string_view kPatchWadMessage =
    "Please select a game IWAD. The file you selected was a patch WAD.";

class frmSetup : public FixedDialog {
    Q_OBJECT

public:
    frmSetup(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmSetup() override;

    // Refills both lists from the records, keeping the selected rows where
    // possible. The lists are made and filled when the dialog is first
    // shown; until then there is nothing to refill.
    void SetupLists();

    // Adds game WADs as "Add" does, asking each one's title; a file that is
    // no game WAD refuses them all with Add's message. True when one was
    // added.
    bool AddGameWads(const std::vector<std::string>& Paths);

protected:
    void LayOutExtras() override;
    void showEvent(QShowEvent* event) override;
    // Files dropped onto the game list (frmSetupDrop.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateLists();
    void SetTabOrder();
    // The name a user gives a game: "" when cancelled or left empty. A name
    // with "|" is refused and asked for again, with the typed text.
    std::string AskGameName(const std::string& Prompt, std::string Default);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdRename_Click();
    void cmdPath_Click();
    void cmdEngineSettings_Click();
    void cmdOK_Click();

    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;

    QLabel* lblIWADs = nullptr;
    QTreeWidget* lvwIWADs = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdAdd = nullptr;
    QLabel* lblEngines = nullptr;
    QTreeWidget* lvwEngines = nullptr;
    QPushButton* cmdPath = nullptr;
    QPushButton* cmdEngineSettings = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace kb
