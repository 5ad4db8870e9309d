// SPDX-License-Identifier: GPL-3.0-or-later
// Kestrelbay's entry point: the real desktop, the program folder and where
// the program keeps its files, the arguments, then start-up.

#include "app/ProgramOptions.h"
#include "app/SingleInstance.h"
#include "app/modMain.h"
#include "config/Discovery.h"
#include "config/ProgramLayout.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "launch/EngineLog.h"
#include "qtdesktop/QtDesktop.h"
#include "text/NormalPath.h"
#include "ui/QtText.h"

#include <csignal>
#include <cstdio>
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
    // Under a file size limit (ulimit -f) a write beyond it would end the
    // program with SIGXFSZ in the middle of a save, losing every change.
    // Ignored, the write fails with EFBIG and the save reports it as it
    // reports a full disk, leaving the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Help and unusable options need no window, nor a display to show one.
    {
        const kb::ProgramOptions early = kb::ReadProgramOptions(
            std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        if (early.Help) {
            std::fputs(kb::HelpText("kestrelbay").c_str(), stdout);
            return 0;
        }
        if (!early.Error.empty()) {
            std::fprintf(stderr, "kestrelbay: %s\nTry kestrelbay --help.\n", early.Error.c_str());
            return 2;
        }
    }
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
    const kb::ProgramOptions options =
        kb::ReadProgramOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // Every other argument names one file, taken as the bytes given. A
    // relative name is made absolute here: the engine runs in its own folder
    // and would look for it there. Its "." and ".." go too, which Flatpak
    // refuses in the folders it is asked to share.
    std::error_code error;
    const std::string workingFolder = std::filesystem::current_path(error).string();
    for (std::string path : options.Files) {
        if (!error) {
            path = kb::AbsolutePath(path, workingFolder);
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
    if (!options.Preset.empty()) {
        handedOver.push_back(std::string(kb::kPresetOption) + options.Preset);
    }
    if (options.Continue) {
        handedOver.emplace_back(kb::kContinueOption);
    } else if (options.Run) {
        handedOver.emplace_back(kb::kRunOption);
    }
    if (!token.empty()) {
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
    program.SetStart({options.Preset, options.Run, options.Continue});
    if (!program.Main()) {
        return 1;
    }
    instance.SetReceiver([&program](const std::vector<std::string>& arguments) {
        return program.TakeArguments(arguments);
    });
    return QApplication::exec();
}
