// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modMain.h"

#include "config/Discovery.h"
#include "config/modConfig.h"
#include "desktop/Desktop.h"
#include "ui/SharedFont.h"
#include "ui/frmCredits.h"
#include "ui/frmDemoSave.h"
#include "ui/frmEngineSettings.h"
#include "ui/frmMain.h"
#include "ui/frmSetup.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <QCoreApplication>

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

} // namespace

modMain::modMain(ProgramState& state, Desktop& desktop, std::function<void()> endProgram)
    : state_(state), desktop_(desktop), endProgram_(std::move(endProgram)) {
    if (!endProgram_) {
        // Leaves every event loop, also one that waits for a recording engine.
        endProgram_ = [] {
            QCoreApplication::exit(0);
        };
    }
}

modMain::~modMain() = default;

bool modMain::Main() {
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

    // Engines installed where the system keeps programs need no setting up;
    // what is found is kept like a folder chosen in the setup dialog.
    FindEngines(state_, state_.EngineSearchPath);

    // The auto-detection file only offers suggestions: when it is damaged or
    // cannot be created there are none, and nothing else is lost.
    LoadAutoDetect(state_);

    // Games installed since the last start join the list; one the user
    // removed stays removed.
    if (!AddFoundIWads(state_, state_.IWadSearchPath)) {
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
    main_ = std::make_unique<frmMain>(state_, desktop_, forms_);
    forms_.Main = main_.get();
    QObject::connect(main_.get(), &frmMain::shutDownRequested, main_.get(), [this] { ShutDown(); });
    main_->Form_Load();
    forms_.Setup = new frmSetup(state_, desktop_, forms_, main_.get());
    forms_.EngineSettings = new frmEngineSettings(state_, main_.get());
    forms_.DemoSave = new frmDemoSave(state_, desktop_, main_.get());
    forms_.Credits = new frmCredits(state_, desktop_, main_.get());
    ApplySharedLayout(forms_);
    forms_.Setup->SetupLists();

    main_->show();
    return true;
}

void modMain::ShutDown() {
    if (shuttingDown_) {
        return;
    }
    shuttingDown_ = true;

    if (auto problem = SaveSettings(state_)) {
        desktop_.MessageBox(problem->message, IconFor(*problem));
    }

    // Closed but not destroyed: ShutDown usually runs inside one of the main
    // window's own handlers. The objects go with this one.
    for (QDialog* dialog :
         {static_cast<QDialog*>(forms_.Credits), static_cast<QDialog*>(forms_.DemoSave),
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
