// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Network play: what an engine's file says of it, and the player's choices
// for a network game (NetPlaySettings.h reads and keeps them).

#include <cstdint>
#include <string>

namespace kb {

// How an engine plays over the network, from the "multiplayer" node of its
// engine file. Every switch is one word starting with "-", or "" where the
// file names none.
struct EngineNetPlay {
    std::string Host;    // makes this player the host ("-privateserver")
    std::string Players; // takes the number of players ("-nodes"); may be Host itself ("-host")
    std::string Join;    // takes the host's address ("-connect")
    std::string Search;  // joins a game found on the local network ("-autojoin")
    std::string Port;    // takes the port ("-port")
    // The game types; "" where the engine needs no switch for it (most play
    // cooperatively unless told otherwise) or does not have it.
    std::string Cooperative;
    std::string Deathmatch;
    std::string AltDeath;
    int DefaultPort = 0; // shown to the player; 0 when unknown
    int MaxPlayers = 0;  // 0 when unknown: then 4, as the original games
    // Network play of this engine needs a separate server program, named
    // here; Kestrelbay starts no network game for it.
    std::string Server;

    bool CanHost() const { return Server.empty() && !Host.empty(); }
    bool CanJoin() const { return Server.empty() && !Join.empty(); }
    bool operator==(const EngineNetPlay&) const = default;
};

enum class NetMode : std::uint8_t { Host, Join };
enum class NetGameType : std::uint8_t { Cooperative, Deathmatch, AltDeath };

// The player's choices in the Multiplayer window.
struct NetGameChoice {
    NetMode Mode = NetMode::Host;
    int Players = 2;
    NetGameType Type = NetGameType::Cooperative;
    std::string Port;    // as typed; "" for the engine's default
    std::string Address; // the host to join: a name or address, with ":port" if need be
    bool Search = false; // join a game found on the local network instead
    bool operator==(const NetGameChoice&) const = default;
};

} // namespace kb
