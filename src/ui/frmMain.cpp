// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmMain.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "ui/Accessibility.h"
#include "ui/Artwork.h"
#include "ui/CaptionFit.h"
#include "ui/Contrast.h"
#include "ui/ControlLayout.h"
#include "ui/FileDropPart.h"
#include "ui/FixedDialog.h"
#include "ui/Forms.h"
#include "ui/HintLine.h"
#include "ui/LoadOrderPart.h"
#include "ui/MakeControl.h"
#include "ui/PictureButton.h"
#include "ui/SharedFont.h"
#include "ui/SinglePress.h"
#include "ui/Twips.h"
#include "ui/frmSetup.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

namespace kb {

namespace {

// Where the presets' column starts: the window of old stands to its left
// unchanged, but for the banner and the hint line, which span the window
// and so are wider by the column.
constexpr int kPresets = 7740;
constexpr int kColumn = 1200;

// Every control's place, in twips. Controls inside the banner and the Quick
// Start frame are placed relative to them.
constexpr std::array kLayout{
    ControlPlace{"picTopTitle", 60, 60, 7575 + kColumn, 795},
    ControlPlace{"Image1", 300, -240, 3900, 1455},
    ControlPlace{"shpFiller", 7140 + kColumn, -60, 435, 855},
    ControlPlace{"lblTitle", 1020 + kColumn, 60, 5955, 315},
    ControlPlace{"lblVersion", 4020 + kColumn, 420, 2955, 195},

    ControlPlace{"lblEngine", 180, 1080, 555, 195},
    ControlPlace{"cmbEngines", 120, 1320, 2055, 315},
    ControlPlace{"cmdSettings", 120, 1680, 1335, 315},
    ControlPlace{"lblIWAD", 180, 2220, 795, 195},
    ControlPlace{"cmbIWADs", 120, 2460, 2055, 315},
    ControlPlace{"cmdLaunch", 360, 3120, 1575, 675},
    ControlPlace{"cmdSetup", 360, 3900, 1575, 675},
    ControlPlace{"cmdAbout", 360, 4680, 1575, 675},
    ControlPlace{"cmdExit", 360, 5700, 1575, 375},

    ControlPlace{"framQuickStart", 2340, 1020, 5235, 5415},
    ControlPlace{"lblFiles", 300, 360, 1035, 195},
    ControlPlace{"lstFiles", 240, 600, 4395, 1425},
    ControlPlace{"cmdGetMapLump", 4680, 600, 360, 360},
    ControlPlace{"cmdShowTextFile", 4680, 960, 360, 360},
    ControlPlace{"cmdClear", 240, 2100, 1275, 315},
    ControlPlace{"cmdRemove", 1800, 2100, 1275, 315},
    ControlPlace{"cmdAdd", 3360, 2100, 1275, 315},
    ControlPlace{"lblParameters", 300, 2580, 2595, 195},
    ControlPlace{"txtParameters", 240, 2820, 4815, 315},
    ControlPlace{"lblMap", 300, 3240, 375, 195},
    ControlPlace{"cmbMaps", 240, 3480, 1875, 315},
    ControlPlace{"lblSkill", 300, 3960, 915, 195},
    ControlPlace{"cmbSkill", 240, 4200, 1875, 315},
    ControlPlace{"chkNoMonsters", 2580, 3420, 1275, 255},
    ControlPlace{"chkFastMonsters", 2580, 3720, 1335, 255},
    ControlPlace{"chkRespawnMonsters", 2580, 4020, 1935, 255},
    ControlPlace{"chkDeathmatch", 2580, 4320, 1935, 255},
    ControlPlace{"cmdDemo", 240, 4860, 1455, 375},
    ControlPlace{"cmdPlayBack", 1860, 4860, 1515, 375},
    ControlPlace{"cmdRun", 3540, 4860, 1455, 375},

    ControlPlace{"Frame1", -60, 6360, 3435, 75},
    ControlPlace{"lblTip", 60, 6540, 7575 + kColumn, 195},

    // The presets' column, to the right of everything else, its rows level
    // with the left column's.
    ControlPlace{"lblPreset", kPresets + 60, 1080, 1035, 195},
    ControlPlace{"cmbPresets", kPresets, 1320, 1095, 315},
    ControlPlace{"cmdPresets", kPresets, 1680, 1095, 315},
    ControlPlace{"cmdSaves", kPresets, 2460, 1095, 315},
    ControlPlace{"cmdContinue", kPresets, 3120, 1095, 375},
};

constexpr int kClientWidth = kPresets + 1095 + 60;
constexpr int kClientHeight = 6795;

// The banner's title: bold, 13.5 pt over the window's 8.25 pt; at a larger
// layout it keeps that proportion above the window's own font, so that it
// never shrinks below the version line under it, as far as its line fits
// the label (the title does not make the layout grow), and never below
// 13.5 pt.
QFont TitleFont(const QLabel& label, const QFont& window, int factor) {
    constexpr qreal kTitlePoints = 13.5;
    constexpr qreal kWindowPoints = 8.25;
    QFont title;
    title.setBold(true);
    title.setPointSizeF(kTitlePoints);
    if (factor == kUnitFactor) {
        return title;
    }
    const int room = CaptionRoomHeight(label);
    for (qreal points = QFontInfo(window).pointSizeF() * kTitlePoints / kWindowPoints;
         points > kTitlePoints; points -= kPointStep) {
        QFont larger = title;
        larger.setPointSizeF(points);
        if (room < 0 || QFontMetrics(larger.resolve(window)).height() <= room) {
            return larger;
        }
    }
    return title;
}

constexpr std::array kSkills{
    "I'm too young to die! (1)", "Hey, not too rough. (2)", "Hurt me plenty. (3)",
    "Ultra-Violence! (4)",       "NIGHTMARE! (5)",
};

// The banner's texts on its background: the palette's colours where they
// stand out enough (as the light palettes' do), else black or white.
constexpr double kBannerContrast = 2.0;

QString VersionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2 build %3").arg(major).arg(minor).arg(revision);
}

} // namespace

