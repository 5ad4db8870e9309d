// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: banner, engine and game pickers, the four large buttons,
// the Quick Start frame with every choice for the next game start, and the
// hint line that describes the control under the mouse pointer.
//
// A QDialog, so that Enter presses the default button ("Run", or the button
// that has the focus) and Escape presses "Exit". Controls carry their
// established names as objectName.

#include "config/NetPlay.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPoint>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QMenu;
class QPushButton;

namespace kb {

struct EngineInfo;
struct Forms;
struct PresetChoices;
struct ProgramState;
struct Selection;
struct CommandPlan;
enum class CommandKind;
class Desktop;
class FileDropPart;
class LoadOrderPart;
class MapTitlesPart;
class PictureButton;
class PresetsPart;

class frmMain : public QDialog {
    Q_OBJECT

public:
    // `forms` holds the other windows, which may be created after this one.
    frmMain(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs once, when start-up loads the window: sets the banner texts and
    // restores every choice from the settings.
    void Form_Load();

    // Refills the engine and game boxes and selects the stored entries.
    void SetupLists();

    // Fills the additional files list from the program's arguments, which
    // replace the saved list, or else from the saved list.
    void FillFileList();

    // Lays the window out again at `factor` (Twips.h): its size, every
    // control and the pictures.
    void SetLayoutFactor(int factor);

    // Closes the window for good, as the shutdown does; no new shutdown
    // request comes of it.
    void Unload();

    // What Kind's button would start now (frmMainCommand.cpp).
    CommandPlan CommandFor(CommandKind Kind) const;

    // The files dropped onto the window, and what adds files as a drop does.
    FileDropPart& FileDrops() { return *fileDrops_; }

    // The engine box's entry, -1 for none.
    int ChosenEngine() const;
    // Starts the Quick Start game as a network game, as Run starts it.
    void RunNetGame(const NetGameChoice& Net);

    // The presets' column (PresetsPart.h).
    PresetsPart& Presets() const { return *presets_; }

signals:
    // "Exit", Escape or any request to close the window.
    void shutDownRequested();
    // A choice that goes into the command lines has changed.
    void choicesChanged();
    // Any setting of the window has changed, whatever changed it (a key, a
    // click, a screen reader's action, the program): the background save
    // follows this.
    void settingsChanged();

public slots:
    // Escape: presses "Exit".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LayOut(int factor);
    void CreateControls();
    void CreateBanner();
    void CreateLeftColumn();
    void CreateQuickStart();
    void CreateBottom();
    void SetTabOrder();
    void MarkDynamicTexts();
    // The parts that serve the controls: the hint line, the load order, the
    // file drops.
    void CreateParts();

    void cmdExit_Click();
    void SetBannerTexts();
    // The logo at its box's size, for the screen the window is on.
    void ShowLogo();
    // Keeps the banner's texts readable under the window's palette.
    void SetBannerColours();

    // Quick Start selections (frmMainQuickStart.cpp).
    void ConnectQuickStart();
    // Selects an entry as a user's pick does, running the box's handler
    // even when the entry was selected already. An index outside the list
    // selects nothing and runs nothing; an editable box keeps its text.
    void SelectEntry(QComboBox* Box, int Index);
    // Stores a list position, as the settings keep them: a 16-bit number.
    void WriteIndex(const char* Key, int Index);
    void RunSelectionHandler(QComboBox* Box);
    void SetSwitch(QCheckBox* Box, const char* Key);
    void WriteSwitch(QCheckBox* Box, const char* Key);
    void SetParameters(const QString& Text);
    void cmbEngines_Click();
    void cmbSkill_Click();
    void txtParameters_Change();
    // The controls' choices, with the run mode, as the command lines take them.
    Selection ReadSelection() const;
    void cmdRun_Click();
    void cmdLaunch_Click();
    void RunGame();

    // The presets' column and what it asks of the window (frmMainPresets.cpp).
    void CreatePresets();
    std::vector<QWidget*> PresetControls() const;
    PresetChoices ReadChoices() const;
    void ApplyChoices(const PresetChoices& Choices);
    // Run, loading SaveFile when it is not "".
    void RunSave(const std::string& SaveFile);
    std::vector<std::string> ShownMaps(const std::vector<std::string>& Maps) const;
    PresetsPart* presets_ = nullptr;
    std::string loadSave_; // the save the next RunGame loads

    // The map box (frmMainMaps.cpp).
    void ConnectMaps();
    void cmbIWADs_Click();
    void cmbMaps_Click();
    void itmUseFirstMap_Click();
    // The selected entry of the map box, -1 when it shows another name.
    int MapIndex() const;
    std::string MapName() const;
    // Asks for the listed maps' titles again when the additional files have
    // changed; they come later, the list and its selection stay.
    void RefreshMapTitles();

    // The buttons that open the dialogs (frmMainDialogs.cpp).
    void ConnectDialogs();
    void cmdSetup_Click();
    void cmdSettings_Click();
    void cmdAbout_Click();

    // Demo recording and playback (frmMainDemos.cpp).
    void ConnectDemos();
    // The selected engine; none selected: says so and gives nullptr.
    const EngineInfo* SelectedEngine();
    void cmdDemo_Click();
    void cmdPlayBack_Click();

    // The selected entry of the additional files list, -1 for none.
    int SelectedFile() const;

    // The command in the open (frmMainCommand.cpp): the menu of Run and
    // Launch, Ctrl+Shift+C, the "Command line" window.
    void ConnectCommand();
    // The controls go after the window's own part: their last signals must
    // not reach it.
    void DisconnectCommand();
    void ShowCommandMenu(QPushButton* Button, CommandKind Kind, QPoint At);
    void ShowMultiplayer();

    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;

    // The run mode of the next RunGame: Run clears both flags, Record and
    // Playback set one.
    bool RecordDemo = false;
    bool PlayDemo = false;
    std::string PlayDemoFile;
    // The network game of the next RunGame; Multiplayer's Start sets it.
    std::optional<NetGameChoice> netGame_;

    // The four switches and their settings keys, in the order loading sets them.
    std::array<std::pair<QCheckBox*, const char*>, 4> switches_{};

    // Reads the map box's titles off the window's thread (a child object).
    MapTitlesPart* mapTitles_ = nullptr;

    bool unloading_ = false;
    bool shownBefore_ = false;

    // The parts with an interface of their own (CreateParts); they are the
    // window's children.
    LoadOrderPart* loadOrder_ = nullptr;
    FileDropPart* fileDrops_ = nullptr;

    // Banner.
    QWidget* picTopTitle = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* shpFiller = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;

    // Left column.
    QLabel* lblEngine = nullptr;
    QComboBox* cmbEngines = nullptr;
    QPushButton* cmdSettings = nullptr;
    QLabel* lblIWAD = nullptr;
    QComboBox* cmbIWADs = nullptr;
    PictureButton* cmdLaunch = nullptr;
    PictureButton* cmdSetup = nullptr;
    PictureButton* cmdAbout = nullptr;
    QPushButton* cmdExit = nullptr;

    // Quick Start frame.
    QGroupBox* framQuickStart = nullptr;
    QLabel* lblFiles = nullptr;
    QListWidget* lstFiles = nullptr;
    PictureButton* cmdGetMapLump = nullptr;
    PictureButton* cmdShowTextFile = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdAdd = nullptr;
    QLabel* lblParameters = nullptr;
    QLineEdit* txtParameters = nullptr;
    QLabel* lblMap = nullptr;
    QComboBox* cmbMaps = nullptr;
    QLabel* lblSkill = nullptr;
    QComboBox* cmbSkill = nullptr;
    QCheckBox* chkNoMonsters = nullptr;
    QCheckBox* chkFastMonsters = nullptr;
    QCheckBox* chkRespawnMonsters = nullptr;
    QCheckBox* chkDeathmatch = nullptr;
    QPushButton* cmdDemo = nullptr;
    QPushButton* cmdPlayBack = nullptr;
    QPushButton* cmdRun = nullptr;

    // Bottom.
    QFrame* Frame1 = nullptr;
    QLabel* lblTip = nullptr;

    // Context menu of the files list.
    QMenu* mnuFileList = nullptr;
    QAction* itmUseFirstMap = nullptr;
    QAction* itmViewText = nullptr;

    // Context menu of Run and Launch.
    QMenu* mnuCommand = nullptr;
};

} // namespace kb
