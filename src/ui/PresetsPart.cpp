// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PresetsPart.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/CommandLine.h"
#include "presets/PresetPlaces.h"
#include "presets/PresetStore.h"
#include "saves/SaveFiles.h"
#include "text/PathText.h"
#include "ui/MakeControl.h"
#include "ui/QtText.h"
#include "ui/SharedFont.h"
#include "ui/Twips.h"
#include "ui/frmSaves.h"

#include <chrono>
#include <random>
#include <utility>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace kb {

namespace {

// Keeps named presets beside the window's plain setup and carries choices between list_ and the
// window through hooks_. Choosing a preset applies its choices to the window and stores the list;
// the other way, a change in the window is read back into the chosen preset. list_.Chosen is the
// chosen preset's id, empty for the plain setup, whose choices wait in list_.Plain meanwhile. Two
// flags, applying_ and listsChanging_, hold the reading back while the window is being filled. A
// start takes its save folder and engine settings file from the chosen preset.
constexpr const char* kNoPresetEntry = "(no preset)";

// The random number fills the upper 32 bits and the clock is mixed in, so the seed still varies
// where random_device yields a fixed sequence, which the standard allows.
std::uint64_t IdSeed() {
    std::random_device random;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return (static_cast<std::uint64_t>(random()) << 32) ^ static_cast<std::uint64_t>(now);
}

} // namespace