frmMain::frmMain(ProgramState& state, Desktop& desktop, Forms& forms, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state), desktop_(desktop), forms_(forms) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kestrelbay"));
    setWindowIcon(ArtIcon("kestrelbay", {16, 32, 48, 64, 128}));

    CreateControls();
    LayOut(LayoutFactor(*this));
    SetTabOrder();
    MarkDynamicTexts();

    cmdRun->setDefault(true);
    PressOncePerReturn(*this);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    CreateParts();
    ConnectQuickStart();
    ConnectMaps();
    ConnectDialogs();
    ConnectDemos();
    ConnectCommand();
    cmbEngines->setFocus();
}

void frmMain::CreateParts() {
    // The hint line first: the parts after it see the list's mouse events
    // before it does, and may use them up.
    new HintLine(*this, *lblTip, *framQuickStart, kLayout, *cmdSettings, *cmbEngines);

    loadOrder_ = new LoadOrderPart(state_, desktop_, *this,
                                   {.List = lstFiles,
                                    .Add = cmdAdd,
                                    .Remove = cmdRemove,
                                    .Clear = cmdClear,
                                    .FirstMap = cmdGetMapLump,
                                    .TextFile = cmdShowTextFile,
                                    .Menu = mnuFileList,
                                    .UseFirstMap = itmUseFirstMap,
                                    .ViewText = itmViewText,
                                    .Engines = cmbEngines});
    connect(loadOrder_, &LoadOrderPart::filesChanged, this, &frmMain::RefreshMapTitles);
    connect(loadOrder_, &LoadOrderPart::useFirstMapRequested, this, &frmMain::itmUseFirstMap_Click);
    connect(loadOrder_, &LoadOrderPart::choicesChanged, this, &frmMain::choicesChanged);

    fileDrops_ =
        new FileDropPart(state_, desktop_, *this, *lstFiles, *loadOrder_, *cmbIWADs, *cmbEngines);
    connect(fileDrops_, &FileDropPart::gamesAdded, this, [this] {
        if (forms_.Setup != nullptr) {
            forms_.Setup->SetupLists();
        }
        SetupLists();
        SelectEntry(cmbIWADs, state_.IWadCount() - 1);
    });
    // Played back as if chosen in Playback's chooser.
    connect(fileDrops_, &FileDropPart::demoDropped, this, [this](const std::string& Path) {
        PlayDemoFile = Path;
        RecordDemo = false;
        PlayDemo = true;
        emit choicesChanged();
        RunGame();
    });
}

