// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user meets it: its controls, keyboard, hint line and
// the ways to leave it. Real widgets, driven through the window system layer.

#include "ui/frmMain.h"

#include "FakeDesktop.h"
#include "config/modDefinitions.h"
#include "ui/Contrast.h"
#include "ui/Forms.h"
#include "ui/Twips.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace kb {
namespace {

// Expected look of a control, turned by IsKind into a check on the real Qt widget. Some kinds
// share a Qt class and differ in state: Picture and Shape pass the same test, while the two
// drop-down kinds differ in whether the combo box is editable.
enum class Kind {
    Picture, // a container with a background colour
    Image,   // a picture
    Shape,   // a filled rectangle
    Label,
    DropDownList, // no typing
    DropDownEdit, // accepts typing
    Button,
    PictureButton,
    CheckBox,
    ListBox,
    TextBox,
    Frame,
    Line,
};

// One expected control. Names are Qt object names, and the caption is what Caption() returns, so
// it is "" for combo boxes, lists and containers as well as for labels that start out empty, such
// as lblVersion before Form_Load.
struct Row {
    const char* name;
    const char* container; // "" = the window itself
    Kind kind;
    const char* caption;
    // Offsets may be negative or run past the container, where Qt clips the child to its parent.
    // Image1 spans -240 to 1215 (-240 + 1455) in a banner 795 high, so its top and bottom are cut
    // off.
    int left, top, width, height; // twips, relative to the container
};

// The main window as it is meant to look.
const Row kRows[] = {
    // The banner and the hint line span the window, the presets' column too.
    {"picTopTitle", "", Kind::Picture, "", 60, 60, 8775, 795},
    {"Image1", "picTopTitle", Kind::Image, "", 300, -240, 3900, 1455},
    {"shpFiller", "picTopTitle", Kind::Shape, "", 8340, -60, 435, 855},
    {"lblTitle", "picTopTitle", Kind::Label, "Kestrelbay", 2220, 60, 5955, 315},
    {"lblVersion", "picTopTitle", Kind::Label, "", 5220, 420, 2955, 195},
    {"lblEngine", "", Kind::Label, "Engine", 180, 1080, 555, 195},
    {"cmbEngines", "", Kind::DropDownList, "", 120, 1320, 2055, 315},
    {"cmdSettings", "", Kind::Button, "Settings...", 120, 1680, 1335, 315},
    {"lblIWAD", "", Kind::Label, "Game", 180, 2220, 795, 195},
    {"cmbIWADs", "", Kind::DropDownList, "", 120, 2460, 2055, 315},
    {"cmdLaunch", "", Kind::PictureButton, "Launch", 360, 3120, 1575, 675},
    {"cmdSetup", "", Kind::PictureButton, "Setup...", 360, 3900, 1575, 675},
    {"cmdAbout", "", Kind::PictureButton, "About...", 360, 4680, 1575, 675},
    {"cmdExit", "", Kind::Button, "Exit", 360, 5700, 1575, 375},
    {"framQuickStart", "", Kind::Frame, "Quick Start", 2340, 1020, 5235, 5415},
    {"lblFiles", "framQuickStart", Kind::Label, "Additional files", 300, 360, 1035, 195},
    {"lstFiles", "framQuickStart", Kind::ListBox, "", 240, 600, 4395, 1425},
    {"cmdGetMapLump", "framQuickStart", Kind::PictureButton, "", 4680, 600, 360, 360},
    {"cmdShowTextFile", "framQuickStart", Kind::PictureButton, "", 4680, 960, 360, 360},
    {"cmdClear", "framQuickStart", Kind::Button, "Clear", 240, 2100, 1275, 315},
    {"cmdRemove", "framQuickStart", Kind::Button, "Remove", 1800, 2100, 1275, 315},
    {"cmdAdd", "framQuickStart", Kind::Button, "Add", 3360, 2100, 1275, 315},
    {"lblParameters", "framQuickStart", Kind::Label, "Additional command line parameters", 300,
     2580, 2595, 195},
    {"txtParameters", "framQuickStart", Kind::TextBox, "", 240, 2820, 4815, 315},
    {"lblMap", "framQuickStart", Kind::Label, "Map", 300, 3240, 375, 195},
    {"cmbMaps", "framQuickStart", Kind::DropDownEdit, "", 240, 3480, 1875, 315},
    {"lblSkill", "framQuickStart", Kind::Label, "Skill level", 300, 3960, 915, 195},
    {"cmbSkill", "framQuickStart", Kind::DropDownList, "", 240, 4200, 1875, 315},
    {"chkNoMonsters", "framQuickStart", Kind::CheckBox, "No monsters", 2580, 3420, 1275, 255},
    {"chkFastMonsters", "framQuickStart", Kind::CheckBox, "Fast monsters", 2580, 3720, 1335, 255},
    {"chkRespawnMonsters", "framQuickStart", Kind::CheckBox, "Respawning monsters", 2580, 4020,
     1935, 255},
    {"chkDeathmatch", "framQuickStart", Kind::CheckBox, "Deathmatch", 2580, 4320, 1935, 255},
    {"cmdDemo", "framQuickStart", Kind::Button, "Record", 240, 4860, 1455, 375},
    {"cmdPlayBack", "framQuickStart", Kind::Button, "Playback...", 1860, 4860, 1515, 375},
    {"cmdRun", "framQuickStart", Kind::Button, "Run", 3540, 4860, 1455, 375},
    {"Frame1", "", Kind::Line, "", -60, 6360, 3435, 75},
    {"lblTip", "", Kind::Label, "", 60, 6540, 8775, 195},
    {"lblPreset", "", Kind::Label, "Preset", 7800, 1080, 1035, 195},
    {"cmbPresets", "", Kind::DropDownList, "", 7740, 1320, 1095, 315},
    {"cmdPresets", "", Kind::Button, "Presets", 7740, 1680, 1095, 315},
    {"cmdSaves", "", Kind::Button, "Saves...", 7740, 2460, 1095, 315},
    {"cmdContinue", "", Kind::Button, "Continue", 7740, 3120, 1095, 375},
};

// Tells whether a widget is what the table says. Where subclasses must pass it uses qobject_cast;
// where the exact class matters it compares meta-objects.
bool IsKind(const QWidget& w, Kind kind) {
    const auto* combo = qobject_cast<const QComboBox*>(&w);
    const auto* frame = qobject_cast<const QFrame*>(&w);
    switch (kind) {
    case Kind::Picture:
    case Kind::Shape:
        // A cast to QWidget would accept any control, so the meta-object must be QWidget's own.
        // Without autoFillBackground a plain child widget lets its parent show through and has no
        // colour of its own.
        return w.metaObject() == &QWidget::staticMetaObject && w.autoFillBackground();
    case Kind::Image: {
        const auto* label = qobject_cast<const QLabel*>(&w);
        return label != nullptr && !label->pixmap().isNull();
    }
    case Kind::Label:
        // Looser than Image: a label holding a picture passes here too, so the caption comparison
        // in the test has to tell a text label apart.
        return qobject_cast<const QLabel*>(&w) != nullptr;
    case Kind::DropDownList:
        return combo != nullptr && !combo->isEditable();
    case Kind::DropDownEdit:
        return combo != nullptr && combo->isEditable();
    case Kind::Button:
        // Exact class, so a derived button does not pass as a plain one.
        return w.metaObject() == &QPushButton::staticMetaObject;
    case Kind::PictureButton:
        // The opposite of Button: a class derived from QPushButton, with an icon set. The derived
        // class needs Q_OBJECT, because without it metaObject() reports QPushButton's own and the
        // control would count as a plain Button.
        return qobject_cast<const QPushButton*>(&w) != nullptr &&
               w.metaObject() != &QPushButton::staticMetaObject &&
               !static_cast<const QPushButton&>(w).icon().isNull();
    case Kind::CheckBox:
        return qobject_cast<const QCheckBox*>(&w) != nullptr;
    case Kind::ListBox:
        return qobject_cast<const QListWidget*>(&w) != nullptr;
    case Kind::TextBox:
        return qobject_cast<const QLineEdit*>(&w) != nullptr;
    case Kind::Frame:
        return qobject_cast<const QGroupBox*>(&w) != nullptr;
    case Kind::Line:
        // QLabel derives from QFrame too, so the cast alone proves little; the shape and shadow
        // make it a line.
        return frame != nullptr && frame->frameShape() == QFrame::HLine &&
               frame->frameShadow() == QFrame::Sunken;
    }
    // Each kind returns from the switch, so this is reached only by a value outside the enum. A
    // new kind needs its own case, or its rows fail here.
    return false;
}

// Text a control shows, whichever Qt property holds it. QAbstractButton covers push buttons and
// check boxes alike. Other widgets give a null string, which converts to "" and so equals an empty
// caption in the table.
QString Caption(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
        return group->title();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
        return edit->text();
    }
    return {};
}

