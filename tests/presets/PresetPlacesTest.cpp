// SPDX-License-Identifier: GPL-3.0-or-later
// A preset's folder, where it is and how it is made, and the message that
// names what of a preset has gone.

#include "presets/PresetPlaces.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

TEST(PresetPlaces, TheFolderIsUnderTheUsersDataWhenInstalledAndBesideTheProgramWhenPortable) {
    // A fresh record counts as portable, so the first check needs only the program's folder. Once
    // Installed is set, the user's data folder takes over, although ProgramFolder is still filled
    // in.
    LaunchRecords records;
    records.ProgramFolder = "/opt/kb";
    EXPECT_EQ(PresetFolder(records, "abc123"), "/opt/kb/presets/abc123");
    records.Layout.Installed = true;
    records.Layout.UserDataFolder = "/home/me/.local/share/kestrelbay";
    EXPECT_EQ(PresetFolder(records, "abc123"), "/home/me/.local/share/kestrelbay/presets/abc123");

    EngineInfo engine;
    engine.RealName = "Crispy Doom/2";
    // The slash and the space both become underscores; a slash left in would turn the engine's
    // name into a folder and a file.
    EXPECT_EQ(PresetEngineConfigFile("/p", engine), "/p/Crispy_Doom_2.cfg");
}

TEST(PresetPlaces, MakingTheFolderMakesItsParentsForTheUserAloneOrSaysWhyNot) {
    TempDir dir;
    const std::string folder = dir.file("data/kestrelbay/presets/abc");
    EXPECT_EQ(MakePresetFolder(folder), "");
    EXPECT_TRUE(fs::is_directory(folder));
    // The word struct is needed, because stat is also the name of the function called below.
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. What is left must be exactly
    // the owner's rights.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(MakePresetFolder(folder), ""); // already there

    WriteFile(dir.file("file"), "x");
    // An empty string means success, so a failure is told by its text. Here a plain file holds the
    // folder's name; below, it stands where a parent should be.
    EXPECT_NE(MakePresetFolder(dir.file("file")).find("in the way"), std::string::npos);
    EXPECT_NE(MakePresetFolder(dir.file("file/below")).find(dir.file("file/below")),
              std::string::npos);
}

TEST(PresetPlaces, OneMessageNamesEveryMissingPartAndTheListsFindThemByName) {
    TempDir dir;
    LaunchRecords records;
    EngineInfo engine;
    engine.RealName = "Woof!";
    // The nameless engine comes first so that "Woof!" has index 1, and so that the last check can
    // show an empty name does not match it.
    records.Engines = {EngineInfo{}, engine};
    const std::string game = dir.file("doom2.wad");
    WriteFile(game, "IWAD");
    const std::string file = dir.file("mod.wad");
    WriteFile(file, "PWAD");
    records.IWads = {{"Doom", "/elsewhere/doom.wad"}, {"Doom II", game}};

    Preset preset;
    preset.Name = "Mine";
    preset.Choices.Engine = "Woof!";
    preset.Choices.Game = game;
    preset.Choices.Files = {file};
    EXPECT_EQ(EngineIndexOf(records, "Woof!"), 1);
    EXPECT_EQ(GameIndexOf(records, game), 1);
    // Doom's file does not exist either, but the preset did not choose it, so nothing is missing.
    EXPECT_EQ(MissingParts(records, preset), std::nullopt);

    preset.Choices.Engine = "Gone Doom";
    preset.Choices.Files.push_back(dir.file("lost.deh"));
    // The game is removed only now, after the check that needed it. Engine, game and one file are
    // then gone together, and one message must name all three.
    fs::remove(game);
    const auto message = MissingParts(records, preset);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("Mine"), std::string::npos);
    EXPECT_NE(message->find("Gone Doom"), std::string::npos);
    EXPECT_NE(message->find(game), std::string::npos);
    EXPECT_NE(message->find("lost.deh"), std::string::npos);
    // The file that is still there must not be named among the missing.
    EXPECT_EQ(message->find("mod.wad"), std::string::npos);
    EXPECT_EQ(EngineIndexOf(records, ""), -1); // the first engine has no name
}

} // namespace
} // namespace kb::test