PresetsPart::PresetsPart(QWidget& window, ProgramState& state, Desktop& desktop, Window hooks)
    : QObject(&window), window_(window), state_(state), desktop_(desktop),
      hooks_(std::move(hooks)) {
    Make<QLabel>(&window, "lblPreset", QStringLiteral("Preset"));
    cmbPresets = Make<QComboBox>(&window, "cmbPresets");
    cmbPresets->setAccessibleName(QStringLiteral("Preset"));
    MarkDynamicText(*cmbPresets);
    cmdPresets = Make<QPushButton>(&window, "cmdPresets", QStringLiteral("Presets"));
    cmdPresets->setAccessibleName(QStringLiteral("Manage presets"));
    cmdSaves = Make<QPushButton>(&window, "cmdSaves", QStringLiteral("Saves..."));
    cmdSaves->setAccessibleName(QStringLiteral("Saves"));
    cmdContinue = Make<QPushButton>(&window, "cmdContinue", QStringLiteral("Continue"));
    cmdContinue->setAccessibleName(QStringLiteral("Continue"));

    mnuPresets = new QMenu(QStringLiteral("Presets"), &window);
    mnuPresets->setObjectName(QStringLiteral("mnuPresets"));
    // Each action gets an object name to be found by, and its handler is bound to this part, so
    // the connection ends with it.
    const auto add = [this](const char* name, const QString& text, auto handler) {
        QAction* action = mnuPresets->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    itmNewPreset = add("itmNewPreset", QStringLiteral("New..."), [this] { NewPreset(); });
    itmRenamePreset =
        add("itmRenamePreset", QStringLiteral("Rename..."), [this] { RenamePreset(); });
    itmDuplicatePreset =
        add("itmDuplicatePreset", QStringLiteral("Duplicate"), [this] { DuplicatePreset(); });
    itmDeletePreset =
        add("itmDeletePreset", QStringLiteral("Delete..."), [this] { DeletePreset(); });
    mnuPresets->addSeparator();
    itmMovePresetUp = add("itmMovePresetUp", QStringLiteral("Move up"), [this] { MovePreset(-1); });
    itmMovePresetDown =
        add("itmMovePresetDown", QStringLiteral("Move down"), [this] { MovePreset(1); });
    mnuPresets->addSeparator();
    // A click toggles the action before triggered is sent, so isChecked() is already the new
    // state. The setChecked in UpdateControls sends no triggered and so does not come back here.
    itmOwnEngineConfig = add("itmOwnEngineConfig", QStringLiteral("Own engine settings"),
                             [this] { SetOwnEngineConfig(itmOwnEngineConfig->isChecked()); });
    itmOwnEngineConfig->setCheckable(true);
    cmdPresets->setMenu(mnuPresets);
    // The menu is read when it opens: the chosen engine may have changed.
    connect(mnuPresets, &QMenu::aboutToShow, this, &PresetsPart::UpdateControls);

    // Entry 0 is "(no preset)", so entry 3 is preset 2 and entry 0 becomes -1. The signal
    // activated comes from the user's choice alone; setCurrentIndex in FillBox does not set it
    // off.
    connect(cmbPresets, &QComboBox::activated, this, [this](int index) { Choose(index - 1); });
    connect(cmdSaves, &QPushButton::clicked, this, &PresetsPart::ShowSaves);
    connect(cmdContinue, &QPushButton::clicked, this, &PresetsPart::Continue);
    // Has to come last: it ends in UpdateControls, which touches the buttons and menu actions made
    // above.
    FillBox();
}

PresetsPart::~PresetsPart() = default;

std::vector<QWidget*> PresetsPart::Controls() const {
    return {cmbPresets, cmdPresets, cmdSaves, cmdContinue};
}

// Settles what the window starts with. A name in startPreset_ goes first; without one, files on
// the command line lead to the plain setup, and otherwise the remembered preset stays. If no
// preset was remembered and none is wanted, the window is left as it is and the box alone is
// filled.
void PresetsPart::Load() {
    list_ = ReadPresets(state_.Config);
    const int remembered = ChosenIndex();
    int start = remembered;
    if (!startPreset_.empty()) {
        start = list_.IndexOfName(startPreset_);
    } else if (!state_.CommandLine.empty() && start >= 0) {
        // Files opened with the program belong to no preset: the plain
        // setup takes them, as it did before there were presets.
        start = -1;
    }
    FillBox();
    if (start == remembered && start >= 0) {
        // The window holds the preset's choices already (it keeps them in
        // both places); only what has gone is said.
        const Preset& preset = list_.Presets[static_cast<std::size_t>(start)];
        PresetChoices choices = preset.Choices;
        if (!state_.CommandLine.empty()) {
            // The files given go after the preset's own: a preset with a.wad started with b.wad
            // loads a.wad, then b.wad.
            choices.Files.insert(choices.Files.end(), state_.PWads.Items().begin(),
                                 state_.PWads.Items().end());
        }
        Apply(choices);
        if (const auto missing = MissingParts(state_, preset)) {
            desktop_.MessageBox(*missing, MessageIcon::Exclamation);
        }
        // Called outright because Apply suppresses the reports made while it runs; a difference,
        // such as the added files, is stored in the preset here.
        ChoicesChanged();
    } else if (remembered >= 0 && start < 0) {
        // Back to the plain setup: its own choices, with the files given.
        PresetChoices plain = list_.HasPlain ? list_.Plain : hooks_.ReadChoices();
        plain.Files = state_.PWads.Items();
        // Without a chosen id, what Apply does next can no longer be written into the preset being
        // left.
        list_.Chosen.clear();
        list_.HasPlain = false;
        Apply(plain);
        Store();
    } else if (start >= 0) {
        std::vector<std::string> given;
        if (!state_.CommandLine.empty()) {
            // Taken before Choose, which gives the window the preset's own choices in place of
            // these.
            given = state_.PWads.Items();
        }
        Choose(start);
        if (!given.empty()) {
            PresetChoices choices = hooks_.ReadChoices();
            choices.Files.insert(choices.Files.end(), given.begin(), given.end());
            Apply(choices);
            ChoicesChanged();
        }
    }
    FillBox();
}

// Filling the window can report changes one control at a time. The flag makes ChoicesChanged
// ignore them, or a half-filled window would be stored as the chosen preset's choices.
void PresetsPart::Apply(const PresetChoices& Choices) {
    applying_ = true;
    hooks_.ApplyChoices(Choices);
    applying_ = false;
}

// Index is a place in list_.Presets, or -1 for the plain setup. An index out of range or already
// chosen changes nothing, but FillBox still sets the box back to the entry in force.
void PresetsPart::Choose(int Index) {
    const int current = ChosenIndex();
    if (Index < -1 || Index >= static_cast<int>(list_.Presets.size()) || Index == current) {
        FillBox();
        return;
    }
    // The plain setup is saved just when it is left: going from it to preset 0 reads the window,
    // going on to preset 1 leaves list_.Plain alone. A preset needs no such reading, as
    // ChoicesChanged keeps it up to date.
    if (current < 0) {
        list_.Plain = hooks_.ReadChoices();
        list_.HasPlain = true;
    }
    if (Index < 0) {
        list_.Chosen.clear();
        // Copied first, because list_.Plain is emptied before the choices are applied.
        const PresetChoices plain = list_.Plain;
        list_.HasPlain = false;
        list_.Plain = {};
        Apply(plain);
        Store();
        FillBox();
        return;
    }
    const Preset& preset = list_.Presets[static_cast<std::size_t>(Index)];
    list_.Chosen = preset.Id;
    Apply(preset.Choices);
    Store();
    FillBox();
    // Said once the window shows the preset; nothing is taken out of it.
    if (const auto missing = MissingParts(state_, preset)) {
        desktop_.MessageBox(*missing, MessageIcon::Exclamation);
    }
}

// From here until ListsChanged nothing the window shows is stored in the preset. This is a flag,
// not a count, so calls must not be nested: the first ListsChanged ends it.
void PresetsPart::ListsChanging() {
    listsChanging_ = true;
}

void PresetsPart::ListsChanged() {
    listsChanging_ = false;
    if (const Preset* preset = list_.ChosenPreset()) {
        // The preset still holds what it had before the lists changed, so applying it again
        // restores the selection. The copy keeps the choices steady while the window takes them.
        const PresetChoices choices = preset->Choices;
        Apply(choices);
    }
    UpdateControls();
}

// Does nothing without a chosen preset: plain choices are read from the window when they are
// needed.
void PresetsPart::ChoicesChanged() {
    Preset* preset = list_.ChosenPreset();
    if (applying_ || listsChanging_ || preset == nullptr) {
        return;
    }
    PresetChoices now = hooks_.ReadChoices();
    // An engine or game that has gone shows as none: the preset keeps its
    // own until the user picks another.
    if (now.Engine.empty() && EngineIndexOf(state_, preset->Choices.Engine) < 0) {
        now.Engine = preset->Choices.Engine;
    }
    if (now.Game.empty() && GameIndexOf(state_, preset->Choices.Game) < 0) {
        now.Game = preset->Choices.Game;
    }
    // Reports that change nothing cost no write to the configuration.
    if (now != preset->Choices) {
        preset->Choices = std::move(now);
        Store();
    }
}

void PresetsPart::Store() {
    StorePresets(state_.Config, list_);
}

void PresetsPart::FillBox() {
    QStringList names{QString::fromLatin1(kNoPresetEntry)};
    for (const Preset& preset : list_.Presets) {
        names << ToQt(preset.Name);
    }
    // The entries are compared one by one, so a renamed or moved preset refills the box, while a
    // mere change of selection leaves its entries alone.
    bool same = cmbPresets->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i) {
        same = cmbPresets->itemText(i) == names[i];
    }
    if (!same) {
        cmbPresets->clear();
        cmbPresets->addItems(names);
    }
    const int chosen = ChosenIndex();
    cmbPresets->setCurrentIndex(chosen + 1);
    UpdateControls();
}

