// SPDX-License-Identifier: GPL-3.0-or-later
// The engine settings dialog: one box per switch, each tick stored in the
// engine at once and shown in the preview, and the next Run carrying it.

#include "ui/frmEngineSettings.h"

#include "DialogsHarness.h"
#include "launch/CommandLine.h"
#include "ui/ElidedLabel.h"
#include "ui/Twips.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kb::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the engine settings dialog with made-up engines: a test fills state.Engines, hands the
// dialog an engine's index through PassEngine, and ticks boxes by mouse or keyboard. It then
// compares three things that have to agree: the boxes, the options stored in the engine and the
// preview text. Engines are added before the state is loaded into the windows, and PassEngine
// comes before the dialog is shown. The last two tests go through the main window instead, to
// cover which engine it passes and what a later Run sends.
class EngineSettings : public DialogsHarness {
protected:
    // An engine with switches -s1 ... -sN, captioned "Switch 1" ... "Switch N".
    EngineInfo& EngineWith(const std::string& name, int count) {
        // No test uses the returned reference after adding another engine; later checks go through
        // state.Engines by index.
        EngineInfo& engine = AddEngine(name);
        for (int i = 1; i <= count; ++i) {
            // The switch is stored with a capital S, but the expected texts have a small one, so
            // the tests also cover that EngineParameters puts it in lower case.
            engine.Parameters.push_back({"Switch " + std::to_string(i), "-S" + std::to_string(i)});
        }
        return engine;
    }
    // Takes the engine's index in state.Engines, counted from 0 in the order the engines were
    // added.
    void Open(int engine) {
        LoadAll();
        engineSettings->PassEngine(engine);
        ShowAlone(*engineSettings);
    }

    // The index is part of the object name, as in chkOptions(3), and counts from 0, so box 3
    // belongs to "Switch 4". The temporary string lives until In has returned, which keeps the
    // c_str() pointer valid for the lookup.
    QCheckBox* Box(int index) {
        return In<QCheckBox>(*engineSettings,
                             ("chkOptions(" + std::to_string(index) + ")").c_str());
    }
    // The captions of the boxes the dialog shows, in index order.
    Strings Shown() {
        Strings shown;
        for (int j = 0; j < 16; ++j) {
            // isVisibleTo asks whether the box would show along with the dialog, so the result
            // does not depend on the dialog being open.
            if (Box(j)->isVisibleTo(engineSettings)) {
                shown.push_back(Box(j)->text().toStdString());
            }
        }
        return shown;
    }
    std::string Preview() {
        return In<QLabel>(*engineSettings, "lblParameters")->text().toStdString();
    }
};

TEST_F(EngineSettings, IsLaidOutFromItsTable) {
    // Sixteen switches make every box visible; Tab passes over hidden widgets, so the walk at the
    // end needs them all.
    EngineWith("Engine", 16);
    Open(0);
    EXPECT_EQ(engineSettings->size(), TwipsSize(5355, 5295, LayoutFactor(*engineSettings)));
    auto* frame = In<QGroupBox>(*engineSettings, "Frame1");
    EXPECT_EQ(frame->title(), "Options");
    EXPECT_EQ(frame->geometry(), TwipsRect(180, 180, 4995, 3495, LayoutFactor(*engineSettings)));
    for (int j = 0; j < 16; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(Box(j)->parentWidget(), frame);
        // Two columns of eight, placed relative to the frame. Box 9 is second in the right column:
        // left 2580, top 420 + 360 * 1 = 780 twips, which is pixel 172, 52 at a factor of 1.
        EXPECT_EQ(Box(j)->geometry(), TwipsRect(j < 8 ? 300 : 2580, 420 + 360 * (j % 8), 2220, 255,
                                                LayoutFactor(*engineSettings)));
    }
    auto* caption = In<QLabel>(*engineSettings, "lblParametersCaption");
    EXPECT_EQ(caption->text(), "Command line parameters");
    EXPECT_EQ(caption->geometry(), TwipsRect(300, 3840, 1875, 195, LayoutFactor(*engineSettings)));
    auto* preview = In<QLabel>(*engineSettings, "lblParameters");
    EXPECT_EQ(preview->geometry(), TwipsRect(240, 4080, 4875, 315, LayoutFactor(*engineSettings)));
    EXPECT_EQ(preview->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(preview->frameShadow(), QFrame::Plain);
    EXPECT_EQ(preview->backgroundRole(), QPalette::Light);
    auto* accept = In<QPushButton>(*engineSettings, "cmdAccept");
    EXPECT_EQ(accept->text(), "Accept");
    EXPECT_EQ(accept->geometry(), TwipsRect(3600, 4740, 1575, 375, LayoutFactor(*engineSettings)));
    EXPECT_TRUE(accept->isDefault());

    // The keyboard walks the boxes in index order, then Accept.
    EXPECT_EQ(QApplication::focusWidget(), Box(0));
    for (int j = 1; j < 16; ++j) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Box(j));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), accept);
}

