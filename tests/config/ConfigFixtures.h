// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small builders for settings and engine files in a temporary program folder.

#include "TempDir.h"
#include "config/modConfig.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kb::test {

// Lines joined and each ended by CR LF, as the program writes its files.
inline std::string Crlf(std::initializer_list<std::string_view> Lines) {
    std::string text;
    for (std::string_view line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// An engine file; Extra follows the top-level keys.
inline std::string EngineText(std::string_view RealName, std::string_view Extra = "") {
    return "type = \"Kestrelbay engine file\";\nexecutable = \"engine\";\nrealname = \"" +
           std::string(RealName) + "\";\ndemoext = \"lmp\";\n" + std::string(Extra);
}

inline constexpr std::string_view kSettingsTypeLine = "type = \"Kestrelbay Configuration file\";\n";

// A program folder with an engines folder, and a state pointed at it holding
// the defaults.
struct ProgramFolder {
    TempDir dir;
    ProgramState state;

    ProgramFolder() {
        state.ProgramFolder = dir.str();
        std::filesystem::create_directory(dir.file("engines"));
        CreateDefaultSettings(state);
    }

    void AddEngine(std::string_view FileName, std::string_view Text) {
        WriteFile(dir.file("engines/" + std::string(FileName)), Text);
    }
    void WriteSettings(std::string_view Text) { WriteFile(state.ConfigFile, Text); }
    std::string Settings() const { return ReadFile(state.ConfigFile); }
};

} // namespace kb::test
