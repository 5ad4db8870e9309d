// SPDX-License-Identifier: GPL-3.0-or-later
// Network games: what the player types is checked before it reaches an
// engine, each shipped engine gets its own switches for hosting and joining,
// and the choices are remembered without touching a settings file that
// never used them.

#include "launch/NetGame.h"

#include "TempDir.h"
#include "config/NetPlaySettings.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "launch/CommandLine.h"
#include "launch/CommandPlan.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kb::test {
namespace {

using Args = std::vector<std::string>;

// CheckNetAddress answers with an empty string when the text is acceptable and with a reason for
// the player otherwise, so both loops only compare against "".
TEST(NetAddress, HostNamesAndAddressesWithOptionalPortsPassAndAllElseIsRefused) {
    // The good names sit at the edges of the rules: ports 1 and 65535 are the lowest and highest
    // allowed, a host name may end in one dot, and an IPv6 address may stand in brackets with or
    // without a port.
    for (const char* good :
         {"localhost", "doom-box", "game.example.org", "game.example.org.", "192.168.1.20",
          "127.0.0.1:2342", "host:1", "host:65535", "[::1]", "[2001:db8::7]:5029", "a1.b2"}) {
        EXPECT_EQ(CheckNetAddress(good), "") << good;
    }
    for (const char* bad :
         {"",           "-privateserver", "host -nodes 9", "host;rm",       "\"host\"",
          "host:0",     "host:65536",     "host:",         "host:12a",      "host:+80",
          "256.1.1.1",  "1.2.3",          "::1",           "[::1",          "[1.2.3.4]",
          "[::1]x",     "[::1]:0",        "-host.example", "host-.example", "a..b",
          "host\nname", "ho st",          "$(id)",         "host:2342:1"}) {
        EXPECT_NE(CheckNetAddress(bad), "") << bad;
    }
    // Letters alone are valid in a host name, so only the length can cause this refusal.
    EXPECT_NE(CheckNetAddress(std::string(400, 'a')), "");
    // A bare IPv6 address is told to go in brackets.
    EXPECT_NE(CheckNetAddress("fe80::1").find("brackets"), std::string::npos);

    for (const char* good : {"1", "2342", "65535"}) {
        EXPECT_EQ(CheckNetPort(good), "") << good;
    }
    // A port is digits and nothing else. Number parsers such as strtol skip a leading blank and
    // accept a sign, so " 80" and "-1" check that the text itself is examined. 99999999999 does
    // not fit in 32 bits and must be refused, not wrapped into range.
    for (const char* bad : {"", "0", "65536", "99999999999", "-1", " 80", "80 ", "0x50", "-port"}) {
        EXPECT_NE(CheckNetPort(bad), "") << bad;
    }
}

// The shipped engine files, read as start-up reads them.
class ShippedNetPlay : public ::testing::Test {
protected:
    // Each call loads the file into a fresh ProgramState, so one engine's entries can't mix with
    // another's. The reference points into states: use it before calling Engine again, because
    // growth past the reserved capacity moves the elements.
    const EngineInfo& Engine(const std::string& File) {
        ProgramState& state = states.emplace_back();
        EXPECT_TRUE(LoadEngineFile(state, std::string(KB_SOURCE_DIR) + "/data/engines/" + File));
        return state.Engines.back();
    }
    std::vector<ProgramState> states = std::vector<ProgramState>();

