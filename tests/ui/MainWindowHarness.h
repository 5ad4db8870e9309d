// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window over a program state of its own, in a temporary program
// folder, with the scripted desktop. The window is made and loaded by
// Load(), once the test has prepared the state as a settings file would.

#include "FakeDesktop.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "config/modDefinitions.h"
#include "settings/SettingValue.h"
#include "ui/Forms.h"
#include "ui/frmMain.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QTest>

namespace kb::test {

class MainWindowHarness : public testing::Test {
protected:
    MainWindowHarness();

    // Makes the window and runs its loading, as start-up does.
    void Load();
    // Shows it and makes it the active window, as keys need.
    void Show();

    template <typename T = QWidget>
    T* Control(const char* name) {
        T* control = window->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return control;
    }
    // A left click on a control, as the window system delivers it.
    void Click(const char* name) { QTest::mouseClick(Control(name), Qt::LeftButton); }

    // A top-level settings value; EmptyValue when absent.
    SettingValue Stored(const char* key) const;
    void Store(const char* key, SettingValue value) { state.Config.WriteSetting(key, value); }
    static SettingValue Int16(int value) { return static_cast<std::int16_t>(value); }

    // A file under the program folder, its folders made.
    std::string PathOf(const std::string& relative) const;
    std::string WriteText(const std::string& relative, std::string_view text = "text");
    // A game WAD with these maps, each with the usual lumps.
    std::string WriteWad(const std::string& relative, const std::vector<std::string>& maps,
                         const char* type = "IWAD");
    // MAP01 ... MAPnn.
    static std::vector<std::string> Maps(int count);

    // An engine whose program is an executable file in a folder of its own.
    EngineInfo& AddEngine(const std::string& name, const std::string& executable = "engine");
    NameValue& AddGame(const std::string& title, const std::string& path);

    // As a user picks an entry: through the opened list, with the mouse.
    void Pick(const char* box, int index);
    std::vector<std::string> Entries(const char* box);

    TempDir dir;
    ProgramState state;
    FakeDesktop desktop;
    Forms forms;
    std::unique_ptr<frmMain> window;
};

} // namespace kb::test
