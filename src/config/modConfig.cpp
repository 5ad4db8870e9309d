// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/modConfig.h"

#include "config/Discovery.h"
#include "config/NetPlaySettings.h"
#include "files/MakeFolders.h"
#include "settings/SettingsLookup.h"
#include "text/AsciiText.h"
#include "text/PathText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

namespace kb {

namespace {

constexpr std::string_view kEngineFileType = "Kestrelbay engine file";
constexpr std::string_view kSettingsFileType = "Kestrelbay Configuration file";

bool HoldsText(const SettingsNode& Node, std::string_view Key, std::string_view Text) {
    const SettingValue* value = Node.Find(Key);
    const auto* text = value != nullptr ? std::get_if<SettingText>(value) : nullptr;
    return text != nullptr && *text == Text;
}

// The reader drops or acts on these characters in keys, so an engine named
// with one of them would lose its stored path and options, or worse, damage
// the structure of the settings file.
bool UsableEngineName(std::string_view RealName) {
    return RealName.find_first_of("\n\r\t{}=;/") == std::string_view::npos;
}

bool IsEngineFileName(std::string_view Name) {
    if (Name.size() < 4 || Name.front() == '.') {
        return false;
    }
    return AsciiLower(Name.substr(Name.size() - 4)) == ".cfg";
}

// A single word starting with "-": anything else would put its value
// nowhere or somewhere odd on the command line.
bool IsSwitch(std::string_view Flag) {
    return Flag.size() > 1 && Flag.front() == '-' &&
           Flag.find_first_of(" \t\n\v\f\r\"") == std::string_view::npos;
}

// The switch under Key; "" when absent or no switch, as if not given.
std::string SwitchOf(const SettingsNode& File, std::string_view Key) {
    std::string flag = TextOf(File, Key);
    return IsSwitch(flag) ? flag : std::string();
}

// "savefiles": shell patterns of file names, separated by ';'. A pattern
// naming a folder ("/") would reach outside the save folder: the key is
// then ignored whole.
std::string SavePatternOf(const SettingsNode& File) {
    std::string pattern = TextOf(File, "savefiles");
    const bool usable = pattern.find_first_not_of(" ;") != std::string::npos &&
                        pattern.find_first_of("/\n\r") == std::string::npos;
    return usable ? pattern : std::string();
}

// "fileswitches": extension = switch. An entry without a switch, or with
// one that is not a switch, is left out, and those files go after "-file"
// as before.
std::vector<NameValue> ReadFileSwitches(const SettingsNode& File) {
    std::vector<NameValue> list;
    if (NodePtr node = NodeOf(File, "fileswitches")) {
        for (const auto& [key, value] : node->Entries()) {
            std::string flag = ValueText(value);
            if (IsSwitch(flag) && !key.empty()) {
                list.push_back({AsciiLower(key), std::move(flag)});
            }
        }
    }
    return list;
}

std::vector<NameValue> ReadList(const SettingsNode& File, std::string_view Key,
                                std::string_view ValuePrefix) {
    std::vector<NameValue> list;
    if (NodePtr node = NodeOf(File, Key)) {
        list.reserve(node->Entries().size());
        for (const auto& [key, value] : node->Entries()) {
            list.push_back({ValueText(value), std::string(ValuePrefix) + key});
        }
    }
    return list;
}

NameValue SplitIWad(const std::string& Text) {
    const std::size_t bar = Text.find('|');
    if (bar != std::string::npos) {
        return {Text.substr(0, bar), Text.substr(bar + 1)};
    }
    // Only a path: show its file name as the title.
    return {std::string(NamePart(Text)), Text};
}

// The system's reason out of a file error's detail, which may name the file
// first.
std::string FileErrorReason(const SettingsError& Error, const std::string& FileName) {
    std::string reason = Error.detail;
    const std::string prefix = FileName + ": ";
    if (reason.starts_with(prefix)) {
        reason.erase(0, prefix.size());
    } else if (reason == FileName) {
        reason.clear();
    }
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? std::string("the file system refused it") : reason;
}

ConfigProblem FileProblem(ConfigProblem::Kind Kind, std::string_view Verb,
                          const std::string& FileName, const std::string& Reason) {
    return {Kind, "Kestrelbay could not " + std::string(Verb) + " its settings file " + FileName +
                      ": " + Reason + "."};
}

// The list node under Key, emptied. A missing key or one holding something
// else gets a new node, in the key's place when it exists, else at the end.
// The lists StoreLists empties and fills again in place, each through
// EmptiedList: a snapshot copies them.
constexpr std::string_view kStoredLists[] = {"iwads", "removediwads", "engines", "pwads"};

NodePtr EmptiedList(SettingsNode& Root, std::string_view Key) {
    NodePtr node = NodeOf(Root, Key);
    if (!node) {
        node = SettingsNode::Create();
        Root.SetItem(Key, node);
    }
    node->RemoveAll();
    return node;
}

} // namespace

std::string DataFolder(const ProgramState& State) {
    return State.Layout.Installed ? State.Layout.DataFolder : State.ProgramFolder;
}

std::string ConfigFolder(const ProgramState& State) {
    return State.Layout.Installed ? State.Layout.ConfigFolder : State.ProgramFolder;
}

std::string SettingsFilePath(const ProgramState& State) {
    return JoinPath(ConfigFolder(State), "kestrelbay.cfg");
}

void CreateDefaultSettings(ProgramState& State) {
    State.Config.NewConfiguration();
    State.ConfigFile = SettingsFilePath(State);

    NodePtr root = State.Config.Root();
    root->Add("type", std::string(kSettingsFileType));
    root->Add("engine", std::int16_t{-1});
    root->Add("iwad", std::int16_t{-1});
    root->Add("skill", std::int16_t{2});
    root->Add("map", std::int16_t{-1});
    root->Add("fastmonsters", std::int16_t{0});
    root->Add("nomonsters", std::int16_t{0});
    root->Add("respawnmonsters", std::int16_t{0});
    root->Add("deathmatch", std::int16_t{0});
    root->Add("parameters", std::string());
    // "lastdir" holds folders without a trailing "/", like the file choosers store them.
    root->Add("lastdir",
              std::string(WithoutTrailingSlash(State.Layout.Installed ? State.Layout.HomeFolder
                                                                      : State.ProgramFolder)));
    root->Add("iwads", SettingsNode::Create());
    root->Add("engines", SettingsNode::Create());
    root->Add("pwads", SettingsNode::Create());
}

std::string EnginesFolder(const ProgramState& State) {
    return JoinPath(DataFolder(State), "engines");
}

std::vector<std::string> EngineFolders(const ProgramState& State) {
    std::vector<std::string> folders{EnginesFolder(State)};
    std::string own = JoinPath(ConfigFolder(State), "engines");
    if (State.Layout.Installed && own != folders.front()) {
        folders.push_back(std::move(own));
    }
    return folders;
}

ConfigResult LoadEngines(ProgramState& State, const std::string& Folder) {
    return LoadEngines(State, std::vector<std::string>{Folder});
}

ConfigResult LoadEngines(ProgramState& State, const std::vector<std::string>& Folders) {
    // File name -> full path; std::map orders the names as unsigned bytes, a
    // stable order on every run.
    std::map<std::string, std::string> files;
    for (const std::string& folder : Folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            std::error_code typeError;
            // is_regular_file follows links, so a link to an engine file counts.
            if (IsEngineFileName(name) && it->is_regular_file(typeError)) {
                files[name] = JoinPath(folder, name);
            }
        }
    }
    if (files.empty()) {
        return ConfigProblem{ConfigProblem::Kind::NoEngineFiles, std::string(kNoEnginesMessage)};
    }
    for (const auto& file : files) {
        LoadEngineFile(State, file.second);
    }
    return std::nullopt;
}