void PresetsPart::UpdateControls() {
    const int chosen = ChosenIndex();
    const bool any = chosen >= 0;
    for (QAction* action : {itmRenamePreset, itmDuplicatePreset, itmDeletePreset}) {
        action->setEnabled(any);
    }
    itmMovePresetUp->setEnabled(chosen > 0);
    // With three presets and the last one chosen, 2 + 1 < 3 fails and Move down is off; with the
    // first chosen, Move up is off.
    itmMovePresetDown->setEnabled(any && chosen + 1 < static_cast<int>(list_.Presets.size()));
    cmdSaves->setEnabled(any);
    const EngineInfo* engine = ChosenEngine();
    // The engine is null without a preset or when the preset's engine is not in the list; either
    // way there is nothing to give a settings file to.
    itmOwnEngineConfig->setEnabled(engine != nullptr && !engine->ConfigSwitch.empty());
    itmOwnEngineConfig->setChecked(any && list_.ChosenPreset()->OwnEngineConfig);
}

void PresetsPart::SetOwnEngineConfig(bool Own) {
    Preset* preset = list_.ChosenPreset();
    if (preset == nullptr || preset->OwnEngineConfig == Own) {
        return;
    }
    preset->OwnEngineConfig = Own;
    Store();
    UpdateControls();
}

