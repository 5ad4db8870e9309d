// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoHarness.h"

#include "WadBuilder.h"
#include "config/modConfig.h"
#include "settings/SettingValue.h"

#include <cstdint>
#include <filesystem>

#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kb::test {

namespace fs = std::filesystem;

namespace {

// Records into the file named after -record, adding ".lmp" as engines do,
// and ends with 255 as chocolate-doom does after a recording; without
// -record it does nothing. The orders (EngineRecords and the others) steer
// it through switches of its own.
constexpr std::string_view kEngineScript = R"SH(#!/bin/sh
record=""; tag=demo; beside=""; gate=""; nothing=""; lock=""
while [ $# -gt 0 ]; do
    case "$1" in
    -record) record=$2; shift ;;
    -tag) tag=$2; shift ;;
    -beside) beside=$2; shift ;;
    -gate) gate=$2; shift ;;
    -nothing) nothing=1 ;;
    -lock) lock=1 ;;
    esac
    shift
done
if [ -n "$gate" ]; then
    n=0
    while [ ! -e "$gate" ] && [ $n -lt 6000 ]; do sleep 0.01; n=$((n + 1)); done
fi
[ -n "$nothing" ] || [ -z "$record" ] && exit 0
[ -n "$beside" ] && record="$(dirname "$record")/$beside"
printf '%s' "$tag" >"$record.lmp"
[ -n "$lock" ] && chmod a-w "$(dirname "$record")"
exit 255
)SH";

// Waits for one Show of the dialog, then runs the action a single time. As a child of the dialog
// it goes with it, so a dialog destroyed before it is shown takes the unused action along.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QDialog& dialog, std::function<void()> action)
        : QObject(&dialog), dialog_(&dialog), action_(std::move(action)) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            // Removed at the first Show because the action is moved out just below; a second Show
            // would find it empty.
            dialog_->removeEventFilter(this);
            // After the show is complete, inside the dialog's own loop.
            QTimer::singleShot(0, dialog_, [dialog = dialog_, action = std::move(action_)] {
                action();
                // The lambda holds its own guarded pointer: the watcher may be gone by now, and
                // the action may have deleted the dialog, which turns the pointer null.
                if (dialog && dialog->isVisible()) {
                    dialog->hide();
                }
            });
            // Not a plain delete, as this still runs inside the watcher's own eventFilter.
            deleteLater();
        }
        // False lets the Show event go on to the dialog.
        return false;
    }

private:
    QPointer<QDialog> dialog_;
    std::function<void()> action_;
};

} // namespace

// The call is recorded before the real start, so a start that fails is listed too.
std::optional<Desktop::ProcessId>
EngineDesktop::StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& workingDirectory) {
    calls.push_back("StartProcess");
    starts.push_back({program, arguments, workingDirectory});
    return real_.StartProcess(program, arguments, workingDirectory);
}

void EngineDesktop::WaitForProcess(ProcessId process) {
    calls.push_back("WaitForProcess");
    waits.push_back(process);
    real_.WaitForProcess(process);
}

// The script takes one argument after -tag; the quotes are there to hold content with spaces
// together. The content is not escaped.
EngineOrder EngineRecords(const std::string& content) {
    return {"-tag \"" + content + "\""};
}

// The script then exits with 0 before it writes, not with the 255 that follows a recording.
EngineOrder EngineWritesNoDemo() {
    return {"-nothing"};
}

// The script keeps the folder of the -record file and swaps the last part: /x/temp with the name
// temp-00002 gives /x/temp-00002.lmp. So the name comes without its extension.
EngineOrder EngineWritesBeside(const std::string& name) {
    return {"-beside \"" + name + "\""};
}

// The script looks 6000 times, 0.01 s apart, then goes on and records even if the file never came.
EngineOrder EngineWaitsFor(const std::string& file) {
    return {"-gate \"" + file + "\""};
}

