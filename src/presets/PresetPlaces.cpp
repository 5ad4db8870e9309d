// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/PresetPlaces.h"

#include "files/MakeFolders.h"
#include "text/AsciiText.h"
#include "text/PathText.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace kb {

// Works out where a preset's files belong and which of the things its choices name are still
// there. The path functions only build text, and MakePresetFolder is the one that creates anything
// on disk. MissingParts asks EngineIndexOf and GameIndexOf about the lists and the file system
// about the paths.
std::string PresetFolder(const LaunchRecords& Records, const std::string& Id) {
    const std::string& base =
        Records.Layout.Installed ? Records.Layout.UserDataFolder : Records.ProgramFolder;
    return JoinPath(JoinPath(base, "presets"), Id);
}

// Every character that could upset a file name, a slash above all, becomes '_', so the file stays
// directly inside Folder: "My Engine/2" gives "My_Engine_2.cfg". An engine without a name gets
// "engine.cfg".
std::string PresetEngineConfigFile(const std::string& Folder, const EngineInfo& Engine) {
    std::string name;
    for (const char c : Engine.RealName) {
        const bool plain = IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
    }
    return JoinPath(Folder, (name.empty() ? std::string("engine") : name) + ".cfg");
}

std::string MakePresetFolder(const std::string& Folder) {
    const std::error_code error = MakeFolders(Folder);
    if (!error) {
        return {};
    }
    // What is there when making it failed is no folder.
    std::error_code ignored;
    // This form of exists does not throw. If the check itself fails it gives false, and the
    // message falls back on the error from making the folder.
    const bool inTheWay = std::filesystem::exists(Folder, ignored);
    return "Kestrelbay could not create the preset's folder " + Folder + ": " +
           (inTheWay ? std::string("a file of that name is in the way") : error.message()) + ".";
}

// An empty name means that no engine is chosen, so the loop does not start and the result is -1.
// Of several engines with the same name the first is taken.
std::int16_t EngineIndexOf(const LaunchRecords& Records, const std::string& RealName) {
    for (std::size_t i = 0; i < Records.Engines.size() && !RealName.empty(); ++i) {
        if (Records.Engines[i].RealName == RealName) {
            return static_cast<std::int16_t>(i);
        }
    }
    return -1;
}

// Paths are compared as text, so two spellings of one file do not match.
std::int16_t GameIndexOf(const LaunchRecords& Records, const std::string& Path) {
    for (std::size_t i = 0; i < Records.IWads.size() && !Path.empty(); ++i) {
        if (Records.IWads[i].Value == Path) {
            return static_cast<std::int16_t>(i);
        }
    }
    return -1;
}

std::optional<std::string> MissingParts(const LaunchRecords& Records, const Preset& Chosen) {
    // With the error code a path that cannot be examined counts as missing instead of throwing out
    // of MissingParts.
    const auto exists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    std::vector<std::string> lines;
    const PresetChoices& choices = Chosen.Choices;
    if (!choices.Engine.empty() && EngineIndexOf(Records, choices.Engine) < 0) {
        lines.push_back("the engine " + choices.Engine + " is no longer in the list");
    }
    if (!choices.Game.empty()) {
        // The list is asked first and the disk only for a game still listed, so a game gone from
        // both gives one line, not two.
        if (GameIndexOf(Records, choices.Game) < 0) {
            lines.push_back("the game " + choices.Game + " is no longer in the list");
        } else if (!exists(choices.Game)) {
            lines.push_back("the game " + choices.Game + " is not there any more");
        }
    }
    for (const std::string& file : choices.Files) {
        if (!exists(file)) {
            lines.push_back("the file " + file + " is not there any more");
        }
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    std::string text = "Some parts of the preset " + Chosen.Name + " are missing:";
    for (const std::string& line : lines) {
        text += "\r\n- " + line;
    }
    text += "\r\nThe preset keeps them; choose others to replace them.";
    return text;
}

} // namespace kb