// GoogleTest builds a new fixture for each test, so lists filled, buttons disabled or palettes set
// in one test do not reach the next.
class MainWindow : public testing::Test {
protected:
    ProgramState state;
    test::FakeDesktop desktop; // asks fail the test unless scripted
    Forms forms;               // no dialogs: the buttons that open them do nothing
    // Declared last because it is built from the three members above: members are constructed in
    // declaration order and destroyed in reverse, so the window goes first and the others outlive
    // it.
    frmMain window{state, desktop, forms};

    // Looks through the whole widget tree, inside containers too, and casts to T, so a control of
    // another type is also reported as missing. A fatal assertion cannot be used in a function
    // that returns a value, so this records the failure and returns null; a test that can go on
    // must check the result.
    template <typename T = QWidget>
    T* Control(const char* name) {
        auto* control = window.findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return control;
    }

    // Needed before a test relies on keyboard focus or pointer moves: QApplication::focusWidget()
    // is null while no window is active. The fatal assertions here leave only this helper, not the
    // calling test.
    void Show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The pointer moves to a point of the window, as the window system reports it.
    void MoveTo(QPoint inWindow) { QTest::mouseMove(window.windowHandle(), inWindow); }
    // Each overload narrows down to MoveTo: name, then widget centre, then window coordinates. The
    // move goes to the QWindow and Qt finds the widget under it, as with a real pointer.
    // windowHandle() is null until the native window exists, so Show() has to come first.
    void MoveOver(const QWidget& w, QPoint inWidget) { MoveTo(w.mapTo(&window, inWidget)); }
    void MoveOver(const QWidget& w) { MoveOver(w, w.rect().center()); }
    void MoveOver(const char* name) { MoveOver(*Control(name)); }

