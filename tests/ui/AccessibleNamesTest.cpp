// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: every control that takes the focus, in every
// window, has a name of its own (not its frame's caption, not the entry a
// drop-down box shows); and an open menu is among the program's windows.

#include "DialogsHarness.h"
#include "ui/Accessibility.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmMultiplayer.h"
#include "ui/frmSaves.h"
#include "ui/frmSetup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kb {
namespace {

// The name a control was given: its accessible name, else the text of the
// label it is the buddy of, else a button's own caption.
QString OwnName(const QWidget& control) {
    if (!control.accessibleName().isEmpty()) {
        return control.accessibleName();
    }
    for (const QLabel* label : control.window()->findChildren<QLabel*>()) {
        if (label->buddy() == &control) {
            return label->text();
        }
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    return button != nullptr ? button->text() : QString();
}

// "window/control: heard name" for every focusable control below Node that
// is heard by another name than its own, or by none.
void CollectUnnamed(QAccessibleInterface* node, QStringList& unnamed) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr) {
            continue;
        }
        const auto* control = qobject_cast<QWidget*>(child->object());
        const QAccessible::State state = child->state();
        if (control != nullptr && state.focusable && !state.invisible) {
            const QString heard = child->text(QAccessible::Name);
            const QString own = OwnName(*control);
            if (own.isEmpty() || heard != own) {
                unnamed << control->window()->objectName() + "/" +
                               (control->objectName().isEmpty()
                                    ? QString::fromLatin1(control->metaObject()->className())
                                    : control->objectName()) +
                               ": \"" + heard + "\"";
            }
        }
        CollectUnnamed(child, unnamed);
    }
}

class AccessibleNames : public test::DialogsHarness {
protected:
    void SetUp() override {
        InstallAccessibility();
        test::DialogsHarness::SetUp();
    }
};

TEST_F(AccessibleNames, EveryFocusableControlOfEveryWindowHasANameOfItsOwn) {
    AddEngine("Fake Engine").Parameters = {{"No music", "-nomusic"}};
    AddGame("Game", WriteWad("doom2.wad", Maps(7)));
    LoadAll();
    engineSettings->PassEngine(0);
    // The saves dialog, as a preset's "Saves..." fills it (modal there).
    auto* saves = new frmSaves(desktop, window.get());
    for (QWidget* shown :
         std::initializer_list<QWidget*>{window.get(), setup, engineSettings, demoSave, credits,
                                         commandLine, multiplayer, saves}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        ShowAlone(*shown);
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(shown);
        ASSERT_NE(root, nullptr);
        QStringList unnamed;
        CollectUnnamed(root, unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join("\n").toStdString();
        if (shown != window.get()) {
            shown->hide();
        }
    }
}

TEST_F(AccessibleNames, DropDownBoxesAreNamedByTheirLabelsNotTheirEntries) {
    AddEngine("Fake Engine");
    AddGame("Game", WriteWad("doom2.wad", Maps(7)));
    LoadAll();
    ShowAlone(*window);
    for (const auto& [box, label] : {std::pair{"cmbEngines", "Engine"},
                                     {"cmbIWADs", "Game"},
                                     {"cmbMaps", "Map"},
                                     {"cmbSkill", "Skill level"}}) {
        auto* control = In<QComboBox>(*window, box);
        ASSERT_NE(control, nullptr);
        control->setCurrentIndex(control->count() - 1);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
        EXPECT_EQ(heard->text(QAccessible::Name), label) << box;
        EXPECT_EQ(heard->text(QAccessible::Value), control->currentText()) << box;
    }
}

TEST_F(AccessibleNames, AnOpenMenuIsAmongTheProgramsWindows) {
    AddEngine("Fake Engine");
    LoadAll();
    ShowAlone(*window);
    auto* run = In<QPushButton>(*window, "cmdRun");
    ASSERT_NE(run, nullptr);
    emit run->customContextMenuRequested(run->rect().center());
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuCommand"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    QAccessibleInterface* program = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(program, nullptr);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(menu);
    const int index = program->indexOfChild(heard);
    ASSERT_GE(index, 0);
    EXPECT_EQ(program->child(index), heard);
    EXPECT_EQ(heard->role(), QAccessible::PopupMenu);
    EXPECT_GT(heard->childCount(), 0); // its items

    menu->hide();
    EXPECT_LT(program->indexOfChild(heard), 0);
    for (int i = 0; i < program->childCount(); ++i) {
        EXPECT_NE(program->child(i)->object(), menu);
    }
}

} // namespace
} // namespace kb
