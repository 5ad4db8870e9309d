// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/CommandLine.h"

#include "launch/Demo.h"
#include "launch/NetGame.h"
#include "text/AsciiText.h"
#include "text/PathText.h"

#include <algorithm>
#include <fnmatch.h>

namespace kb {

namespace {

template <typename T>
const T* ItemAt(const std::vector<T>& List, std::int32_t Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= List.size()) {
        return nullptr;
    }
    return &List[static_cast<std::size_t>(Index)];
}

std::string IWadPath(const std::vector<NameValue>& IWads, std::int16_t IWad) {
    const NameValue* entry = ItemAt(IWads, IWad);
    return entry ? entry->Value : std::string();
}

// The value of the decimal digits Digits begins with, after leading spaces;
// 0 when it begins with no digit. Only one or two characters are ever read.
int LeadingNumber(std::string_view Digits) {
    std::size_t i = 0;
    while (i < Digits.size() && Digits[i] == ' ') {
        ++i;
    }
    int value = 0;
    for (; i < Digits.size() && Digits[i] >= '0' && Digits[i] <= '9'; ++i) {
        value = value * 10 + (Digits[i] - '0');
    }
    return value;
}

// A path between double quotes, so that the engine receives it as one
// argument. A quote inside the path is written as three quotes, which the
// argument split reads as one literal quote: a file name can then never end
// the quoted part early and smuggle switches onto the engine's command line.
std::string Quoted(std::string_view Text) {
    std::string result;
    result.reserve(Text.size() + 2);
    result += '"';
    for (char c : Text) {
        result += c;
        if (c == '"') {
            result += "\"\"";
        }
    }
    result += '"';
    return result;
}

// Bare where the text reaches the engine whole anyway; with quotes where
// the argument split would cut it: the game WAD path of Launch, and a map
// name, which comes from a WAD file (a marker lump named "0 -TURBO" would
// otherwise add a switch).
std::string BareOrQuoted(std::string_view Text) {
    const bool needsQuotes = Text.find_first_of(" \t\n\v\f\r\"") != std::string_view::npos;
    return needsQuotes ? Quoted(Text) : std::string(Text);
}

struct FileGroup {
    std::string Switch;
    std::vector<const std::string*> Files;
};

// The switch for a file: the engine's switch for its extension, or "".
const std::string* SwitchFor(const std::vector<NameValue>& Switches, std::string_view Path) {
    const std::string_view name = NamePart(Path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return nullptr;
    }
    const std::string extension = AsciiLower(name.substr(dot + 1));
    for (const NameValue& entry : Switches) {
        if (AsciiLower(entry.Name) == extension) {
            return &entry.Value;
        }
    }
    return nullptr;
}

// "-file" with every file of no listed type, then one group per other
// switch in the order its first file comes; each group keeps the files'
// order. Without switches this is the one "-file" group, or none.
std::vector<FileGroup> GroupFiles(const std::vector<NameValue>& Switches,
                                  const std::vector<std::string>& Files) {
    std::vector<FileGroup> groups;
    FileGroup plain{"-file", {}};
    for (const std::string& file : Files) {
        const std::string* flag = SwitchFor(Switches, file);
        if (flag == nullptr || *flag == plain.Switch) {
            plain.Files.push_back(&file);
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const FileGroup& g) { return g.Switch == *flag; });
        if (group == groups.end()) {
            groups.push_back({*flag, {}});
            group = groups.end() - 1;
        }
        group->Files.push_back(&file);
    }
    if (!plain.Files.empty()) {
        groups.insert(groups.begin(), std::move(plain));
    }
    return groups;
}

// The switches of a preset's own places, each followed by its value and a
// space; "" when the selection names none the engine takes.
std::string PresetSwitches(const EngineInfo* Engine, const Selection& Choice) {
    if (Engine == nullptr) {
        return {};
    }
    std::string c;
    if (!Choice.SaveFolder.empty() && !Engine->SaveFolderSwitch.empty()) {
        c += Engine->SaveFolderSwitch + " " + Quoted(Choice.SaveFolder) + " ";
    }
    if (!Choice.LoadSaveFile.empty()) {
        if (const std::optional<std::string> argument =
                LoadGameArgument(*Engine, Choice.LoadSaveFile, Choice.SaveFolder)) {
            // A slot is digits only; a file name is quoted as paths are.
            c += Engine->LoadGameSwitch + " " +
                 (Engine->LoadGameByFile ? Quoted(*argument) : *argument) + " ";
        }
    }
    if (!Choice.EngineConfigFile.empty() && !Engine->ConfigSwitch.empty()) {
        c += Engine->ConfigSwitch + " " + Quoted(Choice.EngineConfigFile) + " ";
    }
    return c;
}

} // namespace

bool CanLoadSaves(const EngineInfo& Engine) {
    return !Engine.SaveFolderSwitch.empty() && !Engine.LoadGameSwitch.empty() &&
           !Engine.SaveFilePattern.empty();
}

