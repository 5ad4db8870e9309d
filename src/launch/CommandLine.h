// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's command line, built from the user's choices on the main
// window. The window reads its controls into a Selection and calls these;
// nothing here shows anything or touches the disk.

#include "config/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

inline constexpr std::string_view kNoEngineMessage =
    "Please select an engine to launch the game with.";
inline constexpr std::string_view kNoGameWadMessage =
    "Please select a game WAD to launch the game with.\r\n"
    "If there are no game WADs available in the list, please specify them in the Setup dialog.";
inline constexpr std::string_view kNoSkillMessage =
    "Please select a skill to launch the game with.";

// Shown when the engine could not be started, by Launch and by Run.
inline constexpr std::string_view kLaunchFailedMessage =
    "Could not launch the game. Check your engine paths and game WAD settings.";
inline constexpr std::string_view kRunFailedMessage =
    "Could not run the game. Please make sure all of your engine, game WAD and Quick Game "
    "settings are valid.";

// The skill box holds skills 0 to kSkillCount - 1.
inline constexpr int kSkillCount = 5;

// What the main window holds when a game is started. Indexes are list
// positions, -1 for none; the additional files are the state's PWads.
struct Selection {
    std::int16_t Engine = -1; // into Engines
    std::int16_t IWad = -1;   // into IWads
    std::int16_t Skill = -1;  // 0 to 4
    std::string MapName;
    bool NoMonsters = false;
    bool FastMonsters = false;
    bool RespawnMonsters = false;
    std::string Parameters; // free parameters, exactly as typed

    // The run mode; at most one flag is on. Launch ignores it.
    bool RecordDemo = false;
    bool PlayDemo = false;
    std::string PlayDemoFile; // the demo to play back
    std::string DemoFileName; // the temporary file to record into

    // A preset's own places, "" for none (no switch is added): the folder
    // the engine saves into, its configuration file, and a save to load.
    std::string SaveFolder;
    std::string EngineConfigFile;
    std::string LoadSaveFile;

    // A network game to host or join; none for a game of one's own.
    std::optional<NetGameChoice> NetGame;
};

// Each routine reads only the lists it needs.

// The message for the first missing item (engine, game WAD, then the skill
// when CheckSkill is true), or nothing when the selection is complete. An
// index outside its list (a hand-edited settings file) counts as missing.
std::optional<std::string> ValidateSelection(const std::vector<EngineInfo>& Engines,
                                             const std::vector<NameValue>& IWads,
                                             const Selection& Choice, bool CheckSkill);

// The engine's switched-on options, in index order, separated by single
// spaces, in lower case. Only the first sixteen options can be on; a flag for
// an option the engine does not define adds nothing. "" for an index outside
// Engines.
std::string EngineParameters(const EngineInfo& Engine);
std::string EngineParameters(const std::vector<EngineInfo>& Engines, std::int16_t EngineNum);

// The map argument: "-warp E M" for ExMy names, "-warp N" for MAPnn names,
// "+map NAME" (upper case) for any other name; a name holding white space or
// a quote is quoted as paths are, so that it stays one argument.
std::string MapParameter(std::string_view MapName);

// The engine's program file: its folder and executable. "" for an index
// outside Engines.
std::string EngineProgram(const EngineInfo& Engine);
std::string EngineProgram(const std::vector<EngineInfo>& Engines, std::int16_t EngineNum);

// Whether the engine can be started on a save of a preset's own: its
// definition names the save folder's switch, the switch that loads a save
// and the save files' pattern. Without that, Continue does what Run does.
bool CanLoadSaves(const EngineInfo& Engine);

// The slot number of a save file, read from its name by the engine's
// pattern: the decimal digits (one to four) that the first '*' of one of the
// ';'-separated patterns stands for, the rest of the name matching the rest
// of the pattern ("doomsav*.dsg": "doomsav3.dsg" is slot 3). Nothing when no
// pattern fits that way.
std::optional<int> SaveSlot(const std::string& Pattern, std::string_view FileName);

// What the engine's load switch takes for SaveFile: its slot number, or,
// for an engine that loads by file, its path relative to SaveFolder (the
// path as given when it lies elsewhere). Nothing when the engine has no
// load switch or the file's name gives no slot.
std::optional<std::string> LoadGameArgument(const EngineInfo& Engine, const std::string& SaveFile,
                                            const std::string& SaveFolder);

// The arguments of Run, Record and Playback, and of Launch, as one text each
// (the engine's start splits it). Meant for a selection that passed
// ValidateSelection; an index outside its list gives empty pieces, never a
// read beyond the list. A preset's places (Selection's SaveFolder,
// LoadSaveFile, EngineConfigFile) come last but for the free parameters,
// in that order, each only where the engine names its switch: Run's after
// the map and the demo switch, Launch's after the game WAD.
std::string RunCommandLine(const std::vector<EngineInfo>& Engines,
                           const std::vector<NameValue>& IWads, const clsStringArray& PWads,
                           const Selection& Choice);

std::string LaunchCommandLine(const std::vector<EngineInfo>& Engines,
                              const std::vector<NameValue>& IWads, const Selection& Choice);

} // namespace kb