void frmMain::FillFileList() {
    loadOrder_->FillFileList();
}

int frmMain::SelectedFile() const {
    return loadOrder_->SelectedFile();
}

frmMain::~frmMain() {
    DisconnectCommand();
}

void frmMain::SetLayoutFactor(int factor) {
    if (factor != LayoutFactor(*this)) {
        LayOut(factor);
    }
}

void frmMain::LayOut(int factor) {
    kb::SetLayoutFactor(*this, factor);
    setFixedSize(TwipsSize(kClientWidth, kClientHeight, factor));
    const int missing = ApplyLayout(*this, kLayout);
    Q_ASSERT(missing == 0);
    (void)missing;
    // The etched pair of lines sits at the bottom, where it continues the
    // Quick Start frame's bottom edge.
    Frame1->setFrameRect(QRect(0, Frame1->height() - 2, Frame1->width(), 2));

    // The pictures grow with the layout, drawn from artwork at least as large.
    const auto scaled = [factor](int pixels) {
        return TwipsToPixels(pixels * kTwipsPerPixel, factor);
    };
    cmdLaunch->setIconSize(QSize(scaled(32), scaled(32)));
    for (PictureButton* button : {cmdSetup, cmdAbout, cmdGetMapLump, cmdShowTextFile}) {
        button->setIconSize(QSize(scaled(16), scaled(16)));
    }
    // The logo is drawn when the window is shown, for the screen it is on.
    Image1->setPixmap(QPixmap());
    lblTitle->setFont(TitleFont(*lblTitle, font(), factor));
}

void frmMain::ShowLogo() {
    const qreal ratio = devicePixelRatioF();
    const QPixmap shown = Image1->pixmap();
    if (shown.isNull() || shown.devicePixelRatio() != ratio ||
        shown.deviceIndependentSize().toSize() != Image1->size()) {
        Image1->setPixmap(ArtPixmap("logo", Image1->size(), ratio));
    }
}

void frmMain::CreateControls() {
    CreateBanner();
    CreateLeftColumn();
    CreateQuickStart();
    CreateBottom();
    CreatePresets();

    mnuFileList = new QMenu(QStringLiteral("FileList"), this);
    mnuFileList->setObjectName(QStringLiteral("mnuFileList"));
    itmUseFirstMap = mnuFileList->addAction(QStringLiteral("Use first map"));
    itmUseFirstMap->setObjectName(QStringLiteral("itmUseFirstMap"));
    itmViewText = mnuFileList->addAction(QStringLiteral("View text file..."));
    itmViewText->setObjectName(QStringLiteral("itmViewText"));

    // What a screen reader says: the caption beside a control, and for the
    // two picture buttons without a caption their hint.
    for (const auto& [label, control] : {std::pair<QLabel*, QWidget*>{lblEngine, cmbEngines},
                                         {lblIWAD, cmbIWADs},
                                         {lblFiles, lstFiles},
                                         {lblParameters, txtParameters},
                                         {lblMap, cmbMaps},
                                         {lblSkill, cmbSkill}}) {
        NameByLabel(*label, *control);
    }
    for (PictureButton* button : {cmdGetMapLump, cmdShowTextFile}) {
        button->setAccessibleName(FixedHintOf(button->objectName()));
    }
}