std::optional<int> SaveSlot(const std::string& Pattern, std::string_view FileName) {
    std::string_view rest = Pattern;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view one = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t star = one.find('*');
        // The part before the star is compared as it is written.
        if (star == std::string_view::npos ||
            one.substr(0, star).find_first_of("?[\\") != std::string_view::npos ||
            !FileName.starts_with(one.substr(0, star))) {
            continue;
        }
        std::size_t digits = star;
        int slot = 0;
        while (digits < FileName.size() && digits - star < 4 && FileName[digits] >= '0' &&
               FileName[digits] <= '9') {
            slot = slot * 10 + (FileName[digits] - '0');
            ++digits;
        }
        const std::string after(one.substr(star + 1));
        const std::string tail(FileName.substr(digits));
        if (digits > star && fnmatch(after.c_str(), tail.c_str(), 0) == 0) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<std::string> LoadGameArgument(const EngineInfo& Engine, const std::string& SaveFile,
                                            const std::string& SaveFolder) {
    if (Engine.LoadGameSwitch.empty()) {
        return std::nullopt;
    }
    if (Engine.LoadGameByFile) {
        const std::string folder = std::string(WithoutTrailingSlash(SaveFolder)) + "/";
        if (!SaveFolder.empty() && SaveFile.starts_with(folder) &&
            SaveFile.size() > folder.size()) {
            return SaveFile.substr(folder.size());
        }
        return SaveFile;
    }
    if (const std::optional<int> slot = SaveSlot(Engine.SaveFilePattern, NamePart(SaveFile))) {
        return std::to_string(*slot);
    }
    return std::nullopt;
}

std::optional<std::string> ValidateSelection(const std::vector<EngineInfo>& Engines,
                                             const std::vector<NameValue>& IWads,
                                             const Selection& Choice, bool CheckSkill) {
    if (!ItemAt(Engines, Choice.Engine)) {
        return std::string(kNoEngineMessage);
    }
    if (!ItemAt(IWads, Choice.IWad)) {
        return std::string(kNoGameWadMessage);
    }
    if (CheckSkill && (Choice.Skill < 0 || Choice.Skill >= kSkillCount)) {
        return std::string(kNoSkillMessage);
    }
    return std::nullopt;
}

std::string EngineParameters(const EngineInfo& Engine) {
    std::string text;
    for (std::size_t i = 0; i < Engine.Options.size(); ++i) {
        if (Engine.Options[i] && i < Engine.Parameters.size()) {
            text += ' ';
            text += Engine.Parameters[i].Value;
        }
    }
    return AsciiLower(TrimSpaces(text));
}

std::string EngineParameters(const std::vector<EngineInfo>& Engines, std::int16_t EngineNum) {
    const EngineInfo* engine = ItemAt(Engines, EngineNum);
    return engine ? EngineParameters(*engine) : std::string();
}

std::string MapParameter(std::string_view MapName) {
    const std::string name = AsciiUpper(MapName);
    const std::string_view n = name;
    if (n.size() == 4 && n[0] == 'E' && n[2] == 'M') {
        return "-warp " + std::to_string(LeadingNumber(n.substr(1, 1))) + " " +
               std::to_string(LeadingNumber(n.substr(3, 1)));
    }
    if (n.size() == 5 && n.starts_with("MAP")) {
        return "-warp " + std::to_string(LeadingNumber(n.substr(3, 2)));
    }
    return "+map " + BareOrQuoted(name);
}

std::string EngineProgram(const EngineInfo& Engine) {
    return Engine.Path + "/" + Engine.Executable;
}

std::string EngineProgram(const std::vector<EngineInfo>& Engines, std::int16_t EngineNum) {
    const EngineInfo* engine = ItemAt(Engines, EngineNum);
    return engine ? EngineProgram(*engine) : std::string();
}

std::string RunCommandLine(const std::vector<EngineInfo>& Engines,
                           const std::vector<NameValue>& IWads, const clsStringArray& PWads,
                           const Selection& Choice) {
    std::string c = EngineParameters(Engines, Choice.Engine);
    const EngineInfo* engine = ItemAt(Engines, Choice.Engine);
    const std::vector<FileGroup> groups =
        GroupFiles(engine ? engine->FileSwitches : std::vector<NameValue>(), PWads.Items());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The first group is set off from the options; each ends in a space.
        c += g == 0 ? " " : "";
        c += groups[g].Switch + " ";
        for (const std::string* file : groups[g].Files) {
            c += Quoted(*file);
            c += ' ';
        }
    }
    c += ' ';
    c += "-iwad " + Quoted(IWadPath(IWads, Choice.IWad)) + " ";
    c += "-skill " + std::to_string(Choice.Skill + 1) + " ";
    if (Choice.NoMonsters) {
        c += "-nomonsters ";
    }
    if (Choice.FastMonsters) {
        c += "-fast ";
    }
    if (Choice.RespawnMonsters) {
        c += "-respawn ";
    }
    c += MapParameter(Choice.MapName) + " ";
    if (Choice.RecordDemo) {
        c += "-record " + Quoted(RemoveExtension(Choice.DemoFileName));
    } else if (Choice.PlayDemo) {
        c += "-playdemo " + Quoted(Choice.PlayDemoFile);
    }
    if (std::string own = PresetSwitches(engine, Choice); !own.empty()) {
        c += c.ends_with(' ') ? "" : " ";
        c += own;
        c.pop_back(); // the space before the parameters follows
    }
    if (Choice.NetGame && engine != nullptr) {
        // Checked words and numbers: none needs quotes, and none can be a switch.
        for (const std::string& argument : PlanNetGame(*engine, *Choice.NetGame).Arguments) {
            c += ' ';
            c += argument;
        }
    }
    c += ' ';
    c += Choice.Parameters;
    return c;
}

std::string LaunchCommandLine(const std::vector<EngineInfo>& Engines,
                              const std::vector<NameValue>& IWads, const Selection& Choice) {
    std::string c = EngineParameters(Engines, Choice.Engine) + " -iwad " +
                    BareOrQuoted(IWadPath(IWads, Choice.IWad));
    if (std::string own = PresetSwitches(ItemAt(Engines, Choice.Engine), Choice); !own.empty()) {
        own.pop_back();
        c += " " + own;
    }
    return c;
}

} // namespace kb
