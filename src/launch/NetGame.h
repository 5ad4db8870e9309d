// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The switches of a network game: hosting one or joining one, from the
// engine's file and the player's choices. What the player typed (an address,
// a port) is checked here first and reaches the engine as one argument each,
// never as a switch of its own.

#include "config/NetPlay.h"
#include "config/Records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

// "" when Address is a host name, an IPv4 address or an IPv6 address in
// brackets, each with an optional ":port"; otherwise why it is not.
std::string CheckNetAddress(std::string_view Address);
// "" for a port from 1 to 65535 written in plain digits; otherwise why not.
std::string CheckNetPort(std::string_view Port);

// Why the engine cannot start a network game from Kestrelbay, or "" when it
// can host or join one.
std::string NetPlayUnavailable(const EngineInfo& Engine);

// The most players a game of the engine takes.
int MostNetPlayers(const EngineNetPlay& Net);

struct NetGameArguments {
    // Why these choices start nothing; "" when Arguments holds the switches.
    std::string Reason;
    std::vector<std::string> Arguments;
};

// The engine's switches for Choice, in the order host or join, players,
// port, game type.
NetGameArguments PlanNetGame(const EngineInfo& Engine, const NetGameChoice& Choice);

} // namespace kb
