// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NetPlaySettings.h"

#include "settings/SettingsLookup.h"
#include "settings/clsConfiguration.h"

#include <optional>
#include <string_view>

namespace kb {

namespace {

// Turns settings nodes into the plain network play records and the player's choices back into a
// node. Reading goes through small helpers that reduce an unusable entry to "" or 0, so one bad
// entry does not spoil the rest. An engine's entries are only read here, while the player's
// choices go both ways: NetGameNode and ReadNetGameNode must agree on keys and number codes, or
// saved choices and presets are misread.
constexpr std::string_view kNode = "multiplayer";
// Far beyond any engine's limit, small enough for a spin box.
constexpr int kMostPlayers = 64;

// A switch: one word starting with "-". Anything else would put a quote, a
// space or a bare word into every command line.
std::string Switch(const SettingsNode& Node, std::string_view Key) {
    std::string flag = TextOf(Node, Key);
    // More than one character is required, so a lone "-" is refused. "-port" passes; "-port 5029"
    // does not, because of its space.
    const bool word = flag.size() > 1 && flag.front() == '-' &&
                      flag.find_first_of(" \t\n\v\f\r\"'\\") == std::string::npos;
    return word ? flag : std::string();
}

// 0 also stands for a missing, non-numeric or out-of-range entry. With limits 2 and 64, a stored
// 100 gives 0. Callers whose range includes 0 therefore need 0 to be their default.
int Number(const SettingsNode& Node, std::string_view Key, int Low, int High) {
    const SettingValue* value = Node.Find(Key);
    const std::optional<std::int32_t> number = value ? ValueInt32(*value) : std::nullopt;
    return number && *number >= Low && *number <= High ? *number : 0;
}

// A program name: one word without a folder.
std::string ProgramName(const SettingsNode& Node, std::string_view Key) {
    std::string name = TextOf(Node, Key);
    const bool word = !name.empty() && name.size() <= 255 &&
                      name.find_first_of(" \t\n\v\f\r\"'\\/") == std::string::npos;
    return word ? name : std::string();
}

} // namespace

EngineNetPlay ReadEngineNetPlay(const SettingsNode& EngineFile) {
    EngineNetPlay net;
    // Without the node every switch stays empty, so CanHost and CanJoin are both false.
    const NodePtr node = NodeOf(EngineFile, kNode);
    if (!node) {
        return net;
    }
    net.Host = Switch(*node, "host");
    net.Players = Switch(*node, "players");
    net.Join = Switch(*node, "join");
    net.Search = Switch(*node, "search");
    net.Port = Switch(*node, "port");
    net.Cooperative = Switch(*node, "cooperative");
    net.Deathmatch = Switch(*node, "deathmatch");
    net.AltDeath = Switch(*node, "altdeath");
    net.DefaultPort = Number(*node, "defaultport", 1, 65535);
    net.MaxPlayers = Number(*node, "maxplayers", 2, kMostPlayers);
    net.Server = ProgramName(*node, "server");
    return net;
}

NetGameChoice ReadNetGameNode(const SettingsNode& Node) {
    NetGameChoice choice;
    // A missing or bad value reads as 0 and so means Host, the same as the record's default.
    choice.Mode = Number(Node, "join", 0, 1) == 1 ? NetMode::Join : NetMode::Host;
    // 0 is outside the range 2 to 64, so here it can only mean an unusable entry, and the default
    // of 2 players stays.
    if (const int players = Number(Node, "players", 2, kMostPlayers)) {
        choice.Players = players;
    }
    // The range matches the three enumerators, so the cast always gives a named one; an unusable
    // entry becomes Cooperative. The stored number is the enumerator's position: reordering
    // NetGameType would change what existing settings and presets mean.
    choice.Type = static_cast<NetGameType>(Number(Node, "gametype", 0, 2));
    choice.Port = TextOf(Node, "port");
    choice.Address = TextOf(Node, "address");
    choice.Search = Number(Node, "search", 0, 1) == 1;
    return choice;
}

NodePtr NetGameNode(const NetGameChoice& Choice) {
    NodePtr node = SettingsNode::Create();
    node->Add("join", static_cast<std::int16_t>(Choice.Mode == NetMode::Join ? 1 : 0));
    node->Add("players", static_cast<std::int16_t>(Choice.Players));
    node->Add("gametype", static_cast<std::int16_t>(Choice.Type));
    node->Add("port", SettingText(Choice.Port));
    node->Add("address", SettingText(Choice.Address));
    node->Add("search", static_cast<std::int16_t>(Choice.Search ? 1 : 0));
    return node;
}

NetGameChoice ReadNetGameChoice(const clsConfiguration& Config) {
    const std::optional<SettingValue> value = Config.ReadSetting(kNode, std::nullopt, true);
    // A value that yields no node is treated like a missing one, and the defaults are returned.
    const NodePtr node = value ? ValueNode(*value) : nullptr;
    return node ? ReadNetGameNode(*node) : NetGameChoice{};
}

bool HasNetGameChoice(const clsConfiguration& Config) {
    const std::optional<SettingValue> value = Config.ReadSetting(kNode, std::nullopt, true);
    return value && ValueNode(*value);
}

void WriteNetGameChoice(clsConfiguration& Config, const NetGameChoice& Choice) {
    // A new node each time: the background save may still be writing the
    // old one, and nodes it shares are never edited in place.
    Config.WriteSetting(kNode, NetGameNode(Choice), true);
}

} // namespace kb