TEST_F(EngineSettings, ShowsOneBoxPerSwitchUpToSixteen) {
    EngineInfo& three = EngineWith("Three", 3);
    three.Options[1] = true;
    three.Options[5] = true; // beyond its switches: never shown, adds nothing
    // Option 15 belongs to the sixteenth switch, the last that has a box; switches 17 to 20 must
    // not appear.
    EngineWith("Twenty", 20).Options[15] = true;
    Open(0);
    EXPECT_EQ(engineSettings->windowTitle(), "Engine settings of Three");
    EXPECT_EQ(Shown(), (Strings{"Switch 1", "Switch 2", "Switch 3"}));
    EXPECT_FALSE(Box(0)->isChecked());
    EXPECT_TRUE(Box(1)->isChecked());
    EXPECT_EQ(Preview(), "-s2");

    // Passes another engine while the dialog is open: the title, boxes and preview all have to
    // change without it being closed first.
    engineSettings->PassEngine(1);
    EXPECT_EQ(engineSettings->windowTitle(), "Engine settings of Twenty");
    Strings sixteen;
    for (int i = 1; i <= 16; ++i) {
        sixteen.push_back("Switch " + std::to_string(i));
    }
    EXPECT_EQ(Shown(), sixteen);
    EXPECT_TRUE(Box(15)->isChecked());
    EXPECT_EQ(Preview(), "-s16");
    // Showing the ticks changed no option.
    EXPECT_TRUE(state.Engines[0].Options[5]);
}

TEST_F(EngineSettings, EveryTickIsStoredAtOnceAndPreviewed) {
    EngineWith("Engine", 5);
    Open(0);
    EXPECT_EQ(Preview(), "");
    struct Step {
        int box;
        const char* preview;
    };
    // Each of the three boxes is clicked twice, on and later off. The preview lists the switches
    // in index order, not in the order of the clicks: box 3 and then box 0 gives "-s1 -s4".
    const Step steps[] = {{3, "-s4"},     {0, "-s1 -s4"}, {4, "-s1 -s4 -s5"},
                          {3, "-s1 -s5"}, {0, "-s5"},     {4, ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.preview);
        QTest::mouseClick(Box(step.box), Qt::LeftButton);
        EXPECT_EQ(state.Engines[0].Options[std::size_t(step.box)], Box(step.box)->isChecked());
        EXPECT_EQ(Preview(), step.preview);
        // Ties the preview to the function that builds the text from the stored options, so the
        // dialog cannot show one thing and store another.
        EXPECT_EQ(Preview(), EngineParameters(state.Engines[0]));
    }
    // The keyboard ticks as well; there is no cancelling, and Accept only closes.
    Box(2)->setFocus();
    QTest::keyClick(Box(2), Qt::Key_Space);
    EXPECT_TRUE(state.Engines[0].Options[2]);
    QTest::keyClick(Box(2), Qt::Key_Escape);
    EXPECT_TRUE(engineSettings->isVisible());
    // Enter presses Accept although a check box has the focus, because Accept is the default
    // button.
    QTest::keyClick(Box(2), Qt::Key_Return);
    EXPECT_FALSE(engineSettings->isVisible());
    EXPECT_TRUE(state.Engines[0].Options[2]);
}

