// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's presets: the column on its right with the "Preset"
// drop-down (its first entry the plain setup, no preset), the menu that
// makes, renames, copies, deletes and moves presets, "Saves..." and
// "Continue". While a preset is chosen every change in the window is kept
// in it; the plain setup's choices wait meanwhile.
//
// The part places nothing itself: its controls are children of the window,
// named for the window's layout table.

#include "launch/CommandPlan.h"
#include "presets/Preset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QWidget;

namespace kb {

class Desktop;
class frmSaves;
struct EngineInfo;
struct ProgramState;
struct Selection;

class PresetsPart : public QObject {
    Q_OBJECT

public:
    // What the part needs of the window it stands on.
    struct Window {
        // The window's choices now, and putting choices into it through its
        // own selection paths (the map box, the titles follow).
        std::function<PresetChoices()> ReadChoices;
        std::function<void(const PresetChoices&)> ApplyChoices;
        // Starts the game as Run does; with a save file, that save is loaded.
        std::function<void(const std::string& SaveFile)> Run;
        // The map names as the map box shows them, with their titles; a name
        // the box does not hold comes back as it is.
        std::function<std::vector<std::string>(const std::vector<std::string>& Maps)> ShownMaps;
    };

    PresetsPart(QWidget& window, ProgramState& state, Desktop& desktop, Window hooks);
    ~PresetsPart() override;

    // The controls in their tab order.
    std::vector<QWidget*> Controls() const;

    // Reads the presets from the settings and applies the chosen one, after
    // the window has loaded its own choices. Files given on the command line
    // start the plain setup, unless a start preset is named: it takes them
    // after its own files.
    void Load();
    // The preset Load chooses instead of the remembered one (a name, from
    // the command line); "" for the remembered one.
    void SetStartPreset(std::string Name) { startPreset_ = std::move(Name); }

    // Chooses a preset by its position (-1: the plain setup), as a pick in
    // the drop-down does.
    void Choose(int Index);
    const PresetList& List() const { return list_; }
    const Preset* Chosen() const { return list_.ChosenPreset(); }

    // The window's choices changed: a chosen preset keeps them.
    void ChoicesChanged();
    // The engine and game lists are being filled anew (the setup dialog may
    // have reordered them): the selections made meanwhile are not the
    // user's, and the chosen preset's engine and game are found again by
    // their names afterwards.
    void ListsChanging();
    void ListsChanged();

    // The chosen preset's own places in a selection (its save folder, its
    // engine configuration file); nothing without a preset.
    void FillPlaces(Selection& Choice) const;
    // Makes the folder a selection names before its engine starts; false
    // when it could not be made (the reason has been shown).
    bool PrepareStart(const Selection& Choice);

    // The chosen preset's position in the list, -1 for the plain setup.
    int ChosenIndex() const;
    // The chosen preset's folder, "" for the plain setup.
    std::string Folder() const;
    // The chosen preset's engine, null without a preset or when it has gone.
    const EngineInfo* ChosenEngine() const;

    // "Continue": loads the newest save of the chosen preset; with none (or
    // an engine that cannot load one at start) does what Run does.
    void Continue();
    // The save Continue loads: the chosen preset's newest, "" for none (no
    // preset, no save, or an engine that cannot load one at start).
    std::string ContinueSave() const;
    // Run as the window's Run button does.
    void Run();

    // What a desktop launcher of Run's command starts: with a preset chosen,
    // Kestrelbay itself with "--preset NAME --run", so that later changes to
    // the preset (and its saves) reach the launcher; else Command itself.
    CommandPlan LauncherCommand(CommandPlan Command) const;

    // Managing presets (the menu's entries).
    void NewPreset();
    void RenamePreset();
    void DuplicatePreset();
    void DeletePreset();
    void MovePreset(int By);
    // Whether the chosen preset keeps the engine's configuration file in its
    // folder (for engines whose file names their configuration switch).
    void SetOwnEngineConfig(bool Own);
    void ShowSaves();

    frmSaves* SavesWindow() const { return saves_; }

private:
    void Store();
    void FillBox();
    void UpdateControls();
    // Names the user typed that cannot serve: empty, or another preset's.
    bool UsableName(const std::string& Name, int Except);
    void Apply(const PresetChoices& Choices);

    QWidget& window_;
    ProgramState& state_;
    Desktop& desktop_;
    Window hooks_;
    PresetList list_;
    bool applying_ = false;
    bool listsChanging_ = false;
    std::string startPreset_;
    frmSaves* saves_ = nullptr;

    QComboBox* cmbPresets = nullptr;
    QPushButton* cmdPresets = nullptr;
    QPushButton* cmdSaves = nullptr;
    QPushButton* cmdContinue = nullptr;
    QMenu* mnuPresets = nullptr;
    QAction* itmNewPreset = nullptr;
    QAction* itmRenamePreset = nullptr;
    QAction* itmDuplicatePreset = nullptr;
    QAction* itmDeletePreset = nullptr;
    QAction* itmMovePresetUp = nullptr;
    QAction* itmMovePresetDown = nullptr;
    QAction* itmOwnEngineConfig = nullptr;
};

} // namespace kb