void LoadAutoDetect(ProgramState& State) {
    const std::string fileName = JoinPath(DataFolder(State), "autodetect.cfg");
    if (State.AutoDetect.LoadConfiguration(fileName, !State.Layout.Installed)) {
        State.AutoDetect.NewConfiguration();
    }
}

bool LoadEngineFile(ProgramState& State, const std::string& FileName) {
    // Regular files only (opening a pipe would block); engine files are only
    // read, never created.
    std::error_code error;
    if (!std::filesystem::is_regular_file(FileName, error)) {
        return false;
    }
    clsConfiguration file;
    if (file.LoadConfiguration(FileName, false)) {
        return false;
    }
    const NodePtr root = file.Root();
    if (!HoldsText(*root, "type", kEngineFileType)) {
        return false;
    }

    EngineInfo engine;
    engine.RealName = TextOf(*root, "realname");
    // Each engine keeps its own entry in the settings file, so a second
    // engine under the same key would have nowhere to keep its settings.
    const std::string key = EngineKey(engine.RealName);
    if (!UsableEngineName(engine.RealName) ||
        std::any_of(State.Engines.begin(), State.Engines.end(),
                    [&](const EngineInfo& other) { return EngineKey(other.RealName) == key; })) {
        return false;
    }
    engine.Executable = TextOf(*root, "executable");
    engine.DemoExt = TextOf(*root, "demoext");
    engine.Flatpak = TextOf(*root, "flatpak");
    // The id names a file among Flatpak's launchers and is handed to
    // `flatpak run`: anything else ("--filesystem=host") is no id.
    if (!IsFlatpakAppId(engine.Flatpak)) {
        engine.Flatpak.clear();
    }
    engine.Parameters = ReadList(*root, "parameters", "-");
    engine.FileTypes = ReadList(*root, "filetypes", "");
    engine.FileSwitches = ReadFileSwitches(*root);
    engine.SaveFolderSwitch = SwitchOf(*root, "savedir");
    engine.LoadGameSwitch = SwitchOf(*root, "loadgame");
    // "slot" (the default) or "file"; any other text counts as not given.
    engine.LoadGameByFile = AsciiLower(TextOf(*root, "loadgameby")) == "file";
    engine.SaveFilePattern = SavePatternOf(*root);
    engine.ConfigSwitch = SwitchOf(*root, "config");
    engine.NetPlay = ReadEngineNetPlay(*root);
    State.Engines.push_back(std::move(engine));
    return true;
}

