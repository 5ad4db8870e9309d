// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Engine definition files and the program settings file: defaults, loading
// into the program's records, and saving them back.

#include "config/modDefinitions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

// Messages of the conditions that end the program at start-up.
inline constexpr std::string_view kNoEnginesMessage =
    "No engine configuration files were found. Please check if you installed Kestrelbay properly.";
inline constexpr std::string_view kCorruptedMessage = "The configuration file was corrupted.";

// Something the caller must tell the user about. `fatal` conditions end the
// program without writing anything; the others are reported and the program
// goes on (having lost nothing on disk).
struct ConfigProblem {
    enum class Kind {
        NoEngineFiles, // fatal: kNoEnginesMessage
        Corrupted,     // fatal: kCorruptedMessage (wrong type, a duplicate key, too deep)
        Unreadable,    // fatal: the settings file exists but cannot be read
        Unwritable,    // the settings file could not be written; the old one is intact
    };
    Kind kind;
    std::string message; // the text to show, complete
    bool fatal() const { return kind != Kind::Unwritable; }
};

using ConfigResult = std::optional<ConfigProblem>;

// The folder of the shipped data (engines/, autodetect.cfg) and the folder of
// the user's own files (kestrelbay.cfg, engines/): both the program folder
// when portable.
std::string DataFolder(const ProgramState& State);
std::string ConfigFolder(const ProgramState& State);
// ConfigFolder + "/kestrelbay.cfg", what ConfigFile becomes.
std::string SettingsFilePath(const ProgramState& State);

// A new Config holding every default key; sets ConfigFile. "lastdir" starts
// in the program folder when portable, in the home folder when installed.
void CreateDefaultSettings(ProgramState& State);

// The folder of the shipped engine files: DataFolder + "/engines".
std::string EnginesFolder(const ProgramState& State);

// Every folder engine files are loaded from: EnginesFolder, and when
// installed also the user's ConfigFolder + "/engines", whose files win.
std::vector<std::string> EngineFolders(const ProgramState& State);

// Loads every engine file of Folder: regular files (or links to them) whose
// name ends in ".cfg" in any letter case and does not start with ".", in the
// byte order of their names so that stored "engine" positions stay valid.
// NoEngineFiles when the folder holds no such file or cannot be listed; files
// that are all skipped leave Engines empty without a problem.
ConfigResult LoadEngines(ProgramState& State, const std::string& Folder);

// The same over several folders taken as one: a file name found in a later
// folder replaces the earlier folder's file of that name. A folder that is
// missing or cannot be listed adds nothing; NoEngineFiles when none of them
// holds an engine file.
ConfigResult LoadEngines(ProgramState& State, const std::vector<std::string>& Folders);

// Loads DataFolder + "/autodetect.cfg" into AutoDetect. A portable program
// creates the file empty when it is missing; an installed one never writes
// there. A file that is missing, damaged or unreadable leaves AutoDetect
// empty: it only offers suggestions.
void LoadAutoDetect(ProgramState& State);

// Loads one engine file and appends it to Engines. False when the file was
// skipped: not a regular file, unreadable, another "type", a duplicate key,
// or a "realname" that cannot serve as a settings key (it holds a line end,
// a tab, "{", "}", "=", ";" or "/", or its EngineKey is taken already).
bool LoadEngineFile(ProgramState& State, const std::string& FileName);

// Reads ConfigFile into Config, IWads, the engines' Path and Options, and
// PWads. A missing "iwads", "engines" or "pwads" node, or one holding a text
// or number, counts as empty. Never writes: a missing file is Unreadable too.
// On a problem Config and the records keep what they held.
ConfigResult LoadSettings(ProgramState& State);

// "engine" is a position in Engines, which the engine files make anew at
// every start, so a file added or removed before the chosen engine's would
// move the choice to another engine. "enginename" keeps the chosen engine's
// RealName: when the stored position now holds another engine and one of
// that name exists, the position follows it. Without the name, or when no
// engine has it any more, the position stays.
void FollowChosenEngine(ProgramState& State);

// Writes IWads, the engines' Path and Options and PWads into Config. The
// list nodes keep their place and are numbered from "0"; one that is missing
// or holds no node is made anew (at the end when missing).
void StoreLists(ProgramState& State);

// The settings as the normal end writes them (StoreLists runs first), in a
// tree of their own that another thread may write while this one goes on.
// Only the lists StoreLists fills (removediwads among them) are copied: it
// is the one place that edits nested nodes in place, and every other nested
// node is shared with Config (a 50 MB file copies in tens of milliseconds,
// this in microseconds). Shared nodes count their holders without atomics,
// so the snapshot must be released on the thread that made it.
clsConfiguration SettingsSnapshot(ProgramState& State);

// StoreLists, then WriteConfigFile.
ConfigResult SaveSettings(ProgramState& State);

// Writes Config to ConfigFile as it stands (the first start writes the
// defaults). An installed program first creates the folders that lead to
// ConfigFolder, each readable by the user alone (mode 0700).
ConfigResult WriteConfigFile(const ProgramState& State);

// What writing the settings file takes: the tree, the file, and the folder
// an installed program makes first ("" when portable).
struct SettingsToWrite {
    clsConfiguration Config;
    std::string ConfigFile;
    std::string ConfigFolder;
};
SettingsToWrite SettingsToWriteOf(const ProgramState& State, clsConfiguration Config);
ConfigResult WriteConfigFile(const SettingsToWrite& Settings);

std::string EncodeOptions(const EngineOptions& Options);
// Sets the options whose character is "1"; never clears one.
void DecodeOptions(std::string_view Text, EngineOptions& Options);
// RealName with every space replaced by the character with code 1 (keys
// cannot hold spaces).
std::string EngineKey(std::string_view RealName);

} // namespace kb
