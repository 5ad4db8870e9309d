// SPDX-License-Identifier: GPL-3.0-or-later
// The presets' node in the settings file: what is written, what is read
// back, what a file without presets keeps, and what a hand-edited node loses.

#include "presets/PresetStore.h"

#include "TempDir.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace kb::test {
namespace {

// Checks the way of a PresetList through the settings tree: StorePresets puts it into a
// clsConfiguration, the tree's text is parsed again, and ReadPresets has to build an equal list.
// Other tests start from text instead, a file with no presets or a badly edited node, and look at
// what is kept. MakePreset supplies the samples, with a quote in a file name and files out of
// alphabetical order, so that lost escaping or a sorted list shows up as a difference.
Preset MakePreset(const std::string& id, const std::string& name) {
    Preset preset;
    preset.Id = id;
    preset.Name = name;
    preset.Choices.Engine = "Crispy Doom";
    preset.Choices.Game = "/games/doom2.wad";
    preset.Choices.Files = {"/mods/b.wad", "/mods/a.deh", "/mods/with \"quote\".wad"};
    preset.Choices.Map = "MAP07";
    preset.Choices.Skill = 3;
    preset.Choices.FastMonsters = true;
    preset.Choices.Deathmatch = true;
    preset.Choices.Parameters = "-nomusic +set x \"y\"";
    return preset;
}

// A settings file as a user's program wrote it, before presets.
constexpr std::string_view kOldFile = "type = \"Kestrelbay Configuration file\";\r\n"
                                      "engine = 0;\r\n"
                                      "iwad = 1;\r\n"
                                      "skill = 2;\r\n"
                                      "parameters = \"-fast\";\r\n"
                                      "iwads\r\n{\r\n\t0 = \"Doom II|/games/doom2.wad\";\r\n}\r\n"
                                      "pwads\r\n{\r\n}\r\n";

TEST(PresetStore, EveryChoiceComesBackInOrderWithTheChosenOneAndThePlainSetup) {
    PresetList list;
    list.Presets = {MakePreset("aaaa1111", "Sunlust"), MakePreset("bbbb2222", "Eviternity")};
    list.Presets[1].OwnEngineConfig = true;
    list.Presets[1].Choices.Files.clear();
    // With no files and a skill of -1, this preset shows that an empty list and a negative number
    // survive the text, next to a first preset that has both filled.
    list.Presets[1].Choices.Skill = -1;
    NetGameChoice net;
    net.Mode = NetMode::Join;
    net.Address = "[::1]:2342";
    net.Type = NetGameType::Deathmatch;
    // Only the first preset gets a net game, so the reader also has to keep a preset with one
    // apart from a preset without.
    list.Presets[0].Choices.NetGame = net;
    list.Chosen = "bbbb2222";
    list.HasPlain = true;
    list.Plain.Engine = "Woof!";
    list.Plain.Files = {"/x.wad"};

    clsConfiguration config;
    config.NewConfiguration();
    StorePresets(config, list);
    // Through the text, as the next start reads it.
    clsConfiguration reread;
    ASSERT_FALSE(reread.InputConfiguration(config.OutputConfiguration()));
    EXPECT_EQ(ReadPresets(reread), list);
}

TEST(PresetStore, AFileWithoutPresetsIsWrittenByteForByteAsBefore) {
    TempDir dir;
    ProgramState state;
    state.ProgramFolder = dir.str();
    CreateDefaultSettings(state);
    WriteFile(state.ConfigFile, kOldFile);
    // This first load and save makes the reference. The writer need not repeat kOldFile to the
    // byte, so the later file is compared with the program's own output.
    ASSERT_FALSE(LoadSettings(state));
    ASSERT_FALSE(SaveSettings(state));
    const std::string written = ReadFile(state.ConfigFile); // as the program writes it

    ASSERT_FALSE(LoadSettings(state));
    const PresetList none = ReadPresets(state.Config);
    EXPECT_EQ(none, PresetList{});
    // Storing an empty list where there is no node must not create one; even an empty node would
    // change the bytes compared below.
    StorePresets(state.Config, none);
    ASSERT_FALSE(SaveSettings(state));
    EXPECT_EQ(ReadFile(state.ConfigFile), written);
    // Without this check the two files could also be equal because both hold the node.
    EXPECT_EQ(written.find("preset"), std::string::npos);
}

TEST(PresetStore, TheNodeIsReplacedNotEditedSoThatASnapshotKeepsWhatItHeld) {
    clsConfiguration config;
    config.NewConfiguration();
    PresetList list;
    list.Presets = {MakePreset("aaaa1111", "One")};
    StorePresets(config, list);
    // The pointer keeps the old node alive after the second StorePresets has put another in its
    // place.
    const NodePtr before = ValueNode(*config.Root()->Find(kPresetsKey));
    const std::string text = clsConfiguration(CopyNode(*config.Root())).OutputConfiguration();

    list.Presets[0].Name = "Renamed";
    list.Presets.push_back(MakePreset("cccc3333", "Two"));
    StorePresets(config, list);
    const NodePtr after = ValueNode(*config.Root()->Find(kPresetsKey));
    // This compares pointers, not contents. A node edited in place would change under a save that
    // still holds it.
    EXPECT_NE(before, after);
    // The old node, as a background save holding it would write it.
    clsConfiguration held(SettingsNode::Create());
    // Builds a root with the same entries in the same order, only with the old node under the
    // presets key, so its text must equal the one taken before the change.
    for (const auto& [key, value] : config.Root()->Entries()) {
        held.Root()->Add(key, std::string_view(key) == kPresetsKey ? SettingValue(before) : value);
    }
    EXPECT_EQ(held.OutputConfiguration(), text);
    // Once there, the node stays when the last preset goes.
    StorePresets(config, PresetList{});
    EXPECT_NE(config.Root()->Find(kPresetsKey), nullptr);
    EXPECT_EQ(ReadPresets(config), PresetList{});
}

TEST(PresetStore, AHandEditedNodeLosesOnlyThePresetsItCannotUse) {
    clsConfiguration config;
    // Only entries 0 and 6 are usable. Entry 1 repeats the id good1, 2 repeats the name Good, 3
    // has an id with path characters, 4 has no name, and 5 is text where a node belongs.
    ASSERT_FALSE(config.InputConfiguration(
        "presets\r\n{\r\n"
        "\tchosen = \"gone\";\r\n"
        "\tlist\r\n\t{\r\n"
        "\t\t0\r\n\t\t{\r\n\t\t\tid = \"good1\";\r\n\t\t\tname = \"Good\";\r\n"
        "\t\t\tskill = \"3\";\r\n\t\t\tfiles = 5;\r\n\t\t}\r\n"
        "\t\t1\r\n\t\t{\r\n\t\t\tid = \"good1\";\r\n\t\t\tname = \"Same id\";\r\n\t\t}\r\n"
        "\t\t2\r\n\t\t{\r\n\t\t\tid = \"other2\";\r\n\t\t\tname = \"Good\";\r\n\t\t}\r\n"
        "\t\t3\r\n\t\t{\r\n\t\t\tid = \"../x\";\r\n\t\t\tname = \"Path\";\r\n\t\t}\r\n"
        "\t\t4\r\n\t\t{\r\n\t\t\tid = \"noname\";\r\n\t\t}\r\n"
        "\t\t5 = \"text\";\r\n"
        "\t\t6\r\n\t\t{\r\n\t\t\tid = \"fine6\";\r\n\t\t\tname = \"Fine\";\r\n"
        "\t\t\tskill = 99999;\r\n\t\t}\r\n"
        "\t}\r\n}\r\n"));
    const PresetList list = ReadPresets(config);
    ASSERT_EQ(list.Presets.size(), 2u);
    EXPECT_EQ(list.Presets[0].Name, "Good");
    EXPECT_EQ(list.Presets[0].Choices.Skill, 3); // a number written as text counts
    EXPECT_TRUE(list.Presets[0].Choices.Files.empty());
    EXPECT_EQ(list.Presets[1].Name, "Fine");
    // A value that cannot be used costs only that choice: 99999 becomes -1, as files = 5 became an
    // empty list above, and the preset stays.
    EXPECT_EQ(list.Presets[1].Choices.Skill, -1);
    EXPECT_EQ(list.Chosen, ""); // no preset has that id
    EXPECT_FALSE(list.HasPlain);
}

TEST(PresetStore, NewIdsAreUniqueLettersAndDigitsAndCopiesGetFreeNames) {
    PresetList list;
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        // As the seed is fixed, the growing list is what differs between calls, so each new id
        // must be pushed before the next is asked for.
        const std::string id = NewPresetId(list, 42); // the same seed every time
        EXPECT_EQ(id.size(), 8u);
        EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
        EXPECT_TRUE(ids.insert(id).second) << id;
        list.Presets.push_back(MakePreset(id, "P" + std::to_string(i)));
    }
    list.Presets = {MakePreset("a", "Doom"), MakePreset("b", "Doom (2)")};
    // "Doom" and "Doom (2)" are both taken, so the first free number is 3.
    EXPECT_EQ(CopyName(list, "Doom"), "Doom (3)");
    // The name is taken whole: its own "(2)" is not counted up to 3, a new suffix follows it.
    EXPECT_EQ(CopyName(list, "Doom (2)"), "Doom (2) (2)");
}

} // namespace
} // namespace kb::test