// Except is the index that may hold Name already: a rename passes the preset's own, a new preset
// passes -1, which matches no entry. A name in use is reported here, so callers just return.
bool PresetsPart::UsableName(const std::string& Name, int Except) {
    if (Name.empty()) {
        return false; // cancelled
    }
    const int other = list_.IndexOfName(Name);
    if (other >= 0 && other != Except) {
        desktop_.MessageBox("There is a preset named " + Name + " already.",
                            MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void PresetsPart::NewPreset() {
    // Two presets suggest "Preset 3". That name can be taken, for instance after an earlier one
    // was deleted, and CopyName then derives another.
    std::string suggested = "Preset " + std::to_string(list_.Presets.size() + 1);
    if (list_.IndexOfName(suggested) >= 0) {
        suggested = CopyName(list_, suggested);
    }
    const std::string name = desktop_.InputBox("The new preset's name, to keep the choices "
                                               "made now:",
                                               "New preset", suggested);
    if (!UsableName(name, -1)) {
        return;
    }
    Preset preset;
    preset.Id = NewPresetId(list_, IdSeed());
    preset.Name = name;
    preset.Choices = hooks_.ReadChoices();
    // Coming from the plain setup, its choices are saved so that "(no preset)" can bring them
    // back. Coming from another preset, they are in list_.Plain already. The window needs no
    // Apply, since it shows these choices.
    if (list_.Chosen.empty()) {
        list_.Plain = preset.Choices;
        list_.HasPlain = true;
    }
    // The id is read before the move below empties preset.
    list_.Chosen = preset.Id;
    list_.Presets.push_back(std::move(preset));
    Store();
    FillBox();
}

void PresetsPart::RenamePreset() {
    Preset* preset = list_.ChosenPreset();
    if (preset == nullptr) {
        return;
    }
    const std::string name =
        desktop_.InputBox("The preset's new name:", "Rename preset", preset->Name);
    if (name == preset->Name || !UsableName(name, list_.IndexOfId(preset->Id))) {
        return;
    }
    // The id stays the same, and with it the save folder, which is derived from the id.
    preset->Name = name;
    Store();
    FillBox();
}

void PresetsPart::DuplicatePreset() {
    const Preset* preset = list_.ChosenPreset();
    if (preset == nullptr) {
        return;
    }
    // A copy starts with the same choices and no saves of its own.
    Preset copy = *preset;
    // A new id gives the copy a save folder of its own.
    copy.Id = NewPresetId(list_, IdSeed());
    copy.Name = CopyName(list_, preset->Name);
    // The copy goes right behind its original: from index 1 to index 2. The insert may move the
    // presets in memory, so the pointer preset must not be used after it.
    const auto at = list_.Presets.begin() + list_.IndexOfId(preset->Id) + 1;
    list_.Chosen = copy.Id;
    list_.Presets.insert(at, std::move(copy));
    Store();
    FillBox();
}

void PresetsPart::DeletePreset() {
    const Preset* preset = list_.ChosenPreset();
    if (preset == nullptr) {
        return;
    }
    // Folder and name are read while the preset exists; after the erase below the pointer no
    // longer stands for it.
    const std::string folder = PresetFolder(state_, preset->Id);
    if (!desktop_.AskYesNo("Delete the preset " + preset->Name + "? Its saves stay in the folder " +
                           folder + ".")) {
        return;
    }
    list_.Presets.erase(list_.Presets.begin() + list_.IndexOfId(preset->Id));
    list_.Chosen.clear();
    // The window goes back to the plain setup's choices.
    const PresetChoices plain = list_.HasPlain ? list_.Plain : hooks_.ReadChoices();
    // If no plain choices were saved, the ones the window shows now serve as the plain setup.
    list_.HasPlain = false;
    list_.Plain = {};
    Apply(plain);
    Store();
    FillBox();
}

// By is -1 for up and 1 for down. Testing from matters by itself: with nothing chosen, -1 + 1
// gives 0, which would pass as a target. The choice follows the moved preset because it is kept as
// an id, not an index.
void PresetsPart::MovePreset(int By) {
    const int from = ChosenIndex();
    const int to = from + By;
    if (from < 0 || to < 0 || to >= static_cast<int>(list_.Presets.size())) {
        return;
    }
    std::swap(list_.Presets[static_cast<std::size_t>(from)],
              list_.Presets[static_cast<std::size_t>(to)]);
    Store();
    FillBox();
}

int PresetsPart::ChosenIndex() const {
    return list_.Chosen.empty() ? -1 : list_.IndexOfId(list_.Chosen);
}

std::string PresetsPart::Folder() const {
    const Preset* preset = list_.ChosenPreset();
    return preset != nullptr ? PresetFolder(state_, preset->Id) : std::string();
}

// Goes by the engine stored in the preset, not by what the window shows. The pointer leads into
// state_.Engines and must not be kept across a change of that list.
const EngineInfo* PresetsPart::ChosenEngine() const {
    const Preset* preset = list_.ChosenPreset();
    const int engine = preset != nullptr ? EngineIndexOf(state_, preset->Choices.Engine) : -1;
    return engine >= 0 ? &state_.Engines[static_cast<std::size_t>(engine)] : nullptr;
}

// Here the engine is the one in Choice. Without a preset Choice is left untouched; with one it
// gets the save folder, and the settings file just when the preset wants its own and the engine
// has a switch for it.
void PresetsPart::FillPlaces(Selection& Choice) const {
    const Preset* preset = list_.ChosenPreset();
    if (preset == nullptr || Choice.Engine < 0 || Choice.Engine >= state_.EngineCount()) {
        return;
    }
    const EngineInfo& engine = state_.Engines[static_cast<std::size_t>(Choice.Engine)];
    const std::string folder = PresetFolder(state_, preset->Id);
    Choice.SaveFolder = folder;
    if (preset->OwnEngineConfig && !engine.ConfigSwitch.empty()) {
        Choice.EngineConfigFile = PresetEngineConfigFile(folder, engine);
    }
}

// An empty SaveFolder means there is no folder to make. False tells the caller to give up the
// start; the user has been told why.
bool PresetsPart::PrepareStart(const Selection& Choice) {
    if (Choice.SaveFolder.empty()) {
        return true;
    }
    const std::string problem = MakePresetFolder(Choice.SaveFolder);
    if (!problem.empty()) {
        desktop_.MessageBox(problem, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

CommandPlan PresetsPart::LauncherCommand(CommandPlan Command) const {
    const Preset* preset = list_.ChosenPreset();
    if (preset == nullptr) {
        return Command;
    }
    // The command starts this launcher with the preset's name instead of the engine itself, so it
    // picks up later changes of the preset's choices. The describing fields are set to match, and
    // the map is cleared.
    Command.Plan.Program = JoinPath(state_.ProgramFolder, "kestrelbay");
    Command.Plan.Arguments = {"--preset", preset->Name, "--run"};
    Command.Plan.Folder = state_.ProgramFolder + "/";
    Command.Game = preset->Name;
    Command.Map.clear();
    Command.Engine = "Kestrelbay";
    Command.Extra = "preset";
    return Command;
}

void PresetsPart::Run() {
    hooks_.Run(std::string());
}

// Empty when the engine cannot load a save from the command line, has no pattern to find saves by,
// or no save is found. Otherwise it is the first one ListSaves gives.
std::string PresetsPart::ContinueSave() const {
    const EngineInfo* engine = ChosenEngine();
    if (engine == nullptr || engine->LoadGameSwitch.empty() || engine->SaveFilePattern.empty()) {
        return {};
    }
    const std::vector<SaveGame> saves = ListSaves(Folder(), engine->SaveFilePattern);
    return saves.empty() ? std::string() : saves.front().Path;
}

void PresetsPart::Continue() {
    // An empty path makes this the same start as Run.
    hooks_.Run(ContinueSave());
}

void PresetsPart::ShowSaves() {
    const Preset* preset = list_.ChosenPreset();
    if (preset == nullptr) {
        return;
    }
    // Made at the first use and kept, so loadRequested is connected once; connecting at each
    // showing would start the game several times for one request.
    if (saves_ == nullptr) {
        saves_ = new frmSaves(desktop_, &window_);
        // Modal: a preset chosen meanwhile would load another's save.
        saves_->setWindowModality(Qt::ApplicationModal);
        connect(saves_, &frmSaves::loadRequested, this,
                [this](const std::string& path) { hooks_.Run(path); });
    }
    // In the font and at the factor every window shares.
    saves_->setFont(window_.font());
    // Set at each showing, as the window's font and factor may have changed since the last one.
    saves_->SetLayoutFactor(LayoutFactor(window_));
    const EngineInfo* engine = ChosenEngine();
    // With the preset's engine gone the window still opens, with an empty pattern and loading
    // turned off.
    saves_->ShowSaves(preset->Name, Folder(), engine != nullptr ? engine->SaveFilePattern : "",
                      engine != nullptr && !engine->LoadGameSwitch.empty(), hooks_.ShownMaps);
}

} // namespace kb
