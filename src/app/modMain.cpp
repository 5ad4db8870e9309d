// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modMain.h"

#include "app/AutoSave.h"
#include "app/SaveBeforeStart.h"
#include "app/SignalHandover.h"
#include "config/Discovery.h"
#include "config/modConfig.h"
#include "desktop/Desktop.h"
#include "presets/PresetStore.h"
#include "ui/Accessibility.h"
#include "ui/FactorStyle.h"
#include "ui/FileDropPart.h"
#include "ui/PresetsPart.h"
#include "ui/SharedFont.h"
#include "ui/frmCommandLine.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmMultiplayer.h"
#include "ui/frmSetup.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

namespace kb {

namespace {

MessageIcon IconFor(const ConfigProblem& problem) {
    return problem.fatal() ? MessageIcon::Error : MessageIcon::Exclamation;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // Anything at that name counts: a folder there is reported when reading it.
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

// The running program whose settings an exit() under it still saves. Qt's
// X11 code ends the process with exit(1) when the server goes away; only a
// handler registered with atexit runs then. It uses no Qt.
std::atomic<modMain*> savedAtExit{nullptr};

void SaveRunningProgram() {
    if (modMain* program = savedAtExit.exchange(nullptr)) {
        program->SaveAtExit();
    }
}

} // namespace

modMain::modMain(ProgramState& state, Desktop& desktop, std::function<void()> endProgram)
    : state_(state), desktop_(desktop),
      windowsDesktop_(std::make_unique<SaveBeforeStart>(desktop,
                                                        [this] {
                                                            if (autoSave_) {
                                                                autoSave_->SaveNow();
                                                            }
                                                        })),
      endProgram_(std::move(endProgram)) {
    if (!endProgram_) {
        // Leaves every event loop, also one that waits for a recording engine.
        endProgram_ = [] {
            QCoreApplication::exit(0);
        };
    }
}

modMain::~modMain() {
    modMain* self = this;
    savedAtExit.compare_exchange_strong(self, nullptr);
}

bool modMain::Main() {
    // Before the first window or message box is made: what a screen reader
    // is told, and the style's parts that grow with the layout.
    InstallAccessibility();
    InstallFactorStyle();
    CreateDefaultSettings(state_);

    if (auto problem = LoadEngines(state_, EngineFolders(state_))) {
        desktop_.MessageBox(problem->message, IconFor(*problem));
        return false;
    }

    const bool firstStart = !FileExists(state_.ConfigFile);
    if (firstStart) {
        // First start: the defaults go to disk at once. If the folder cannot be
        // written, say so and go on; the end of the run tries again.
        if (auto problem = WriteConfigFile(state_)) {
            desktop_.MessageBox(problem->message, IconFor(*problem));
        }
    } else if (auto problem = LoadSettings(state_)) {
        desktop_.MessageBox(problem->message, IconFor(*problem));
        if (problem->fatal()) {
            return false;
        }
    }

    // A preset named on the command line must exist before anything shows.
    if (!start_.Preset.empty() && ReadPresets(state_.Config).IndexOfName(start_.Preset) < 0) {
        std::fprintf(stderr, "kestrelbay: there is no preset named \"%s\".\n",
                     start_.Preset.c_str());
        return false;
    }

    // Engines installed where the system keeps programs need no setting up;
    // what is found is kept like a folder chosen in the setup dialog, but a
    // Flatpak is looked for anew at every start.
    FindEngines(state_, state_.EngineSearchPath);
    FollowChosenEngine(state_);

    // The auto-detection file only offers suggestions: when it is damaged or
    // cannot be created there are none, and nothing else is lost.
    LoadAutoDetect(state_);

    // Games installed since the last start join the list; one the user
    // removed stays removed. Games that do not fit are told of once, not
    // at every start that finds them again.
    std::vector<std::string> leftOut;
    AddFoundIWads(state_, state_.IWadSearchPath, &leftOut);
    if (NewlyLeftOutIWads(state_, std::move(leftOut))) {
        desktop_.MessageBox(std::string(kTooManyIWadsMessage), MessageIcon::Exclamation);
    }
    if (firstStart) {
        // Run starts a game at once: the first engine found, and the game a
        // new player most likely wants.
        state_.Config.WriteSetting("engine",
                                   static_cast<std::int16_t>(FirstFoundEngine(state_.Engines)));
        state_.Config.WriteSetting("iwad", static_cast<std::int16_t>(PreferredIWad(state_.IWads)));
    }

    // Created hidden, in this order; the main window loads its choices first.
    Desktop& windowsDesktop = *windowsDesktop_;
    main_ = std::make_unique<frmMain>(state_, windowsDesktop, forms_);
    forms_.Main = main_.get();
    QObject::connect(main_.get(), &frmMain::shutDownRequested, main_.get(), [this] { ShutDown(); });
    main_->Presets().SetStartPreset(start_.Preset);
    main_->Form_Load();
    forms_.Setup = new frmSetup(state_, windowsDesktop, forms_, main_.get());
    forms_.EngineSettings = new frmEngineSettings(state_, main_.get());
    forms_.DemoSave = new frmDemoSave(state_, windowsDesktop, main_.get());
    forms_.Credits = new frmCredits(state_, windowsDesktop, main_.get());
    forms_.CommandLine = new frmCommandLine(state_, windowsDesktop, forms_, main_.get());
    forms_.Multiplayer = new frmMultiplayer(state_, windowsDesktop, forms_, main_.get());
    ApplySharedLayout(forms_);
    forms_.Setup->SetupLists();

    main_->show();

    // From here on every end of the program saves, not only Exit and the
    // close box.
    autoSave_ = std::make_unique<AutoSave>(state_);
    if (!state_.CommandLine.empty()) {
        autoSave_->Schedule(); // the files given replaced the saved list
    }
    // Besides the user's keys and clicks: every change of a setting,
    // whatever made it, and every close of a dialog, whose changes are made
    // in the records.
    AutoSave* saver = autoSave_.get();
    QObject::connect(main_.get(), &frmMain::settingsChanged, saver, &AutoSave::Schedule);
    for (QDialog* dialog :
         {static_cast<QDialog*>(forms_.CommandLine), static_cast<QDialog*>(forms_.Credits),
          static_cast<QDialog*>(forms_.DemoSave), static_cast<QDialog*>(forms_.EngineSettings),
          static_cast<QDialog*>(forms_.Setup)}) {
        QObject::connect(dialog, &QDialog::finished, saver, &AutoSave::Schedule);
    }
    signals_ = std::make_unique<SignalHandover>([this] { ShutDown(); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, main_.get(),
                         [this] { ShutDown(); });
#ifndef QT_NO_SESSIONMANAGER
        // The desktop session is ending, or may be (a logout can still be
        // cancelled, so Qt asks not to quit here): the settings go to disk
        // now, and whatever ends the program next saves again.
        QObject::connect(application, &QGuiApplication::commitDataRequest, main_.get(),
                         [this](QSessionManager& manager) {
                             if (shuttingDown_) {
                                 return;
                             }
                             autoSave_->Finish();
                             if (auto problem = SaveSettings(state_)) {
                                 if (manager.allowsInteraction()) {
                                     desktop_.MessageBox(problem->message, IconFor(*problem));
                                     manager.release();
                                 } else {
                                     std::fprintf(stderr, "kestrelbay: %s\n",
                                                  problem->message.c_str());
                                 }
                             }
                         });
#endif
    }
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(SaveRunningProgram); });
    savedAtExit.store(this);

