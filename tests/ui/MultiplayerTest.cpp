// SPDX-License-Identifier: GPL-3.0-or-later
// The Multiplayer window: opened from the main window by key or from Run's
// menu, it starts the Quick Start game as a network game through the same
// start as Run, refuses what is typed wrong before anything starts, says
// plainly when the engine has no network play, and its command is the
// Command line window's "Multiplayer".

#include "DialogsHarness.h"
#include "config/NetPlaySettings.h"
#include "ui/QtText.h"
#include "ui/frmCommandLine.h"
#include "ui/frmMultiplayer.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace kb::test {
namespace {

using Strings = std::vector<std::string>;

class Multiplayer : public DialogsHarness {
protected:
    Multiplayer() {
        EngineInfo& engine = AddEngine("Net Engine");
        EngineNetPlay& net = engine.NetPlay;
        net.Host = "-server";
        net.Players = "-nodes";
        net.Join = "-connect";
        net.Search = "-autojoin";
        net.Port = "-port";
        net.Deathmatch = "-deathmatch";
        net.DefaultPort = 2342;
        AddEngine("Lone Engine", "lone");
        AddGame("Doom", WriteWad("games/doom.wad", Maps(2)));
        Store("engine", Int16(0));
        Store("iwad", Int16(0));
        Store("skill", Int16(2));
    }

    void Open() {
        StartUp();
        Show();
        QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
        ASSERT_TRUE(multiplayer->isVisible());
    }

    template <typename T>
    T* Net(const char* name) {
        return In<T>(*multiplayer, name);
    }

    void Type(const char* box, const QString& text) {
        auto* edit = Net<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The arguments of the one start the desktop was asked for.
    Strings Started() {
        EXPECT_EQ(desktop.starts.size(), 1u);
        return desktop.starts.empty() ? Strings() : desktop.starts.back().arguments;
    }

    static bool Holds(const Strings& all, const Strings& run) {
        return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
    }
};

TEST_F(Multiplayer, JoiningChecksTheAddressFirstThenStartsAsRunDoes) {
    Open();
    Net<QRadioButton>("optJoin")->click();
    EXPECT_FALSE(Net<QSpinBox>("spnPlayers")->isEnabled());
    Type("txtAddress", QStringLiteral("10.0.0.2 -nodes 9"));
    desktop.ExpectMessageBox();
    QTest::mouseClick(Net<QPushButton>("cmdStart"), Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("is not an address"), std::string::npos);
    EXPECT_TRUE(desktop.starts.empty());
    EXPECT_TRUE(multiplayer->isVisible());

    Type("txtAddress", QStringLiteral("10.0.0.2:2400"));
    desktop.AnswerStart(1);
    QTest::keyClick(Net<QLineEdit>("txtAddress"), Qt::Key_Return); // Start is the default
    EXPECT_TRUE(Holds(Started(), {"-connect", "10.0.0.2:2400"}));
    EXPECT_FALSE(multiplayer->isVisible());

    // Remembered: the next showing comes back to it.
    const NetGameChoice stored = ReadNetGameChoice(state.Config);
    EXPECT_EQ(stored.Mode, NetMode::Join);
    EXPECT_EQ(stored.Address, "10.0.0.2:2400");
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Net<QRadioButton>("optJoin")->isChecked());
    EXPECT_EQ(Net<QLineEdit>("txtAddress")->text(), "10.0.0.2:2400");

    // Looking on the local network leaves the address out.
    Net<QCheckBox>("chkSearch")->click();
    EXPECT_FALSE(Net<QLineEdit>("txtAddress")->isEnabled());
    desktop.starts.clear();
    desktop.AnswerStart(2);
    QTest::mouseClick(Net<QPushButton>("cmdStart"), Qt::LeftButton);
    const Strings search = Started();
    EXPECT_TRUE(Holds(search, {"-autojoin"}));
    EXPECT_FALSE(Holds(search, {"-connect"}));
}

TEST_F(Multiplayer, HostingShowsTheEnginesDefaultsAndTheCommandLineWindowFollows) {
    Open();
    EXPECT_TRUE(Net<QRadioButton>("optHost")->isChecked());
    EXPECT_EQ(Net<QLineEdit>("txtPort")->placeholderText(), "2342");
    EXPECT_EQ(Net<QSpinBox>("spnPlayers")->minimum(), 2);
    EXPECT_EQ(Net<QSpinBox>("spnPlayers")->maximum(), 4);
    // Only the game types the engine has.
    auto* types = Net<QComboBox>("cmbGameType");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(1), "Deathmatch");
    EXPECT_GT(Net<QListWidget>("lstAddresses")->count(), 0);

    commandLine->ShowCommand(CommandKind::Multiplayer);
    auto rows = [this] {
        Strings shown;
        auto* list = In<QListWidget>(*commandLine, "lstArguments");
        for (int i = 0; i < list->count(); ++i) {
            shown.push_back(FromQt(list->item(i)->text()));
        }
        return shown;
    };
    EXPECT_TRUE(Holds(rows(), {"-server", "-nodes", "2"}));
    Net<QSpinBox>("spnPlayers")->setValue(3);
    types->setCurrentIndex(1);
    Type("txtPort", QStringLiteral("2400"));
    EXPECT_TRUE(Holds(rows(), {"-server", "-nodes", "3", "-port", "2400", "-deathmatch"}));
    // Run's own command is untouched by it.
    commandLine->ShowCommand(CommandKind::Run);
    EXPECT_FALSE(Holds(rows(), {"-server"}));

    desktop.AnswerStart(1);
    QTest::mouseClick(Net<QPushButton>("cmdStart"), Qt::LeftButton);
    EXPECT_TRUE(Holds(Started(), {"-server", "-nodes", "3", "-port", "2400", "-deathmatch"}));
}

TEST_F(Multiplayer, AnEngineWithoutNetworkPlayIsToldPlainlyAndNothingStarts) {
    Store("engine", Int16(1));
    Open();
    EXPECT_FALSE(Net<QPushButton>("cmdStart")->isEnabled());
    EXPECT_EQ(Net<QLabel>("lblMessage")->text(),
              "Lone Engine has no network play that Kestrelbay can start.");
    QTest::keyClick(multiplayer, Qt::Key_Return);
    EXPECT_TRUE(desktop.starts.empty());
    EXPECT_TRUE(desktop.messages.empty());
}

} // namespace
} // namespace kb::test