    QString Tip() { return Control<QLabel>("lblTip")->text(); }
};

// Checks the table in both directions: each row must exist as described, and each named control
// must have a row. Adding, renaming or moving a control therefore means changing kRows.
TEST_F(MainWindow, EveryControlHasItsKindCaptionAndPlace) {
    window.show(); // the logo comes with the first showing
    std::set<std::string> expected;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        expected.insert(row.name);
        QWidget* w = Control(row.name);
        ASSERT_NE(w, nullptr);
        // Reads the first character of the container name: for "" that is the terminating zero,
        // which selects the window itself.
        QWidget* container = *row.container ? Control(row.container) : &window;
        EXPECT_EQ(w->parentWidget(), container);
        EXPECT_TRUE(IsKind(*w, row.kind));
        EXPECT_EQ(Caption(*w).toStdString(), row.caption);
        // geometry() is relative to the parent, like the twips in the table, so no mapping is
        // needed once the parent has been checked.
        EXPECT_EQ(w->geometry(),
                  TwipsRect(row.left, row.top, row.width, row.height, LayoutFactor(window)));
    }

    // Nothing else stands on the window (Qt's own inner parts aside).
    std::set<std::string> found;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Unnamed widgets are passed over, so a new control is noticed here only if it has an
        // object name. Menus are children of the window but do not stand on its surface;
        // mnuFileList has its own test.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
            qobject_cast<const QMenu*>(w) == nullptr) {
            found.insert(name.toStdString());
        }
    }
    EXPECT_EQ(found, expected);
}

