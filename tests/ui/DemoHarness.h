// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window and the "Save demo" dialog over a program state of their
// own, in a temporary program folder. What a person answers is scripted (the
// fake desktop); programs really run: the engine is a shell script that
// records as an engine does, told what to do by the orders below.

#include "FakeDesktop.h"
#include "TempDir.h"
#include "config/modDefinitions.h"
#include "qtdesktop/QtDesktop.h"
#include "ui/Forms.h"
#include "ui/frmDemoSave.h"
#include "ui/frmMain.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

class QDialog;
class QWidget;

namespace kb::test {

// The fake desktop, with real program starts and waits (still recorded).
class EngineDesktop : public FakeDesktop {
public:
    std::optional<ProcessId> StartProcess(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& workingDirectory) override;
    void WaitForProcess(ProcessId process) override;

private:
    QtDesktop real_;
};

// What the fake engine does on its next runs, beyond recording "demo" into
// the file named after -record (adding ".lmp", as engines do). Orders
// combine: TellEngine({EngineWritesBeside("temp-00002"), EngineRecords("new")}).
struct EngineOrder {
    std::string switches; // how the script is told, through the free parameters
};
// The demo holds `content`.
EngineOrder EngineRecords(const std::string& content);
// No demo is written.
EngineOrder EngineWritesNoDemo();
// The demo is `name` + ".lmp" beside the file it was given, as engines write
// when they keep an earlier recording.
EngineOrder EngineWritesBeside(const std::string& name);
// The engine first waits (up to a minute) until `file` exists.
EngineOrder EngineWaitsFor(const std::string& file);
// Once it has recorded, the engine write-protects its folder.
EngineOrder EngineWriteProtectsItsFolder();

// Runs `action` from inside the event loop of `dialog` once it is next
// shown (as a user acts on a modal dialog); a dialog still open afterwards is
// hidden, so that a failing test cannot hang in it.
void WhenShown(QDialog& dialog, std::function<void()> action);

class DemoHarness : public testing::Test {
protected:
    DemoHarness();
    ~DemoHarness() override;

    // The fake engine, in `folder` under the program folder, and a game: the
    // selection is complete. The engine's demo extension is `demoExt`.
    EngineInfo& AddEngine(const std::string& folder = "engine", const std::string& demoExt = "lmp");
    // Makes both windows, as start-up does.
    void Load();

    template <typename T = QWidget>
    T* Control(QWidget* form, const char* name) {
        T* control = form->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return control;
    }
    template <typename T = QWidget>
    T* InMain(const char* name) {
        return Control<T>(main.get(), name);
    }
    template <typename T = QWidget>
    T* InDialog(const char* name) {
        return Control<T>(dialog, name);
    }
    void ClickInMain(const char* name);
    void ClickInDialog(const char* name);
    // The engine's orders for its next runs, replacing earlier ones.
    void TellEngine(std::initializer_list<EngineOrder> orders);
    // Types into the dialog's file box, replacing its text.
    void TypeFileName(const std::string& text);
    std::string FileBox();

    // A file under the program folder, its folders made.
    std::string PathOf(const std::string& relative) const;
    // A folder under the program folder, made.
    std::string MakeFolder(const std::string& relative) const;
    std::string EngineFolder() const { return state.Engines.at(0).Path; }
    // The messages shown so far, in order.
    std::vector<std::string> Messages() const;

    TempDir dir;
    ProgramState state;
    EngineDesktop desktop;
    Forms forms;
    std::unique_ptr<frmMain> main;
    frmDemoSave* dialog = nullptr; // owned by the main window
};

} // namespace kb::test