EngineOrder EngineWriteProtectsItsFolder() {
    return {"-lock"};
}

// The dialog owns the watcher. Call this before showing: a dialog already visible gets no Show
// event until it has been hidden.
void WhenShown(QDialog& dialog, std::function<void()> action) {
    new ShowWatcher(dialog, std::move(action));
}

DemoHarness::DemoHarness() {
    state.ProgramFolder = dir.str();
    CreateDefaultSettings(state);
}

DemoHarness::~DemoHarness() {
    // The dialog goes with the main window; hidden first, as at shutdown.
    if (dialog != nullptr) {
        // The main window is a member, so it and the dialog it owns still exist while this body
        // runs.
        dialog->hide();
    }
}

// Returns the stored entry, not the local copy, so that a test can still change it.
EngineInfo& DemoHarness::AddEngine(const std::string& folder, const std::string& demoExt) {
    EngineInfo engine;
    engine.RealName = "Fake Engine";
    engine.Executable = "engine";
    engine.DemoExt = demoExt;
    engine.Path = MakeFolder(folder);
    WriteExecutable(engine.Path + "/engine", kEngineScript);
    state.Engines.push_back(engine);
    state.IWads.push_back({"Game", WadBuilder("IWAD").Map("MAP01").Write(PathOf("game.wad"))});
    // The braces fix the type of the setting at 16 bits; a bare 0 would be an int. Index 0 is
    // written on each call, so a second engine does not become the selected one.
    state.Config.WriteSetting("engine", std::int16_t{0});
    state.Config.WriteSetting("iwad", std::int16_t{0});
    state.Config.WriteSetting("skill", std::int16_t{2});
    return state.Engines.back();
}

// The main window comes first because the dialog takes it as its parent. Form_Load runs with
// forms.Main set but before forms.DemoSave is.
void DemoHarness::Load() {
    main = std::make_unique<frmMain>(state, desktop, forms);
    forms.Main = main.get();
    main->Form_Load();
    dialog = new frmDemoSave(state, desktop, main.get());
    forms.DemoSave = dialog;
}

void DemoHarness::ClickInMain(const char* name) {
    QTest::mouseClick(InMain(name), Qt::LeftButton);
}

void DemoHarness::ClickInDialog(const char* name) {
    QTest::mouseClick(InDialog(name), Qt::LeftButton);
}

// Joins the switches with single spaces: EngineWritesBeside("a") and EngineRecords("b") give
// -beside "a" -tag "b". An empty list clears the field.
void DemoHarness::TellEngine(std::initializer_list<EngineOrder> orders) {
    std::string switches;
    for (const EngineOrder& order : orders) {
        switches += (switches.empty() ? "" : " ") + order.switches;
    }
    InMain<QLineEdit>("txtParameters")->setText(QString::fromStdString(switches));
}

// Sends key events instead of setting the text, so the box reacts as it does to a user. The old
// text is deleted first, so an empty `text` leaves the box empty.
void DemoHarness::TypeFileName(const std::string& text) {
    auto* box = InDialog<QLineEdit>("txtDemoFile");
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromStdString(text));
}

std::string DemoHarness::FileBox() {
    return InDialog<QLineEdit>("txtDemoFile")->text().toStdString();
}

// Makes the parent folders but not the file itself, so a test can still check that the file is
// absent.
std::string DemoHarness::PathOf(const std::string& relative) const {
    const fs::path path = dir.path() / relative;
    fs::create_directories(path.parent_path());
    return path.string();
}

// A folder that already exists is no error; its path is returned all the same.
std::string DemoHarness::MakeFolder(const std::string& relative) const {
    const fs::path path = dir.path() / relative;
    fs::create_directories(path);
    return path.string();
}

std::vector<std::string> DemoHarness::Messages() const {
    std::vector<std::string> texts;
    for (const auto& message : desktop.messages) {
        texts.push_back(message.text);
    }
    return texts;
}

} // namespace kb::test