void frmMain::CreateBanner() {
    picTopTitle = Make<QWidget>(this, "picTopTitle");
    picTopTitle->setBackgroundRole(QPalette::Dark); // the button-shadow colour
    picTopTitle->setAutoFillBackground(true);

    // Taller than the banner on purpose: the banner shows its middle band.
    Image1 = Make<QLabel>(picTopTitle, "Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    shpFiller = Make<QWidget>(picTopTitle, "shpFiller");
    shpFiller->setBackgroundRole(QPalette::Shadow); // the 3-D dark-shadow colour
    shpFiller->setAutoFillBackground(true);

    lblTitle = Make<QLabel>(picTopTitle, "lblTitle", QStringLiteral("Kestrelbay"));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Qt has no title-bar-text role; highlighted text is light on dark the same way.
    lblTitle->setForegroundRole(QPalette::HighlightedText);
    // Bold and larger; family and cut follow the window.
    lblTitle->setFont(TitleFont(*lblTitle, font(), kUnitFactor));

    lblVersion = Make<QLabel>(picTopTitle, "lblVersion");
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setForegroundRole(QPalette::Button); // the button-face colour
    SetBannerColours();
}

void frmMain::SetBannerColours() {
    const QColor background = palette().color(picTopTitle->backgroundRole());
    for (QLabel* label : {lblTitle, lblVersion}) {
        const QPalette::ColorRole role = label->foregroundRole();
        QPalette colours = label->palette();
        colours.setColor(role, ReadableOn(palette().color(role), background, kBannerContrast));
        label->setPalette(colours);
    }
}

void frmMain::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && lblVersion != nullptr) {
        SetBannerColours();
    }
    if (event->type() == QEvent::FontChange && lblTitle != nullptr) {
        lblTitle->setFont(TitleFont(*lblTitle, font(), LayoutFactor(*this)));
    }
}

void frmMain::CreateLeftColumn() {
    lblEngine = Make<QLabel>(this, "lblEngine", QStringLiteral("Engine"));
    cmbEngines = Make<QComboBox>(this, "cmbEngines");
    cmdSettings = Make<QPushButton>(this, "cmdSettings", QStringLiteral("Settings..."));
    lblIWAD = Make<QLabel>(this, "lblIWAD", QStringLiteral("Game"));
    cmbIWADs = Make<QComboBox>(this, "cmbIWADs");

    cmdLaunch = Make<PictureButton>(this, "cmdLaunch", QStringLiteral("Launch"));
    cmdLaunch->setIcon(ArtIcon("launch", {16, 24, 32, 48, 64, 96, 128}));
    cmdSetup = Make<PictureButton>(this, "cmdSetup", QStringLiteral("Setup..."));
    cmdSetup->setIcon(ArtIcon("setup", {16, 24, 32, 48, 64}));
    cmdAbout = Make<PictureButton>(this, "cmdAbout", QStringLiteral("About..."));
    cmdAbout->setIcon(ArtIcon("about", {16, 24, 32, 48, 64}));

    cmdExit = Make<QPushButton>(this, "cmdExit", QStringLiteral("Exit"));
}