TEST_F(MainWindow, IsAFixedCentredWindowWithItsIconAndTitle) {
    Show();
    EXPECT_EQ(window.windowTitle(), "Kestrelbay");
    // Wider by the presets' column than it was.
    EXPECT_EQ(window.size(), TwipsSize(8895, 6795, LayoutFactor(window)));
    // Equal limits are what keep the user from resizing the window. The width of 8895 leaves the
    // banner the same margin on both sides: 60 + 8775 + 60.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    const Qt::WindowFlags flags = window.windowFlags();
    // The window type is a value within the flag bits, not a single bit, so it is masked out and
    // compared whole; the hints below are single bits.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    // Centred to the pixel (odd sizes round either way).
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // Left margin minus right margin. With a screen 1920 wide and a frame of 801, the spare 1119
    // pixels split into 559 and 560, a difference of 1. QRect::right() is one less than left +
    // width, but that holds for both rectangles and cancels out.
    EXPECT_LE(std::abs(frame.left() - screen.left() - (screen.right() - frame.right())), 1);
    EXPECT_LE(std::abs(frame.top() - screen.top() - (screen.bottom() - frame.bottom())), 1);

    // An icon made of pictures is scaled down on request but not up, so the 48 fails if the
    // largest picture is smaller than that.
    for (const int size : {16, 32, 48}) {
        EXPECT_EQ(window.windowIcon().pixmap(size).size(), QSize(size, size)) << size;
    }
}

TEST_F(MainWindow, ArtworkIsLoadedAndShown) {
    window.show();
    auto* logo = Control<QLabel>("Image1");
    // The picture's own pixels, independent of the layout factor: Image1's 3900 by 1455 twips at
    // 15 twips to the pixel.
    EXPECT_EQ(logo->pixmap().size(), QSize(260, 97));

    // Every picture button shows at least a 16-pixel icon; Launch has room for more.
    for (const char* name :
         {"cmdLaunch", "cmdSetup", "cmdAbout", "cmdGetMapLump", "cmdShowTextFile"}) {
        SCOPED_TRACE(name);
        auto* button = Control<QPushButton>(name);
        // iconSize() is only the room offered; actualSize() gives what the icon fills of it, which
        // may be less.
        const QSize drawn = button->icon().actualSize(button->iconSize());
        EXPECT_GE(drawn.width(), 16);
        EXPECT_FALSE(button->icon().pixmap(16).isNull());
    }

    // The banner: button-shadow background, dark-shadow filler at its right end,
    // the logo over it.
    auto* banner = Control("picTopTitle");
    // grab() renders the banner together with its children, so the pixels below show which of them
    // lies on top at each point.
    const QImage shot = banner->grab().toImage();
    const QPalette& palette = banner->palette();
    // A point clear of the children: right of the logo, which ends at 300 + 3900 = 4200, left of
    // the filler at 8340, and below the version label, which ends at 420 + 195 = 615.
    const QPoint background =
        TwipsRect(4500, 700, 1, 1, LayoutFactor(window)).topLeft(); // below the version label
    EXPECT_EQ(shot.pixel(background), palette.color(QPalette::Dark).rgb());
    // Inside the filler, which covers 8340 to 8775 across.
    const QPoint filler = TwipsRect(8500, 400, 1, 1, LayoutFactor(window)).topLeft();
    EXPECT_EQ(shot.pixel(filler), palette.color(QPalette::Shadow).rgb());
    // Inside the logo but left of lblTitle, which starts at 2220, so a differing colour comes from
    // the picture and not from text.
    const QPoint inLogo = TwipsRect(2000, 400, 1, 1, LayoutFactor(window)).topLeft();
    EXPECT_NE(shot.pixel(inLogo), palette.color(QPalette::Dark).rgb());
}

TEST_F(MainWindow, QuickStartListsAndMenu) {
    auto* skill = Control<QComboBox>("cmbSkill");
    QStringList items;
    for (int i = 0; i < skill->count(); ++i) {
        items << skill->itemText(i);
    }
    EXPECT_EQ(items, QStringList({"I'm too young to die! (1)", "Hey, not too rough. (2)",
                                  "Hurt me plenty. (3)", "Ultra-Violence! (4)", "NIGHTMARE! (5)"}));

    // A typed map name picks nothing and is not added to the list.
    auto* maps = Control<QComboBox>("cmbMaps");
    // With an inserting policy, Return would add "E1M1" as an item and the count below would be 1
    // instead of 0.
    EXPECT_EQ(maps->insertPolicy(), QComboBox::NoInsert);
    maps->setFocus();
    QTest::keyClicks(maps, "E1M1");
    QTest::keyClick(maps, Qt::Key_Return);
    EXPECT_EQ(maps->count(), 0);

    auto* menu = Control<QMenu>("mnuFileList");
    EXPECT_EQ(menu->title(), "FileList");
    QStringList texts;
    QStringList names;
    for (const QAction* action : menu->actions()) {
        texts << action->text();
        names << action->objectName();
    }
    EXPECT_EQ(names, QStringList({"itmUseFirstMap", "itmViewText"}));
    EXPECT_EQ(texts, QStringList({"Use first map", "View text file..."}));
}

