// SPDX-License-Identifier: GPL-3.0-or-later
// The engine files and game titles that ship with the program load through
// the program's own loader and are laid out as the program writes them.

#include "TempDir.h"
#include "config/CreditLinks.h"
#include "config/modConfig.h"
#include "launch/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

const std::string kDataFolder = std::string(KB_SOURCE_DIR) + "/data";

bool Only(std::string_view Text, std::string_view Allowed) {
    return !Text.empty() && Text.find_first_not_of(Allowed) == std::string_view::npos;
}
constexpr std::string_view kLowerAlnum = "abcdefghijklmnopqrstuvwxyz0123456789";

// Read and written again, the file comes out byte for byte: it is in the
// program's own layout with CR LF line ends.
void ExpectWrittenByTheProgram(const std::string& FileName) {
    clsConfiguration tree;
    ASSERT_FALSE(tree.LoadConfiguration(FileName));
    EXPECT_EQ(tree.OutputConfiguration(), ReadFile(FileName)) << FileName;
}

std::vector<std::string> EngineFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kDataFolder + "/engines")) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ShippedData, EngineFilesLoadAndDescribeRealSwitches) {
    ProgramState state;
    ASSERT_FALSE(LoadEngines(state, kDataFolder + "/engines"));
    const std::vector<std::string> files = EngineFiles();
    // Every file loads: right type, no duplicate keys, no name taken twice.
    ASSERT_EQ(static_cast<std::size_t>(state.EngineCount()), files.size());

    std::set<std::string> executables;
    for (const EngineInfo& engine : state.Engines) {
        SCOPED_TRACE(engine.RealName);
        executables.insert(engine.Executable);
        EXPECT_TRUE(Only(engine.Executable, std::string(kLowerAlnum) + "-")) << engine.Executable;
        EXPECT_EQ(engine.DemoExt, "lmp");

        EXPECT_LE(engine.Parameters.size(), 16u);
        for (const NameValue& parameter : engine.Parameters) {
            EXPECT_TRUE(Only(parameter.Value.substr(1), std::string(kLowerAlnum) + "-_"))
                << parameter.Value;
            // Captions fit a check box 148 pixels wide.
            EXPECT_TRUE(!parameter.Name.empty() && parameter.Name.size() <= 18) << parameter.Name;
            // The command line adds these itself from the main window's choices.
            for (const char* own : {"-iwad", "-file", "-skill", "-warp", "-nomonsters", "-fast",
                                    "-respawn", "-record", "-playdemo"}) {
                EXPECT_NE(parameter.Value, own);
            }
        }

        ASSERT_FALSE(engine.FileTypes.empty());
        EXPECT_EQ(engine.FileTypes[0], (NameValue{"WAD files", "wad"}));
        for (const NameValue& type : engine.FileTypes) {
            EXPECT_TRUE(Only(type.Value, kLowerAlnum)) << type.Value;
            EXPECT_FALSE(type.Name.empty());
        }
    }
    // Only GZDoom is not packaged in Debian; its Flathub id.
    for (const EngineInfo& engine : state.Engines) {
        EXPECT_EQ(engine.Flatpak, engine.Executable == "gzdoom" ? "org.zdoom.GZDoom" : "")
            << engine.RealName;
    }
    EXPECT_EQ(executables, (std::set<std::string>{"chocolate-doom", "crispy-doom", "dsda-doom",
                                                  "gzdoom", "prboom-plus", "woof"}));
    for (const std::string& file : files) {
        ExpectWrittenByTheProgram(file);
    }
}

// Without its "fileswitches" node, every shipped engine gets the command line
// it always had: each file, whatever its type, after the one "-file". With
// the node, each patch type goes after a switch the engine's manual gives.
TEST(ShippedData, FileSwitchesLeaveTheCommandLineAloneWithoutTheNode) {
    TempDir dir;
    for (const std::string& file : EngineFiles()) {
        SCOPED_TRACE(file);
        std::string text = ReadFile(file);
        const std::size_t node = text.find("fileswitches\r\n{");
        ASSERT_NE(node, std::string::npos);
        std::string without = text;
        without.erase(node, text.find("}\r\n", node) + 3 - node);
        const std::string stripped = dir.file("stripped.cfg");
        WriteFile(stripped, without);

        for (const bool withNode : {false, true}) {
            ProgramState state;
            ASSERT_TRUE(LoadEngineFile(state, withNode ? file : stripped));
            EngineInfo& engine = state.Engines[0];
            state.IWads.push_back({"Game", "/g/doom2.wad"});
            std::string files;
            for (const NameValue& type : engine.FileTypes) {
                state.PWads.Add("/m/a." + type.Value);
                files += "\"/m/a." + type.Value + "\" ";
            }
            Selection choice;
            choice.Engine = 0;
            choice.IWad = 0;
            choice.Skill = 0;
            choice.MapName = "MAP01";
            const std::string line =
                RunCommandLine(state.Engines, state.IWads, state.PWads, choice);
            const std::string tail = R"( -iwad "/g/doom2.wad" -skill 1 -warp 1  )";
            if (!withNode) {
                EXPECT_TRUE(engine.FileSwitches.empty());
                EXPECT_EQ(line, " -file " + files + tail);
                continue;
            }
            ASSERT_FALSE(engine.FileSwitches.empty());
            for (const NameValue& entry : engine.FileSwitches) {
                EXPECT_TRUE(entry.Value == "-deh" || entry.Value == "-bex") << entry.Value;
                // Only types the engine takes, so that Add offers them.
                EXPECT_TRUE(std::any_of(engine.FileTypes.begin(), engine.FileTypes.end(),
                                        [&](const NameValue& t) { return t.Value == entry.Name; }));
                EXPECT_NE(line.find(entry.Value + " "), std::string::npos);
            }
            EXPECT_TRUE(line.starts_with(R"( -file "/m/a.wad" )")) << line;
            EXPECT_TRUE(line.ends_with(tail)) << line;
        }
    }
}