    // Room for eight states lets a test hold a few engines at once. The table of hosting and
    // joining cases makes 18 calls, but uses each result within the same expression.
    void SetUp() override { states.reserve(8); }
};

// Mode is left at its default, which is hosting, as the expected switches below show. An empty
// Port means that no port switch is added.
NetGameChoice Host(int Players, NetGameType Type, std::string Port = "") {
    NetGameChoice choice;
    choice.Players = Players;
    choice.Type = Type;
    choice.Port = std::move(Port);
    return choice;
}

// A port to join is part of Address, as in "doom-box:2400"; the Port field is for hosting. Search
// asks for a game on the local network and wins over an address that is also given.
NetGameChoice Join(std::string Address, bool Search = false) {
    NetGameChoice choice;
    choice.Mode = NetMode::Join;
    choice.Address = std::move(Address);
    choice.Search = Search;
    return choice;
}

TEST_F(ShippedNetPlay, EachEngineHostsAndJoinsWithItsOwnSwitches) {
    struct Case {
        const char* file;
        NetGameChoice choice;
        Args arguments;
    };
    const NetGameType coop = NetGameType::Cooperative;
    const NetGameType dm = NetGameType::Deathmatch;
    const NetGameType alt = NetGameType::AltDeath;
    // Hosting switches come in a fixed order: host, player count, port, game type. Host(4, dm,
    // "2400") for Chocolate Doom gives -privateserver -nodes 4 -port 2400 -deathmatch, with each
    // value as an argument of its own. GZDoom has no separate count switch, so the number directly
    // follows -host. Cooperative play adds nothing.
    const std::vector<Case> cases{
        {"chocolate-doom.cfg", Host(2, coop), {"-privateserver", "-nodes", "2"}},
        {"chocolate-doom.cfg",
         Host(4, dm, "2400"),
         {"-privateserver", "-nodes", "4", "-port", "2400", "-deathmatch"}},
        {"chocolate-doom.cfg", Host(3, alt), {"-privateserver", "-nodes", "3", "-altdeath"}},
        {"chocolate-doom.cfg", Join("192.168.1.20"), {"-connect", "192.168.1.20"}},
        {"chocolate-doom.cfg", Join("doom-box:2400"), {"-connect", "doom-box:2400"}},
        {"chocolate-doom.cfg", Join("", true), {"-autojoin"}},
        {"crispy-doom.cfg", Host(2, dm), {"-privateserver", "-nodes", "2", "-deathmatch"}},
        {"crispy-doom.cfg",
         Host(2, alt, "1"),
         {"-privateserver", "-nodes", "2", "-port", "1", "-altdeath"}},
        {"crispy-doom.cfg", Join("[::1]:2342"), {"-connect", "[::1]:2342"}},
        {"crispy-doom.cfg", Join("x", true), {"-autojoin"}},
        {"woof.cfg", Host(4, coop, "65535"), {"-privateserver", "-nodes", "4", "-port", "65535"}},
        {"woof.cfg", Host(2, dm), {"-privateserver", "-nodes", "2", "-deathmatch"}},
        {"woof.cfg", Host(2, alt), {"-privateserver", "-nodes", "2", "-altdeath"}},
        {"woof.cfg", Join("127.0.0.1"), {"-connect", "127.0.0.1"}},
        {"gzdoom.cfg", Host(8, coop), {"-host", "8"}},
        {"gzdoom.cfg", Host(2, dm, "5030"), {"-host", "2", "-port", "5030", "-deathmatch"}},
        {"gzdoom.cfg", Host(5, alt), {"-host", "5", "-altdeath"}},
        {"gzdoom.cfg", Join("game.example.org:5029"), {"-join", "game.example.org:5029"}},
    };
    for (const Case& c : cases) {
        const NetGameArguments plan = PlanNetGame(Engine(c.file), c.choice);
        EXPECT_EQ(plan.Reason, "") << c.file;
        // Whole lists are compared, so a switch that is missing, added or out of order fails the
        // case.
        EXPECT_EQ(plan.Arguments, c.arguments) << c.file;
    }
}

TEST_F(ShippedNetPlay, WhatAnEngineCannotDoStartsNothingAndSaysWhy) {
    // No network play, or only through a server program of its own.
    for (const char* file : {"dsda-doom.cfg", "prboom-plus.cfg"}) {
        const EngineInfo& engine = Engine(file);
        EXPECT_NE(NetPlayUnavailable(engine), "") << file;
        // Both choices are valid in themselves, so the refusal has to come from the engine and not
        // from the player count or the address.
        for (const NetGameChoice& choice : {Host(2, NetGameType::Cooperative), Join("host")}) {
            const NetGameArguments plan = PlanNetGame(engine, choice);
            EXPECT_NE(plan.Reason, "") << file;
            EXPECT_TRUE(plan.Arguments.empty()) << file;
        }
    }
    EXPECT_NE(NetPlayUnavailable(Engine("prboom-plus.cfg")).find("prboom-plus-game-server"),
              std::string::npos);

    struct Case {
        const char* file;
        NetGameChoice choice;
    };
    // These limits pair with the accepted cases above: Chocolate Doom takes four players but not
    // five, GZDoom eight but not nine, and one player is too few to host. The port "2342 -nodes 9"
    // would bring in a switch of its own if it were passed on.
    const std::vector<Case> refused{
        {"chocolate-doom.cfg", Host(5, NetGameType::Cooperative)}, // four at most
        {"chocolate-doom.cfg", Host(1, NetGameType::Cooperative)},
        {"gzdoom.cfg", Host(9, NetGameType::Cooperative)},
        {"chocolate-doom.cfg", Host(2, NetGameType::Cooperative, "0")},
        {"chocolate-doom.cfg", Host(2, NetGameType::Cooperative, "2342 -nodes 9")},
        {"chocolate-doom.cfg", Join("-nodes")},
        {"chocolate-doom.cfg", Join("")},
        {"gzdoom.cfg", Join("", true)}, // no search of the local network
    };
    for (const Case& c : refused) {
        const NetGameArguments plan = PlanNetGame(Engine(c.file), c.choice);
        EXPECT_NE(plan.Reason, "") << c.file;
        // A refusal must leave no partial list behind that a caller could still start.
        EXPECT_TRUE(plan.Arguments.empty()) << c.file;
    }
}

TEST(NetGameCommand, RunsLineGainsTheNetworkSwitchesOnlyForAMultiplayerStart) {
    TempDir dir;
    ProgramState state;
    EngineInfo engine;
    engine.RealName = "Engine";
    engine.Executable = "engine";
    engine.Path = dir.str();
    engine.NetPlay.Host = "-server";
    engine.NetPlay.Players = "-nodes";
    engine.NetPlay.Join = "-connect";
    state.Engines.push_back(engine);
    state.IWads.push_back({"Game", dir.file("game.wad")});
    WriteExecutable(dir.file("engine"), "#!/bin/sh\n");
    Selection choice;
    choice.Engine = 0;
    choice.IWad = 0;
    // Skill counts from zero while the switch counts from one, so 1 becomes "-skill 2" below.
    // MAP01 becomes "-warp 1".
    choice.Skill = 1;
    choice.MapName = "MAP01";
    choice.Parameters = "-nomusic";

    // Taken before a network game is chosen, to show at the end of these checks that the switches
    // come from NetGame alone.
    const std::string plain = RunCommandLine(state.Engines, state.IWads, state.PWads, choice);
    choice.NetGame = Join("10.0.0.2:2342");
    // The network switches stand after the map and before the player's own parameters.
    EXPECT_EQ(RunCommandLine(state.Engines, state.IWads, state.PWads, choice),
              " -iwad \"" + dir.file("game.wad") +
                  "\" -skill 2 -warp 1  -connect 10.0.0.2:2342 "
                  "-nomusic");
    // Run plans without it even while a choice is remembered; Multiplayer with it.
    EXPECT_EQ(PlanCommand(state, choice, CommandKind::Run).Plan.Arguments,
              PlanCommand(state, Selection(choice), CommandKind::Run).Plan.Arguments);
    const CommandPlan run = PlanCommand(state, choice, CommandKind::Run);
    const CommandPlan net = PlanCommand(state, choice, CommandKind::Multiplayer);
    ASSERT_EQ(net.Reason, "");
    Args expected = run.Plan.Arguments;
    // The last argument of the Run plan is the single custom parameter "-nomusic", so end() - 1 is
    // the place just before it. With more words in Parameters this offset would have to grow.
    expected.insert(expected.end() - 1, {"-connect", "10.0.0.2:2342"});
    EXPECT_EQ(net.Plan.Arguments, expected);
    EXPECT_EQ(net.Extra, "joining 10.0.0.2:2342");
    EXPECT_EQ(plain.find("-connect"), std::string::npos);

    // The blanks make this an invalid address. The whole plan is refused, including the game and
    // map arguments that are valid without it.
    choice.NetGame = Join("10.0.0.2 -record x");
    const CommandPlan refused = PlanCommand(state, choice, CommandKind::Multiplayer);
    EXPECT_NE(refused.Reason, "");
    EXPECT_TRUE(refused.Plan.Arguments.empty());
}

TEST(NetGameSettings, RememberedInANodeOfTheirOwnWrittenOnlyOnceUsed) {
    clsConfiguration config;
    // InputConfiguration returns something that converts to false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(config.InputConfiguration("type = \"Kestrelbay Configuration file\";\r\n"));
    const std::string before = config.OutputConfiguration();
    EXPECT_EQ(ReadNetGameChoice(config), NetGameChoice{});
    // Reading must not create the node as a side effect, or merely looking at the choice would
    // change a file that never used it.
    EXPECT_EQ(config.OutputConfiguration(), before);

    // An address and a search are never used together, but both are set here: the choice is stored
    // as entered, not reduced to what one start needs.
    NetGameChoice choice = Join("[::1]:2342");
    choice.Players = 3;
    choice.Type = NetGameType::AltDeath;
    choice.Port = "2400";
    choice.Search = true;
    WriteNetGameChoice(config, choice);
    // A second object fed from the written text proves that the choice survives in the file and
    // not just in memory.
    clsConfiguration reread;
    ASSERT_FALSE(reread.InputConfiguration(config.OutputConfiguration()));
    EXPECT_EQ(ReadNetGameChoice(reread), choice);

    // A hand-edited node: values out of range fall back to the defaults.
    ASSERT_FALSE(reread.InputConfiguration(
        "multiplayer\r\n{\r\n\tjoin = 7;\r\n\tplayers = 900;\r\n\tgametype = -1;\r\n"
        "\tsearch = \"x\";\r\n}\r\n"));
    // The same object held the earlier choice. Its address and port are absent from the new text,
    // so getting the defaults also shows that new input replaces the old node instead of merging
    // with it.
    EXPECT_EQ(ReadNetGameChoice(reread), NetGameChoice{});
}

TEST(NetGameSettings, AnEngineFilesOddEntriesAreLeftOut) {
    TempDir dir;
    ProgramState state;
    WriteFile(dir.file("odd.cfg"),
              "type = \"Kestrelbay engine file\";\r\nrealname = \"Odd\";\r\n"
              "multiplayer\r\n{\r\n\thost = \"server\";\r\n\tjoin = \"-connect x\";\r\n"
              "\tport = \"-port\";\r\n\tdefaultport = 70000;\r\n\tmaxplayers = 1;\r\n"
              "\tserver = \"../bin/evil\";\r\n}\r\n");
    // Odd entries don't make the file fail to load; each is dropped by itself.
    ASSERT_TRUE(LoadEngineFile(state, dir.file("odd.cfg")));
    const EngineNetPlay& net = state.Engines[0].NetPlay;
    // "server" lacks the leading dash of a switch, and "-connect x" is two words where one switch
    // is expected. The port switch between them is well formed and stays.
    EXPECT_EQ(net.Host, "");
    EXPECT_EQ(net.Join, "");
    EXPECT_EQ(net.Port, "-port");
    // 70000 is above 65535, and a limit of one player allows no network game, so both numbers are
    // left at 0. The server entry goes because it holds a path and not a plain program name.
    EXPECT_EQ(net.DefaultPort, 0);
    EXPECT_EQ(net.MaxPlayers, 0);
    EXPECT_EQ(net.Server, "");
    // With neither a host nor a join switch left, the remaining port switch is not enough for
    // network play.
    EXPECT_NE(NetPlayUnavailable(state.Engines[0]), "");
}

} // namespace
} // namespace kb::test