    if (start_.Continue) {
        main_->Presets().Continue();
    } else if (start_.Run) {
        main_->Presets().Run();
    }
    return true;
}

bool modMain::TakeArguments(const std::vector<std::string>& Arguments) {
    if (shuttingDown_ || !main_) {
        return false;
    }
    std::vector<std::string> files;
    std::optional<std::string> preset;
    bool run = false;
    bool resume = false;
    for (const std::string& argument : Arguments) {
        if (argument.starts_with('/')) {
            files.push_back(argument);
        } else if (argument.starts_with(kPresetOption)) {
            preset = argument.substr(kPresetOption.size());
        } else if (argument == kRunOption) {
            run = true;
        } else if (argument == kContinueOption) {
            resume = true;
        } else if (argument.starts_with(kActivationTokenOption)) {
            // A Wayland compositor raises a window only for the token the
            // later start was given by whoever started it; Qt takes it from
            // here when the window asks to be activated.
            const std::string token = argument.substr(kActivationTokenOption.size());
            qputenv("XDG_ACTIVATION_TOKEN",
                    QByteArray(token.data(), static_cast<qsizetype>(token.size())));
        }
    }
    // A dialog open in front of the main window stays in front of it.
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr) {
        front = main_.get();
    }
    if (front->isMinimized()) {
        front->showNormal();
    }
    front->raise();
    front->activateWindow();
    if (!files.empty() || preset || run || resume) {
        // Not inside the socket's handler: a refusal shows a message box,
        // and a game started waits for nothing here.
        QTimer::singleShot(0, main_.get(), [this, files, preset, run, resume] {
            PresetsPart& presets = main_->Presets();
            if (preset) {
                // As that start would have begun: with the preset chosen,
                // then the files it names added to it.
                const int index = presets.List().IndexOfName(*preset);
                if (index < 0) {
                    desktop_.MessageBox("There is no preset named \"" + *preset + "\".",
                                        MessageIcon::Exclamation);
                    return;
                }
                presets.Choose(index);
            }
            if (!files.empty()) {
                main_->FileDrops().AddDroppedFiles(files);
            }
            if (autoSave_) {
                autoSave_->Schedule();
            }
            if (resume) {
                presets.Continue();
            } else if (run) {
                presets.Run();
            }
        });
    }
    return true;
}

void modMain::SaveAtExit() {
    if (shuttingDown_) {
        return;
    }
    shuttingDown_ = true;
    if (autoSave_) {
        autoSave_->Finish();
    }
    if (auto problem = SaveSettings(state_)) {
        std::fprintf(stderr, "kestrelbay: %s\n", problem->message.c_str());
    }
}

void modMain::ShutDown() {
    if (shuttingDown_) {
        return;
    }
    shuttingDown_ = true;
    modMain* self = this;
    savedAtExit.compare_exchange_strong(self, nullptr);

    // A background save still running must not land after this one.
    autoSave_.reset();
    if (auto problem = SaveSettings(state_)) {
        desktop_.MessageBox(problem->message, IconFor(*problem));
    }

    // Closed but not destroyed: ShutDown usually runs inside one of the main
    // window's own handlers. The objects go with this one.
    for (QDialog* dialog :
         {static_cast<QDialog*>(forms_.Multiplayer), static_cast<QDialog*>(forms_.CommandLine),
          static_cast<QDialog*>(forms_.Credits), static_cast<QDialog*>(forms_.DemoSave),
          static_cast<QDialog*>(forms_.EngineSettings), static_cast<QDialog*>(forms_.Setup)}) {
        if (dialog != nullptr) {
            dialog->close();
        }
    }
    if (main_) {
        main_->Unload();
    }
    endProgram_();
}

} // namespace kb