// Walks one full round of the focus chain. The order lists where each Tab arrives, so the starting
// control, cmbEngines, stands last. chkDeathmatch follows cmdRun although it is placed above it:
// the chain is independent of the layout.
TEST_F(MainWindow, TabWalksTheControlsInOrder) {
    Show();
    const std::vector<std::string> order{
        "cmdSettings", "cmbIWADs", "cmdLaunch", "cmdSetup", "cmdAbout", "cmdExit", "lstFiles",
        "cmdGetMapLump", "cmdShowTextFile", "cmdClear", "cmdRemove", "cmdAdd", "txtParameters",
        "cmbMaps", "cmbSkill", "chkNoMonsters", "chkFastMonsters", "chkRespawnMonsters", "cmdDemo",
        "cmdPlayBack", "cmdRun", "chkDeathmatch",
        // "Saves..." waits for a preset to be chosen.
        "cmbPresets", "cmdPresets", "cmdContinue", "cmbEngines"};
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmbEngines");
    std::vector<std::string> walked;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A null focus would crash the key click, so the test stops here instead.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(walked, order);
}

// A control and the exact hint expected in lblTip while the pointer is over it.
struct HintCase {
    const char* control;
    const char* hint;
};

// Controls left out either keep the previous hint or clear it, and have tests of their own. The
// cmdSettings text has nothing before 's because no engine is selected in a new fixture; the name
// is filled in at each move.
const HintCase kHintCases[] = {
    {"cmdSettings", "Adjust 's options."},
    {"cmdLaunch", "Launch the engine with the selected game."},
    {"cmdSetup", "Setup your game WADs, engines and preferences."},
    {"cmdAbout", "About Kestrelbay."},
    {"cmdExit", "Exit Kestrelbay."},
    {"lstFiles", "The list of additional files that will be used for this Quick Start session."},
    {"cmdAdd", "Add a file to the file list."},
    {"cmdRemove", "Remove the selected file(s) from the file list."},
    {"cmdClear", "Clear the entire file list."},
    {"cmdGetMapLump", "Use the lowest available map in the selected WAD file."},
    {"cmdShowTextFile", "Display the accompanying text file of the selected WAD."},
    {"txtParameters",
     "The additional command line parameters that will be used for this Quick Start session."},
    {"chkNoMonsters", "Quick Start without any monsters at all."},
    {"chkFastMonsters", "Quick Start with fast monster behaviour."},
    {"chkRespawnMonsters", "Quick Start with monsters that will respawn after they have died."},
    {"chkDeathmatch", "Quick Start in deathmatch mode."},
    {"cmdDemo", "Quick Start the game and record a demo of it."},
    {"cmdPlayBack", "Play back a demo with the current Quick Start settings."},
    {"cmdRun", "Quick Start the game with the selected files, parameters, map and skill level."},
    {"cmbPresets", "Choose a preset: a game of its own, with its own saves."},
    {"cmdPresets", "Make, rename, copy, delete or move presets."},
    {"cmdSaves", "See, load and delete the chosen preset's saves."},
    {"cmdContinue", "Continue the chosen preset's newest save."},
};

// Visits the controls in one go, so each hint must replace the one before it. cmdSaves is among
// them although it is disabled until a preset is chosen.
TEST_F(MainWindow, EveryControlWithAHintShowsItUnderThePointer) {
    Show();
    EXPECT_EQ(Tip(), "");
    auto* tip = Control<QLabel>("lblTip");
    for (const HintCase& c : kHintCases) {
        SCOPED_TRACE(c.control);
        MoveOver(c.control);
        EXPECT_EQ(Tip().toStdString(), c.hint);
        // Measured with the label's font as it is after the move, since the font may change with
        // the text. A hint wider than the label would be cut off.
        EXPECT_LE(QFontMetrics(tip->font()).horizontalAdvance(Tip()), tip->width());
    }
}

