// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: banner, engine and game pickers, the four large buttons,
// the Quick Start frame with every choice for the next game start, and the
// hint line that describes the control under the mouse pointer.
//
// A QDialog, so that Enter presses the default button ("Run", or the button
// that has the focus) and Escape presses "Exit". Controls carry their
// established names as objectName.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QHash>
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
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QPushButton;

namespace kb {

struct EngineInfo;
struct Forms;
struct ProgramState;
struct Selection;
struct CommandPlan;
enum class CommandKind;
class Desktop;
class PictureButton;
class TitleCache;
class TitleTable;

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

    // Files handed over by a later start of the program: added at the end
    // of the files list as a drop there adds them, or refused as a drop
    // would be (frmMainHandOver.cpp).
    void AddFiles(const std::vector<std::string>& Paths);

    // What Kind's button would start now (frmMainCommand.cpp).
    CommandPlan CommandFor(CommandKind Kind) const;

signals:
    // "Exit", Escape or any request to close the window.
    void shutDownRequested();
    // A choice that goes into the command lines has changed.
    void choicesChanged();

public slots:
    // Escape: presses "Exit".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Demos dropped onto the window (frmMainDrop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What a mouse move over a widget does to the hint line.
    enum class HintRole { Clears, Keeps, Shows };

    void LayOut(int factor);
    void CreateControls();
    void CreateBanner();
    void CreateLeftColumn();
    void CreateQuickStart();
    void CreateBottom();
    void SetTabOrder();
    void SetUpHints();
    void MarkDynamicTexts();

    void ShowTip(const QString& Text);
    QString HintOf(const QWidget* control) const;
    void HintAt(QWidget* widget);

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

    // The map box (frmMainMaps.cpp).
    void ConnectMaps();
    void cmbIWADs_Click();
    void cmbMaps_Click();
    void itmUseFirstMap_Click();
    // The selected entry of the map box, -1 when it shows another name.
    int MapIndex() const;
    std::string MapName() const;
    // Looks the titles of the listed maps up when a game was chosen or the
    // additional files have changed since; the list and its selection stay.
    void RefreshMapTitles();
    // Asks for the titles once the window has been drawn: before its first
    // paint, at the next one.
    void ScheduleMapTitles();
    void MapTitlesAfterPaint();
    // The shipped titles of the original games, read when first needed.
    const TitleTable& MapTitleTable();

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

    // The additional files list (frmMainFiles.cpp).
    void ConnectFiles();
    int SelectedFile() const;
    void SelectFile(int Index);
    void AddFile(const std::string& Path);
    void UpdateFileControls();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdClear_Click();
    void cmdShowTextFile_Click();
    void lstFiles_DblClick();
    // Mouse events over the list's entries; true when the event is used up.
    bool FileListMouseEvent(QEvent* event);

    // The command in the open (frmMainCommand.cpp): the menu of Run and
    // Launch, Ctrl+Shift+C, the "Command line" window.
    void ConnectCommand();
    // The controls go after the window's own part: their last signals must
    // not reach it.
    void DisconnectCommand();
    void ShowCommandMenu(QPushButton* Button, CommandKind Kind, QPoint At);

    // Dropped files and the load order (frmMainDrop.cpp).
    void ConnectDrops();
    // Drag events over the files list and the game box; true when used up.
    bool FileListDragEvent(QEvent* event);
    bool GameBoxDragEvent(QEvent* event);
    void InsertFiles(int Row, const std::vector<std::string>& Paths);
    // Moves an entry of the files list, and its file in the load order.
    void MoveFile(int From, int To);
    void PlayDroppedDemo(const std::string& Path);
    QPoint dragStart_;
    int dragRow_ = -1;

    ProgramState& state_;
    Desktop& desktop_;
    Forms& forms_;

    // The run mode of the next RunGame: Run clears both flags, Record and
    // Playback set one.
    bool RecordDemo = false;
    bool PlayDemo = false;
    std::string PlayDemoFile;

    // The four switches and their settings keys, in the order loading sets them.
    std::array<std::pair<QCheckBox*, const char*>, 4> switches_{};

    std::unique_ptr<TitleTable> titleTable_;
    // Titles of the files read so far, while the files stay unchanged.
    std::unique_ptr<TitleCache> titleCache_;
    // The game and additional files the map box's titles come from.
    std::string titledGame_;
    std::vector<std::string> titledFiles_;
    bool titlesPending_ = false; // a game was listed, its titles not yet looked up
    bool titlesScheduled_ = false;
    bool painted_ = false;

    bool unloading_ = false;
    bool shownBefore_ = false;
    QHash<const QWidget*, HintRole> hintRoles_;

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