void FollowChosenEngine(ProgramState& State) {
    const std::optional<SettingValue> name = State.Config.ReadSetting("enginename");
    const std::optional<SettingValue> stored = State.Config.ReadSetting("engine");
    if (!name || !stored) {
        return;
    }
    const std::string wanted = ValueText(*name);
    const std::optional<std::int16_t> engine = ValueInt16(*stored);
    if (engine && *engine >= 0 && *engine < State.EngineCount() &&
        State.Engines[std::size_t(*engine)].RealName == wanted) {
        return;
    }
    for (std::size_t i = 0; i < State.Engines.size() && i <= 32767; ++i) {
        if (State.Engines[i].RealName == wanted) {
            State.Config.WriteSetting("engine", static_cast<std::int16_t>(i));
            return;
        }
    }
}

ConfigResult LoadSettings(ProgramState& State) {
    const std::string& fileName = State.ConfigFile;
    clsConfiguration loaded;
    // Reading never writes: a missing file is an error, not created.
    if (SettingsResult problem = loaded.LoadConfiguration(fileName, false)) {
        // A duplicate key or nesting too deep: damaged text.
        if (problem->kind != SettingsError::Kind::FileError) {
            return ConfigProblem{ConfigProblem::Kind::Corrupted, std::string(kCorruptedMessage)};
        }
        return FileProblem(ConfigProblem::Kind::Unreadable, "read", fileName,
                           FileErrorReason(*problem, fileName));
    }
    const NodePtr root = loaded.Root();
    if (!HoldsText(*root, "type", kSettingsFileType)) {
        return ConfigProblem{ConfigProblem::Kind::Corrupted, std::string(kCorruptedMessage)};
    }
    // The file replaces the defaults whole: keys it lacks stay absent.
    State.Config = std::move(loaded);

    State.IWads.clear();
    if (NodePtr iwads = NodeOf(*root, "iwads")) {
        State.IWads.reserve(iwads->Entries().size());
        // Positions count, not the keys: a hand-edited file may skip numbers.
        for (const auto& entry : iwads->Entries()) {
            State.IWads.push_back(SplitIWad(ValueText(entry.second)));
        }
    }

    State.RemovedIWads.clear();
    if (NodePtr removed = NodeOf(*root, "removediwads")) {
        State.RemovedIWads.reserve(removed->Entries().size());
        for (const auto& entry : removed->Entries()) {
            State.RemovedIWads.push_back(ValueText(entry.second));
        }
    }

    const NodePtr engines = NodeOf(*root, "engines");
    for (EngineInfo& engine : State.Engines) {
        engine.Path.clear();
        engine.FoundAsFlatpak = false;
        engine.Options.fill(false);
        const NodePtr stored = engines ? NodeOf(*engines, EngineKey(engine.RealName)) : nullptr;
        if (stored) {
            engine.Path = TextOf(*stored, "path");
            DecodeOptions(TextOf(*stored, "options"), engine.Options);
        }
    }

    State.PWads.Clear();
    if (NodePtr pwads = NodeOf(*root, "pwads")) {
        for (const auto& entry : pwads->Entries()) {
            State.PWads.Add(ValueText(entry.second));
        }
    }
    return std::nullopt;
}