void frmMain::CreateQuickStart() {
    framQuickStart = Make<QGroupBox>(this, "framQuickStart");
    framQuickStart->setTitle(QStringLiteral("Quick Start"));
    QWidget* frame = framQuickStart;

    lblFiles = Make<QLabel>(frame, "lblFiles", QStringLiteral("Additional files"));
    lstFiles = Make<QListWidget>(frame, "lstFiles");
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdGetMapLump = Make<PictureButton>(frame, "cmdGetMapLump");
    cmdGetMapLump->setIcon(ArtIcon("firstmap", {16, 24, 32, 48, 64}));
    cmdShowTextFile = Make<PictureButton>(frame, "cmdShowTextFile");
    cmdShowTextFile->setIcon(ArtIcon("textfile", {16, 24, 32, 48, 64}));

    cmdClear = Make<QPushButton>(frame, "cmdClear", QStringLiteral("Clear"));
    cmdRemove = Make<QPushButton>(frame, "cmdRemove", QStringLiteral("Remove"));
    cmdAdd = Make<QPushButton>(frame, "cmdAdd", QStringLiteral("Add"));

    lblParameters =
        Make<QLabel>(frame, "lblParameters", QStringLiteral("Additional command line parameters"));
    txtParameters = Make<QLineEdit>(frame, "txtParameters");
    // Qt cuts a line edit's text at 32,767 characters unless told otherwise;
    // the parameters have no limit of their own.
    txtParameters->setMaxLength(std::numeric_limits<int>::max());

    lblMap = Make<QLabel>(frame, "lblMap", QStringLiteral("Map"));
    cmbMaps = Make<QComboBox>(frame, "cmbMaps");
    cmbMaps->setEditable(true);
    // Nor has a typed map name (Qt's line edit would stop at 32,767).
    cmbMaps->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Typing a map name picks no entry and adds none.
    cmbMaps->setInsertPolicy(QComboBox::NoInsert);

    lblSkill = Make<QLabel>(frame, "lblSkill", QStringLiteral("Skill level"));
    cmbSkill = Make<QComboBox>(frame, "cmbSkill");
    for (const char* skill : kSkills) {
        cmbSkill->addItem(QString::fromLatin1(skill));
    }
    cmbSkill->setCurrentIndex(-1);

    chkNoMonsters = Make<QCheckBox>(frame, "chkNoMonsters", QStringLiteral("No monsters"));
    chkFastMonsters = Make<QCheckBox>(frame, "chkFastMonsters", QStringLiteral("Fast monsters"));
    chkRespawnMonsters =
        Make<QCheckBox>(frame, "chkRespawnMonsters", QStringLiteral("Respawning monsters"));
    chkDeathmatch = Make<QCheckBox>(frame, "chkDeathmatch", QStringLiteral("Deathmatch"));

    cmdDemo = Make<QPushButton>(frame, "cmdDemo", QStringLiteral("Record"));
    cmdPlayBack = Make<QPushButton>(frame, "cmdPlayBack", QStringLiteral("Playback..."));
    cmdRun = Make<QPushButton>(frame, "cmdRun", QStringLiteral("Run"));
}

void frmMain::CreateBottom() {
    Frame1 = Make<QFrame>(this, "Frame1");
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);

    lblTip = Make<QLabel>(this, "lblTip");
}

void frmMain::SetTabOrder() {
    const std::array<QWidget*, 23> order{
        cmbEngines,  cmdSettings,   cmbIWADs,        cmdLaunch,          cmdSetup,
        cmdAbout,    cmdExit,       lstFiles,        cmdGetMapLump,      cmdShowTextFile,
        cmdClear,    cmdRemove,     cmdAdd,          txtParameters,      cmbMaps,
        cmbSkill,    chkNoMonsters, chkFastMonsters, chkRespawnMonsters, cmdDemo,
        cmdPlayBack, cmdRun,        chkDeathmatch,
    };
    // The presets' column comes last, as it stands to the right of the rest.
    std::vector<QWidget*> chain(order.begin(), order.end());
    for (QWidget* control : PresetControls()) {
        chain.push_back(control);
    }
    for (QWidget* control : chain) {
        control->setFocusPolicy(Qt::StrongFocus);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

void frmMain::MarkDynamicTexts() {
    // The boxes list engines, games and maps from the records.
    for (QComboBox* box : {cmbEngines, cmbIWADs, cmbMaps}) {
        MarkDynamicText(*box);
    }
}

void frmMain::SetBannerTexts() {
    setWindowTitle(QStringLiteral("Kestrelbay"));
    lblTitle->setText(QStringLiteral("Kestrelbay"));
    lblVersion->setText(VersionText(KB_VERSION_MAJOR, KB_VERSION_MINOR, KB_VERSION_PATCH));
}

void frmMain::Unload() {
    unloading_ = true;
    close();
}

void frmMain::reject() {
    cmdExit->click();
}

void frmMain::cmdExit_Click() {
    emit shutDownRequested();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    // Closing means ending the program, which the shutdown does (and saves).
    event->ignore();
    emit shutDownRequested();
}

void frmMain::showEvent(QShowEvent* event) {
    ShowLogo();
    if (!shownBefore_) {
        shownBefore_ = true;
        CentreOnScreen(*this);
    }
    if (!event->spontaneous()) {
        FocusFirstControl(*this, cmbEngines);
    }
    QDialog::showEvent(event);
}

} // namespace kb
