// SPDX-License-Identifier: GPL-3.0-or-later
#include "presets/PresetStore.h"

#include "config/NetPlaySettings.h"
#include "settings/SettingsLookup.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace kb {

// Searches a PresetList and carries it between memory and the settings tree. ReadPresets builds a
// list from the "presets" node and drops entries that break its rules; StorePresets writes the
// same keys into a fresh node, so ReadChoices and WriteChoices have to change together.
// NewPresetId and CopyName use the list's own searches to see what is taken, so a new preset must
// be in the list before the next id or name is asked for.
int PresetList::IndexOfId(const std::string& Id) const {
    for (std::size_t i = 0; i < Presets.size(); ++i) {
        if (Presets[i].Id == Id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The comparison is exact, so "Doom" and "doom" are two different names.
int PresetList::IndexOfName(const std::string& Name) const {
    for (std::size_t i = 0; i < Presets.size(); ++i) {
        if (Presets[i].Name == Name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Gives nullptr for the plain setup and also for a Chosen that no preset has. The pointer leads
// into Presets, so adding or removing presets can make it invalid.
const Preset* PresetList::ChosenPreset() const {
    const int index = Chosen.empty() ? -1 : IndexOfId(Chosen);
    return index >= 0 ? &Presets[static_cast<std::size_t>(index)] : nullptr;
}

Preset* PresetList::ChosenPreset() {
    const int index = Chosen.empty() ? -1 : IndexOfId(Chosen);
    return index >= 0 ? &Presets[static_cast<std::size_t>(index)] : nullptr;
}

namespace {

// Only the number 1 sets a flag; a missing key or any other value reads as false.
bool FlagOf(const SettingsNode& Node, std::string_view Key) {
    const SettingValue* value = Node.Find(Key);
    return value != nullptr && ValueInt16(*value) == 1;
}

// The id becomes a folder name, so text from the file such as "../x" or an id with capitals must
// not pass.
bool IsIdText(const std::string& Id) {
    return !Id.empty() && Id.size() <= 32 && std::ranges::all_of(Id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Serves both a preset's node and the "plain" node. Without "files", "skill" or "multiplayer" the
// defaults stay: no files, -1 and no net game.
PresetChoices ReadChoices(const SettingsNode& Node) {
    PresetChoices choices;
    choices.Engine = TextOf(Node, "engine");
    choices.Game = TextOf(Node, "iwad");
    if (NodePtr files = NodeOf(Node, "files")) {
        for (const auto& entry : files->Entries()) {
            // The files are taken in the order of the entries, and their keys are not looked at.
            choices.Files.push_back(ValueText(entry.second));
        }
    }
    choices.Map = TextOf(Node, "map");
    if (const SettingValue* skill = Node.Find("skill")) {
        choices.Skill = ValueInt16(*skill).value_or(-1);
    }
    choices.NoMonsters = FlagOf(Node, "nomonsters");
    choices.FastMonsters = FlagOf(Node, "fastmonsters");
    choices.RespawnMonsters = FlagOf(Node, "respawnmonsters");
    choices.Deathmatch = FlagOf(Node, "deathmatch");
    choices.Parameters = TextOf(Node, "parameters");
    if (NodePtr net = NodeOf(Node, "multiplayer")) {
        choices.NetGame = ReadNetGameNode(*net);
    }
    return choices;
}

SettingValue Flag(bool On) {
    // The flag is stored as a 16-bit number because FlagOf reads it back through ValueInt16.
    return static_cast<std::int16_t>(On ? 1 : 0);
}

void WriteChoices(SettingsNode& Node, const PresetChoices& Choices) {
    Node.Add("engine", Choices.Engine);
    Node.Add("iwad", Choices.Game);
    NodePtr files = SettingsNode::Create();
    for (std::size_t i = 0; i < Choices.Files.size(); ++i) {
        files->Add(std::to_string(i), Choices.Files[i]);
    }
    Node.Add("files", std::move(files));
    Node.Add("map", Choices.Map);
    Node.Add("skill", static_cast<std::int16_t>(Choices.Skill));
    Node.Add("nomonsters", Flag(Choices.NoMonsters));
    Node.Add("fastmonsters", Flag(Choices.FastMonsters));
    Node.Add("respawnmonsters", Flag(Choices.RespawnMonsters));
    Node.Add("deathmatch", Flag(Choices.Deathmatch));
    Node.Add("parameters", Choices.Parameters);
    // Left out when unset, so that ReadChoices gives back an unset NetGame rather than one with
    // default values.
    if (Choices.NetGame) {
        Node.Add("multiplayer", NetGameNode(*Choices.NetGame));
    }
}

} // namespace

PresetList ReadPresets(const clsConfiguration& Config) {
    PresetList list;
    const NodePtr root = Config.Root();
    const NodePtr node = NodeOf(*root, kPresetsKey);
    if (!node) {
        return list;
    }
    if (NodePtr presets = NodeOf(*node, "list")) {
        for (const auto& entry : presets->Entries()) {
            const NodePtr stored = ValueNode(entry.second);
            if (!stored) {
                continue;
            }
            Preset preset;
            preset.Id = TextOf(*stored, "id");
            preset.Name = TextOf(*stored, "name");
            // Only presets already accepted are compared, so the first of two with the same id or
            // name stays and the later one is dropped.
            if (!IsIdText(preset.Id) || preset.Name.empty() || list.IndexOfId(preset.Id) >= 0 ||
                list.IndexOfName(preset.Name) >= 0) {
                continue;
            }
            preset.Choices = ReadChoices(*stored);
            preset.OwnEngineConfig = FlagOf(*stored, "ownconfig");
            list.Presets.push_back(std::move(preset));
        }
    }
    list.Chosen = TextOf(*node, "chosen");
    // This has to wait until the list is filled. If the chosen preset was dropped or is gone, the
    // plain setup is chosen instead.
    if (list.IndexOfId(list.Chosen) < 0) {
        list.Chosen.clear();
    }
    if (NodePtr plain = NodeOf(*node, "plain")) {
        // The presence of the node is itself the flag; no separate value is stored for HasPlain.
        list.HasPlain = true;
        list.Plain = ReadChoices(*plain);
    }
    return list;
}

void StorePresets(clsConfiguration& Config, const PresetList& List) {
    const NodePtr root = Config.Root();
    // All four conditions must hold to leave the tree alone. Where the node exists already, an
    // empty list is still written, as a node with an empty "list".
    if (List.Presets.empty() && List.Chosen.empty() && !List.HasPlain &&
        root->Find(kPresetsKey) == nullptr) {
        return;
    }
    // A node of its own every time: a snapshot being written meanwhile holds
    // the old one.
    NodePtr node = SettingsNode::Create();
    node->Add("chosen", List.Chosen);
    if (List.HasPlain) {
        NodePtr plain = SettingsNode::Create();
        WriteChoices(*plain, List.Plain);
        node->Add("plain", std::move(plain));
    }
    NodePtr presets = SettingsNode::Create();
    for (std::size_t i = 0; i < List.Presets.size(); ++i) {
        const Preset& preset = List.Presets[i];
        NodePtr stored = SettingsNode::Create();
        stored->Add("id", preset.Id);
        stored->Add("name", preset.Name);
        WriteChoices(*stored, preset.Choices);
        stored->Add("ownconfig", Flag(preset.OwnEngineConfig));
        // The keys are the positions, counted from 0 at every store; ReadPresets relies on the
        // order of the entries and on the stored id, not on these keys.
        presets->Add(std::to_string(i), std::move(stored));
    }
    node->Add("list", std::move(presets));
    // The new node goes into the tree last, once it is complete.
    root->SetItem(kPresetsKey, std::move(node));
}

std::string NewPresetId(const PresetList& List, std::uint64_t Seed) {
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Seed moves on at each turn, so an id that is taken leads to a different try. The same seed
    // and list give the same id again.
    for (;;) {
        // A step of a 64-bit mixer: nearby seeds give unrelated ids.
        std::uint64_t x = (Seed += 0x9e3779b97f4a7c15ULL);
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        x ^= x >> 31;
        std::string id;
        for (int i = 0; i < 8; ++i) {
            // Takes base-36 digits from the low end: if x were 71, the first would be 'z' (35),
            // the next '1' and the other six '0', giving "z1000000". IsIdText accepts all of these
            // characters.
            id += kDigits[x % 36];
            x /= 36;
        }
        if (List.IndexOfId(id) < 0) {
            return id;
        }
    }
}

std::string CopyName(const PresetList& List, const std::string& Name) {
    // Counting starts at 2 because the original is the first, and the lowest free number is used.
    // A copy of "Doom (2)" is called "Doom (2) (2)", since an existing number is not taken apart.
    for (int n = 2;; ++n) {
        std::string name = Name + " (" + std::to_string(n) + ")";
        if (List.IndexOfName(name) < 0) {
            return name;
        }
    }
}

} // namespace kb