// Each engine's save keys, as its manual page and the Debian engines show
// them. dsda-doom 0.25 refuses -loadgame, though its manual page names it:
// its saves are kept apart but not continued.
TEST(ShippedData, EngineFilesNameTheirSaveSwitches) {
    struct Want {
        const char* folder;
        const char* load; // "" for none
        bool byFile;
        const char* pattern;
        const char* example; // a save file of the engine's and its slot
        int slot;
    };
    const std::map<std::string, Want> wanted = {
        {"chocolate-doom", {"-savedir", "-loadgame", false, "doomsav*.dsg", "doomsav3.dsg", 3}},
        {"crispy-doom", {"-savedir", "-loadgame", false, "doomsav*.dsg", "doomsav3.dsg", 3}},
        {"dsda-doom", {"-save", "", false, "dsda-doom-savegame*.dsg", "", 0}},
        {"prboom-plus", {"-save", "-loadgame", false, "prbmsav*.dsg", "prbmsav5.dsg", 5}},
        {"woof", {"-save", "-loadgame", false, "woofsav*.dsg", "woofsav2.dsg", 2}},
        {"gzdoom", {"-savedir", "-loadgame", true, "*.zds", "", 0}},
    };
    ProgramState state;
    for (const std::string& file : EngineFiles()) {
        ASSERT_TRUE(LoadEngineFile(state, file)) << file;
    }
    ASSERT_EQ(state.Engines.size(), wanted.size());
    for (const EngineInfo& engine : state.Engines) {
        SCOPED_TRACE(engine.Executable);
        const Want& want = wanted.at(engine.Executable);
        EXPECT_EQ(engine.SaveFolderSwitch, want.folder);
        EXPECT_EQ(engine.LoadGameSwitch, want.load);
        EXPECT_EQ(engine.LoadGameByFile, want.byFile);
        EXPECT_EQ(engine.SaveFilePattern, want.pattern);
        EXPECT_EQ(engine.ConfigSwitch, "-config");
        EXPECT_EQ(CanLoadSaves(engine), *want.load != '\0');
        if (*want.example != '\0') {
            EXPECT_EQ(SaveSlot(engine.SaveFilePattern, want.example), want.slot);
        }
    }
}

TEST(ShippedData, GameTitlesCoverTheKnownGameWads) {
    const std::string fileName = kDataFolder + "/autodetect.cfg";
    ExpectWrittenByTheProgram(fileName);
    clsConfiguration titles;
    ASSERT_FALSE(titles.LoadConfiguration(fileName));

    for (const auto& [key, value] : titles.Root()->Entries()) {
        // Looked up by the lower-case file name of a game WAD.
        EXPECT_TRUE(Only(key, std::string(kLowerAlnum) + ".") && key.ends_with(".wad")) << key;
        EXPECT_FALSE(ValueText(value).empty()) << key;
    }
    for (const char* name :
         {"doom.wad", "doom1.wad", "doom2.wad", "tnt.wad", "plutonia.wad", "freedoom1.wad",
          "freedoom2.wad", "freedm.wad", "heretic.wad", "heretic1.wad", "hexen.wad", "hexdd.wad",
          "strife1.wad", "chex.wad", "chex3.wad", "hacx.wad", "doom2f.wad"}) {
        EXPECT_TRUE(titles.Root()->Exists(name)) << name;
    }
    EXPECT_EQ(ValueText(*titles.Root()->Find("doom2.wad")), "Doom II: Hell on Earth");
}

TEST(ShippedData, CreditsGiveBothWebAddresses) {
    const std::string fileName = kDataFolder + "/credits.cfg";
    ExpectWrittenByTheProgram(fileName);
    const CreditLinks links = LoadCreditLinks(fileName);
    for (const std::string& address : {links.CodeLink, links.IconLink}) {
        EXPECT_TRUE(address.starts_with("https://")) << address;
        EXPECT_EQ(address.find_first_of(" \"\\"), std::string::npos) << address;
    }
}

} // namespace
} // namespace kb::test
