#pragma once

// The main window: banner, engine and game pickers, the four large buttons,
// the Quick Start frame with every choice for the next game start, and the
// hint line that describes the control under the mouse pointer.
//
// A QDialog, so that Enter presses the default button ("Run", or the button
// that has the focus) and Escape presses "Exit". Controls carry their
// established names as objectName.

#include <QDialog>
#include <QFont>
#include <QHash>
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

struct ProgramState;
class Desktop;
class PictureButton;

class frmMain : public QDialog {
    Q_OBJECT

public:
    frmMain(ProgramState& state, Desktop& desktop, QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs once, when start-up loads the window: sets the banner texts.
    void Form_Load();

    // Closes the window for good, as the shutdown does; no new shutdown
    // request comes of it.
    void Unload();

signals:
    // "Exit", Escape or any request to close the window.
    void shutDownRequested();

public slots:
    // Escape: presses "Exit".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a mouse move over a widget does to the hint line.
    enum class HintRole { Clears, Keeps, Shows };

    void CreateControls();
    void CreateBanner();
    void CreateLeftColumn();
    void CreateQuickStart();
    void CreateBottom();
    void SetTabOrder();
    void SetUpHints();
    void FitCaptions();

    void ShowTip(const QString& Text);
    QString HintOf(const QWidget* control) const;
    void HintAt(QWidget* widget);

    void cmdExit_Click();

    [[maybe_unused]] ProgramState& state_;
    [[maybe_unused]] Desktop& desktop_;

    bool unloading_ = false;
    bool shownBefore_ = false;
    QHash<const QWidget*, HintRole> hintRoles_;
    QFont tipFont_;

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
};

} // namespace kb
