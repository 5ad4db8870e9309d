// SPDX-License-Identifier: GPL-3.0-or-later
// Kestrelbay's entry point: the real desktop, the program folder and where
// the program keeps its files, the arguments, then start-up.

#include "app/SingleInstance.h"
#include "app/modMain.h"
#include "config/Discovery.h"
#include "config/ProgramLayout.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "launch/EngineLog.h"
#include "qtdesktop/QtDesktop.h"
#include "ui/QtText.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <QApplication>

namespace {

// The folder of the running program, as the bytes the system gives: a name
// that is no valid UTF-8 must still lead to the engines folder beside it.
std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute()) {
        return self.parent_path().string();
    }
    return kb::FromQt(QCoreApplication::applicationDirPath());
}

} // namespace

int main(int argc, char** argv) {
    // Read before Qt, which may take it for a window of this start's own.
    const char* activationToken = std::getenv("XDG_ACTIVATION_TOKEN");
    const std::string token = activationToken != nullptr ? activationToken : "";
    // Takes out Qt's own options (-platform, -style, ...) from argv.
    QApplication app(argc, argv);
    // Desktops match the windows to the desktop entry and its icon by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(KB_APP_ID));

    kb::ProgramState state;
    state.ProgramFolder = ProgramFolder();
    const kb::Environment environment = kb::ProcessEnvironment();
    state.Layout = kb::ChooseLayout(state.ProgramFolder, kb::HasEnginesFolder(state.ProgramFolder),
                                    environment);
    state.EngineSearchPath = kb::EngineSearchPath(environment);
    state.IWadSearchPath = kb::IWadSearchPath(environment);
    for (std::string& folder : kb::StoreSearchPath(environment)) {
        state.IWadSearchPath.push_back(std::move(folder));
    }
    state.FlatpakSearchPath = kb::FlatpakSearchPath(environment);
    // Every other argument names one file, taken as the bytes given. A
    // relative name is made absolute here: the engine runs in its own folder
    // and would look for it there.
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        std::error_code error;
        if (!path.empty() && !path.starts_with('/')) {
            const std::filesystem::path absolute = std::filesystem::absolute(path, error);
            if (!error) {
                path = absolute.string();
            }
        }
        state.CommandLine.push_back(std::move(path));
    }

    kb::QtDesktop desktop;

    // One program per settings file: a second start hands its files to the
    // running one, which would otherwise overwrite its changes.
    const std::string settingsFile = kb::SettingsFilePath(state);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    kb::SingleInstance instance(settingsFile, runtime != nullptr ? runtime : "");
    std::vector<std::string> handedOver = state.CommandLine;
    if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
        token != nullptr && *token != '\0') {
        handedOver.push_back(std::string(kb::kActivationTokenOption) + token);
    }
    switch (instance.Begin(handedOver)) {
    case kb::SingleInstance::Outcome::HandedOver:
        return 0;
    case kb::SingleInstance::Outcome::NoAnswer:
        desktop.MessageBox("Kestrelbay is already running with the settings file " + settingsFile +
                               ", but it does not answer. End it, then start Kestrelbay again.",
                           kb::MessageIcon::Error);
        return 1;
    case kb::SingleInstance::Outcome::Refused:
        desktop.MessageBox("Kestrelbay is already running with the settings file " + settingsFile +
                               ", and these files could not be handed to it.",
                           kb::MessageIcon::Error);
        return 1;
    case kb::SingleInstance::Outcome::First:
        break;
    }

    // What the engine prints goes to a log beside the settings; an engine
    // that fails as it starts is shown with its last words.
    const std::string engineLog = kb::EngineLogFile(kb::ConfigFolder(state));
    desktop.KeepOutput(
        engineLog, kb::kEngineLogBytes, [&desktop, engineLog](const kb::ProcessEnd& end) {
            if (kb::FailedStart(end)) {
                desktop.MessageBox(kb::FailedStartMessage(end, engineLog), kb::MessageIcon::Error);
            }
        });

    kb::modMain program(state, desktop);
    if (!program.Main()) {
        return 1;
    }
    instance.SetReceiver([&program](const std::vector<std::string>& arguments) {
        return program.TakeArguments(arguments);
    });
    return QApplication::exec();
}