void StoreLists(ProgramState& State) {
    const NodePtr root = State.Config.Root();

    const NodePtr iwads = EmptiedList(*root, "iwads");
    for (std::size_t i = 0; i < State.IWads.size(); ++i) {
        const NameValue& iwad = State.IWads[i];
        iwads->Add(std::to_string(i), iwad.Name + "|" + iwad.Value);
    }

    // Made only once a game has been removed.
    if (!State.RemovedIWads.empty() || root->Find("removediwads") != nullptr) {
        const NodePtr removed = EmptiedList(*root, "removediwads");
        for (std::size_t i = 0; i < State.RemovedIWads.size(); ++i) {
            removed->Add(std::to_string(i), State.RemovedIWads[i]);
        }
    }

    const NodePtr engines = EmptiedList(*root, "engines");
    for (const EngineInfo& engine : State.Engines) {
        NodePtr stored = SettingsNode::Create();
        // A Flatpak found at start-up is looked for again at the next.
        stored->Add("path", engine.FoundAsFlatpak ? std::string() : engine.Path);
        stored->Add("options", EncodeOptions(engine.Options));
        // Loading keeps engine keys unique; should two ever meet, the first wins.
        engines->Add(EngineKey(engine.RealName), std::move(stored));
    }

    const NodePtr pwads = EmptiedList(*root, "pwads");
    const std::vector<std::string>& files = State.PWads.Items();
    for (std::size_t i = 0; i < files.size(); ++i) {
        pwads->Add(std::to_string(i), files[i]);
    }
}

clsConfiguration SettingsSnapshot(ProgramState& State) {
    StoreLists(State);
    return clsConfiguration(SettingsNode::Snapshot(*State.Config.Root(), kStoredLists));
}

ConfigResult SaveSettings(ProgramState& State) {
    StoreLists(State);
    return WriteConfigFile(State);
}

ConfigResult WriteConfigFile(const ProgramState& State) {
    // The tree itself, not a copy: Root() hands out the live node.
    return WriteConfigFile(SettingsToWriteOf(State, clsConfiguration(State.Config.Root())));
}

SettingsToWrite SettingsToWriteOf(const ProgramState& State, clsConfiguration Config) {
    return {std::move(Config), State.ConfigFile,
            State.Layout.Installed ? State.Layout.ConfigFolder : std::string()};
}

ConfigResult WriteConfigFile(const SettingsToWrite& Settings) {
    if (!Settings.ConfigFolder.empty()) {
        if (const std::error_code error = MakeFolders(Settings.ConfigFolder)) {
            return FileProblem(ConfigProblem::Kind::Unwritable, "write", Settings.ConfigFile,
                               error.message());
        }
    }
    if (SettingsResult problem = Settings.Config.SaveConfiguration(Settings.ConfigFile)) {
        return FileProblem(ConfigProblem::Kind::Unwritable, "write", Settings.ConfigFile,
                           FileErrorReason(*problem, Settings.ConfigFile));
    }
    return std::nullopt;
}

std::string EncodeOptions(const EngineOptions& Options) {
    std::string text;
    text.reserve(Options.size());
    for (bool on : Options) {
        text += on ? '1' : '0';
    }
    return text;
}

void DecodeOptions(std::string_view Text, EngineOptions& Options) {
    const std::size_t count = std::min(Text.size(), Options.size());
    for (std::size_t j = 0; j < count; ++j) {
        if (Text[j] == '1') {
            Options[j] = true;
        }
    }
}

std::string EngineKey(std::string_view RealName) {
    std::string key(RealName);
    std::replace(key.begin(), key.end(), ' ', '\x01');
    return key;
}

} // namespace kb