// Qt does not deliver mouse events to disabled widgets in the usual way, so hints for them need
// separate proof.
TEST_F(MainWindow, DisabledPictureButtonsStillShowTheirHints) {
    Show();
    for (const char* name : {"cmdGetMapLump", "cmdShowTextFile", "cmdLaunch"}) {
        Control(name)->setEnabled(false);
    }
    for (const HintCase& c : kHintCases) {
        // Picks up the three disabled above and also cmdSaves, which is disabled for want of a
        // preset.
        if (!Control(c.control)->isEnabled()) {
            SCOPED_TRACE(c.control);
            // Puts a different hint in the line first, so one left over from the previous turn
            // cannot pass for the right one.
            MoveOver("cmdAdd");
            MoveOver(c.control);
            EXPECT_EQ(Tip().toStdString(), c.hint);
        }
    }
    // Between the two small buttons' hints, with nothing in between.
    MoveOver("cmdGetMapLump");
    // The two touch: cmdGetMapLump ends at 600 + 360 = 960, where cmdShowTextFile begins, so no
    // background comes between them to clear the hint.
    MoveOver("cmdShowTextFile");
    EXPECT_EQ(Tip(), "Display the accompanying text file of the selected WAD.");
}

TEST_F(MainWindow, SettingsHintNamesTheEngineSelectedAtEachMove) {
    Show();
    auto* engines = Control<QComboBox>("cmbEngines");
    auto* settings = Control("cmdSettings");
    engines->addItems({"Chocolate Doom", "PrBoom+"});
    // Adding items to an empty combo box selects the first of them, so the selection is taken back
    // to test the hint without an engine.
    engines->setCurrentIndex(-1);
    MoveOver(*settings);
    EXPECT_EQ(Tip(), "Adjust 's options.");

    // Still over the button: each move builds the text again.
    engines->setCurrentIndex(1);
    // The small offset makes this a new position, and so a real move, while staying on the button.
    MoveOver(*settings, settings->rect().center() + QPoint(3, 0));
    EXPECT_EQ(Tip(), "Adjust PrBoom+'s options.");
    engines->setCurrentIndex(0);
    MoveOver(*settings, settings->rect().center() + QPoint(-3, 1));
    EXPECT_EQ(Tip(), "Adjust Chocolate Doom's options.");

    // A name too long for the line still shows whole, in a narrower cut.
    const QString longName(70, QLatin1Char('W'));
    // Becomes index 2, after the two engines added above. The whole hint is then 7 + 70 + 11 = 88
    // characters, most of them the wide letter W.
    engines->addItem(longName);
    engines->setCurrentIndex(2);
    MoveOver(*settings);
    auto* tip = Control<QLabel>("lblTip");
    EXPECT_EQ(Tip(), "Adjust " + longName + "'s options.");
    EXPECT_LE(QFontMetrics(tip->font()).horizontalAdvance(Tip()), tip->width());
}