TEST_F(EngineSettings, OneEngineRightAfterAnotherShowsTheLastOnePassed) {
    // All eight options are on here, so ticks left over from this engine would show in the boxes
    // of the second, and ticks stored in the wrong engine would change the text checked at the
    // end.
    EngineWith("First", 8).Options = {true, true, true, true, true, true, true, true};
    EngineWith("Second", 2).Options[1] = true;
    Open(0);
    engineSettings->PassEngine(1);
    EXPECT_EQ(engineSettings->windowTitle(), "Engine settings of Second");
    EXPECT_EQ(Shown(), (Strings{"Switch 1", "Switch 2"}));
    EXPECT_FALSE(Box(0)->isChecked());
    EXPECT_TRUE(Box(1)->isChecked());
    EXPECT_EQ(Preview(), "-s2");
    QTest::mouseClick(Box(0), Qt::LeftButton);
    EXPECT_EQ(Preview(), "-s1 -s2");
    EXPECT_TRUE(state.Engines[1].Options[0]);
    EXPECT_EQ(EngineParameters(state.Engines[0]), "-s1 -s2 -s3 -s4 -s5 -s6 -s7 -s8");
}

TEST_F(EngineSettings, TextsTooLongForTheirBoxesShowWholeInTheToolTip) {
    EngineInfo& engine = EngineWith("Engine", 2);
    const std::string longCaption = "Use the software renderer at its highest detail";
    engine.Parameters[1].Name = longCaption;
    for (int i = 0; i < 16; ++i) {
        // These land behind the two switches already there, at 2 to 17, while the options set are
        // 0 to 15. The preview thus holds both first switches and the long ones numbered 0 to 13.
        engine.Parameters.push_back({"Long", "-a-rather-long-switch-" + std::to_string(i)});
        engine.Options[std::size_t(i)] = true;
    }
    StartUp();
    engineSettings->PassEngine(0);
    ShowAlone(*engineSettings);
    EXPECT_EQ(Box(0)->text(), "Switch 1");
    EXPECT_EQ(Box(0)->toolTip(), "");
    EXPECT_NE(Box(1)->text().toStdString(), longCaption);
    // The character is the ellipsis that marks a shortened caption; the tool tip then carries the
    // full one. A caption that fits, like that of box 0, gets no tool tip.
    EXPECT_TRUE(Box(1)->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(Box(1)->toolTip().toStdString(), longCaption);
    // The preview keeps the whole text, drawn as far as it fits.
    auto* preview = In<ElidedLabel>(*engineSettings, "lblParameters");
    EXPECT_EQ(Preview(), EngineParameters(engine));
    EXPECT_FALSE(preview->ShowsWholeText());
}

TEST_F(EngineSettings, MainWindowOpensItForTheSelectedEngineAndTheNextRunUsesIt) {
    EngineWith("Engine", 3);
    AddGame("Game", WriteWad("games/game.wad", Maps(1)));
    // Stored before LoadAll, so that the main window comes up with the first engine and the first
    // game selected.
    Store("engine", Int16(0));
    Store("iwad", Int16(0));
    LoadAll();
    Show();
    bool ran = false;
    // The dialog blocks Click until it closes, so the key presses have to be queued first. Space
    // ticks the second switch and Enter closes the dialog.
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_EQ(QApplication::activeModalWidget(), engineSettings);
        EXPECT_EQ(engineSettings->windowTitle(), "Engine settings of Engine");
        QWidget* box = Box(1);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Return);
    });
    Click("cmdSettings");
    ASSERT_TRUE(ran);
    EXPECT_FALSE(engineSettings->isVisible());

    desktop.AnswerStart(7);
    Click("cmdRun");
    ASSERT_EQ(desktop.starts.size(), 1u);
    // The switch ticked in the dialog comes first, ahead of the game's arguments. The test sets
    // neither skill nor map, so 3 and 1 are what the main window sends without being told.
    EXPECT_EQ(desktop.starts[0].arguments,
              (Strings{"-s2", "-iwad", state.IWads[0].Value, "-skill", "3", "-warp", "1"}));
}

TEST_F(EngineSettings, WithNoEngineSelectedTheMainWindowOpensNothing) {
    // An engine exists but none is stored as selected, so what is tested is the missing selection
    // and not an empty list.
    EngineWith("Engine", 3);
    LoadAll();
    Show();
    Click("cmdSettings");
    EXPECT_FALSE(engineSettings->isVisible());
    // The title still lacks an engine's name, which shows that the dialog was not given one.
    EXPECT_EQ(engineSettings->windowTitle(), "Engine settings");
}

} // namespace
} // namespace kb::test