// Sets palettes on the window and checks the colours that reach the banner's labels: enough
// contrast each time, and the palette's own colour wherever that already has it.
TEST_F(MainWindow, TheBannerTextsStayReadableUnderAnyPalette) {
    auto* banner = Control("picTopTitle");
    const std::array<QLabel*, 2> texts{Control<QLabel>("lblTitle"), Control<QLabel>("lblVersion")};
    const QPalette light = window.palette();
    // Qt's GTK theme under Adwaita:dark: the button face is barely lighter
    // than the shadows. And one whose highlighted text is dark as well.
    QPalette dark = light;
    dark.setColor(QPalette::Dark, QColor(0x21, 0x21, 0x21));
    dark.setColor(QPalette::Shadow, QColor(0x19, 0x19, 0x19));
    dark.setColor(QPalette::Button, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::HighlightedText, QColor(0xf0, 0xf0, 0xf0));
    // Starts as a copy of dark, so only the highlighted text differs.
    QPalette darker = dark;
    darker.setColor(QPalette::HighlightedText, QColor(0x30, 0x30, 0x30));
    // light comes last on purpose: it shows that a replaced colour gives way again when the
    // palette improves, and the check after the loop relies on it still being set.
    for (const QPalette& palette : {dark, darker, light}) {
        window.setPalette(palette);
        // Read again for each palette, because the banner takes its colours from the window.
        const QColor background = banner->palette().color(banner->backgroundRole());
        for (QLabel* text : texts) {
            SCOPED_TRACE(text->objectName().toStdString());
            // The role is asked of the label, so the check follows whichever palette entry that
            // label draws its text with.
            const QColor shown = text->palette().color(text->foregroundRole());
            EXPECT_GE(ContrastRatio(shown, background), 2.0);
            // Where the palette's own colours stand out, they are kept.
            if (ContrastRatio(palette.color(text->foregroundRole()), background) >= 2.0) {
                EXPECT_EQ(shown, palette.color(text->foregroundRole()));
            }
        }
    }
    // The light palette's own colours stand out.
    EXPECT_EQ(texts[1]->palette().color(QPalette::Button), light.color(QPalette::Button));
}

TEST_F(MainWindow, BannerLabelsBoxesAndLinesKeepTheLastHint) {
    Show();
    const char* keepers[] = {"picTopTitle", "Image1",     "lblTitle", "lblVersion",    "shpFiller",
                             "lblEngine",   "lblIWAD",    "lblFiles", "lblParameters", "lblMap",
                             "lblSkill",    "cmbEngines", "cmbIWADs", "cmbMaps",       "cmbSkill",
                             "Frame1",      "lblTip"};
    const QString launch = "Launch the engine with the selected game.";
    for (const char* keeper : keepers) {
        SCOPED_TRACE(keeper);
        // Each turn starts from the same known hint; without it, an empty line or an earlier
        // failure could carry over to the next keeper.
        MoveOver("cmdLaunch");
        ASSERT_EQ(Tip(), launch);
        MoveOver(keeper);
        EXPECT_EQ(Tip(), launch);
    }
    // The banner's own background, away from its pictures and labels.
    MoveOver("cmdLaunch");
    auto* banner = Control("picTopTitle");
    const QPoint bannerBackground = TwipsRect(4500, 700, 1, 1, LayoutFactor(window)).topLeft();
    // childAt() is null when no child lies under the point, which proves the move below lands on
    // the banner itself. It guards the coordinates against a later layout change.
    ASSERT_EQ(banner->childAt(bannerBackground), nullptr);
    MoveOver(*banner, bannerBackground);
    EXPECT_EQ(Tip(), launch);
}

// Counterpart of the test above: the window's and the frame's bare areas empty the line, while the
// banner's does not.
TEST_F(MainWindow, BackgroundsClearTheHint) {
    Show();
    auto* frame = Control("framQuickStart");
    // In the gap between the left column, whose combo boxes end at 120 + 2055 = 2175, and the
    // frame, which starts at 2340. The next two points are relative to the frame: one left of its
    // controls, which start at 240, the other on the title line above the first label at 360.
    const QPoint windowBackground = TwipsRect(2250, 4000, 1, 1, LayoutFactor(window)).topLeft();
    const QPoint frameBackground = TwipsRect(120, 3000, 1, 1, LayoutFactor(window)).topLeft();
    const QPoint frameTitle = TwipsRect(300, 60, 1, 1, LayoutFactor(window)).topLeft();
    ASSERT_EQ(window.childAt(windowBackground), nullptr);
    ASSERT_EQ(frame->childAt(frameBackground), nullptr);
    ASSERT_EQ(frame->childAt(frameTitle), nullptr);

    const std::pair<QWidget*, QPoint> places[] = {
        {&window, windowBackground}, {frame, frameBackground}, {frame, frameTitle}};
    // The points are in their container's coordinates; MoveOver maps them to the window.
    for (const auto& [container, point] : places) {
        SCOPED_TRACE(point.x());
        MoveOver("cmdLaunch");
        ASSERT_FALSE(Tip().isEmpty());
        MoveOver(*container, point);
        EXPECT_EQ(Tip(), "");
    }
}

// Covers widgets that handle keys themselves, such as combo boxes, the list and the text fields:
// Escape must get past them to cmdExit. The window stays visible because the button only emits
// shutDownRequested.
TEST_F(MainWindow, EscapePressesExitWhereverTheFocusIs) {
    Show();
    auto* exit = Control<QPushButton>("cmdExit");
    for (const char* name : {"cmbEngines", "cmdSettings", "cmdLaunch", "lstFiles", "txtParameters",
                             "cmbMaps", "chkDeathmatch", "cmdRun"}) {
        SCOPED_TRACE(name);
        // Created inside the loop, so the counts start from zero for each focus.
        QSignalSpy pressed(exit, &QPushButton::clicked);
        QSignalSpy shutDown(&window, &frmMain::shutDownRequested);
        Control(name)->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Goes to whichever widget holds the focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_EQ(shutDown.count(), 1);
        EXPECT_TRUE(window.isVisible());
    }
}

// Each case gives the control with the focus and the one button that Return must press. Run is the
// default; a focused button takes the key for itself.
TEST_F(MainWindow, EnterPressesRunUnlessAnotherButtonHasTheFocus) {
    Show();
    const std::pair<const char*, const char*> cases[] = {
        {"txtParameters", "cmdRun"},    {"cmbMaps", "cmdRun"},
        {"cmbSkill", "cmdRun"},         {"lstFiles", "cmdRun"},
        {"chkNoMonsters", "cmdRun"},    {"cmdRun", "cmdRun"},
        {"cmdSettings", "cmdSettings"}, {"cmdAdd", "cmdAdd"},
        {"cmdLaunch", "cmdLaunch"},     {"cmdGetMapLump", "cmdGetMapLump"},
        {"cmdExit", "cmdExit"},
    };
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    for (const auto& [focus, pressedName] : cases) {
        SCOPED_TRACE(focus);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton* button : buttons) {
            // A spy is a QObject and cannot be copied or moved, so the vector holds pointers.
            // Watching all the buttons also catches a second one pressed by the same key.
            spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
        // With nothing chosen, Run and Launch ask for an engine; Add opens the chooser.
        const std::string pressed = pressedName;
        // The answer has to be scripted before the key is sent, since the click asks during the
        // key press and an unscripted ask fails the test.
        if (pressed == "cmdRun" || pressed == "cmdLaunch") {
            desktop.ExpectMessageBox();
        } else if (pressed == "cmdAdd") {
            desktop.AnswerOpenFiles({});
        }
        Control(focus)->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Spies were added in the order of buttons, so index i means the same button in both. The
        // cast bridges Qt's signed sizes and the vector's unsigned ones.
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const bool expected = buttons[i]->objectName() == QLatin1String(pressedName);
            EXPECT_EQ(spies[static_cast<std::size_t>(i)]->count(), expected ? 1 : 0)
                << buttons[i]->objectName().toStdString();
        }
    }
}

TEST_F(MainWindow, CloseRequestsAreRefusedAndAskForTheShutdown) {
    Show();
    QSignalSpy shutDown(&window, &frmMain::shutDownRequested);
    // QWidget::close() returns false when the close event is ignored. The window then stays up and
    // leaves the decision to whoever receives shutDownRequested.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shutDown.count(), 1);

    // The shutdown's own closing goes through without asking again.
    window.Unload();
    // Unload() does close the window, and the count staying at 1 shows it sent no second request,
    // which would start the shutdown over again.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(shutDown.count(), 1);
}

TEST_F(MainWindow, LoadingShowsTheProgramsOwnVersion) {
    // KB_PROJECT_VERSION is the build's "major.minor.revision".
    const QStringList parts = QString::fromLatin1(KB_PROJECT_VERSION).split('.');
    // Guards the indexing below. A version of "1.2.3" gives "Version 1.2 build 3".
    ASSERT_EQ(parts.size(), 3);
    // Called directly, without showing the window. Until it runs, lblVersion is empty, as the
    // table of controls expects.
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), "Kestrelbay");
    EXPECT_EQ(Control<QLabel>("lblTitle")->text(), "Kestrelbay");
    EXPECT_EQ(Control<QLabel>("lblVersion")->text(),
              "Version " + parts[0] + "." + parts[1] + " build " + parts[2]);
}

} // namespace
} // namespace kb
