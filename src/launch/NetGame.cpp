// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/NetGame.h"

#include "text/AsciiText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstddef>

namespace kb {

namespace {

// Checks what the player typed for a network game and turns the choices into engine switches.
// PlanNetGame first asks NetPlayUnavailable whether the engine can play at all, then follows
// either the join or the host path, calling CheckNetAddress or CheckNetPort before typed text
// becomes an argument. Failures travel as sentences for the player, and an empty string means
// success. The address and port checks are syntactic: no name is looked up and no connection is
// tried.
constexpr std::string_view kAddressHelp =
    "Type a host name, an IPv4 address such as 192.168.1.20, or an IPv6 address in brackets "
    "such as [fe80::1], with \":port\" after it when the game is not on the engine's usual port.";
// Longer than any host name may be; keeps a pasted page out of the messages.
constexpr std::size_t kLongestAddress = 300;

bool AllDigits(std::string_view Text) {
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), IsAsciiDigit);
}

// The limit of five digits comes before the conversion, so the number is at most 99999 and cannot
// overflow an int. Leading zeros pass: "00080" is 80.
bool ValidPort(std::string_view Port) {
    if (!AllDigits(Port) || Port.size() > 5) {
        return false;
    }
    int number = 0;
    for (char c : Port) {
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 65535;
}

bool HostLabelChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-';
}

// A name of letters, digits and hyphens in dot-separated labels of at most
// 63 characters, none starting or ending with a hyphen.
bool ValidHostName(std::string_view Name) {
    if (Name.empty() || Name.size() > 253) {
        return false;
    }
    // Only one dot is removed. "example.org.." still ends in an empty label and is refused, as is
    // "." alone.
    if (Name.back() == '.') {
        Name.remove_suffix(1); // the root's dot: "example.org."
    }
    while (true) {
        // For the last label find gives npos, which min turns into the length of Name; that
        // equality ends the loop below.
        const std::size_t dot = std::min(Name.find('.'), Name.size());
        const std::string_view label = Name.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            !std::all_of(label.begin(), label.end(), HostLabelChar)) {
            return false;
        }
        if (dot == Name.size()) {
            return true;
        }
        Name.remove_prefix(dot + 1);
    }
}

bool ValidIPv4(std::string_view Text) {
    in_addr address{};
    // inet_pton needs a NUL-terminated text, which a string_view does not promise, hence the copy.
    // It returns 1 only for a valid address.
    return inet_pton(AF_INET, std::string(Text).c_str(), &address) == 1;
}

bool ValidIPv6(std::string_view Text) {
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(Text).c_str(), &address) == 1;
}

std::string NotAnAddress(std::string_view Address) {
    return "\"" + std::string(Address) + "\" is not an address to join. " +
           std::string(kAddressHelp);
}

std::string EngineName(const EngineInfo& Engine) {
    return Engine.RealName.empty() ? std::string("This engine") : Engine.RealName;
}

} // namespace

std::string CheckNetAddress(std::string_view Address) {
    if (Address.empty()) {
        return "Please type the address of the game to join. " + std::string(kAddressHelp);
    }
    if (Address.size() > kLongestAddress) {
        return "That address is too long. " + std::string(kAddressHelp);
    }
    std::string_view host = Address;
    std::string_view port;
    bool hasPort = false;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        // For "[fe80::1]:2342", close is 8, so the seven characters "fe80::1" are checked and
        // ":2342" is left for the port.
        if (close == std::string_view::npos || !ValidIPv6(host.substr(1, close - 1))) {
            return NotAnAddress(Address);
        }
        const std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return NotAnAddress(Address);
            }
            port = after.substr(1);
            // Set even when nothing follows the colon, so "[::1]:" is refused for its empty port
            // instead of passing as an address without one.
            hasPort = true;
        }
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            if (host.find(':', colon + 1) != std::string_view::npos) {
                // Two colons: an IPv6 address, whose port could not be told apart.
                return ValidIPv6(host)
                           ? "An IPv6 address goes in brackets, such as [" + std::string(host) +
                                 "] or [" + std::string(host) + "]:2342."
                           : NotAnAddress(Address);
            }
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            hasPort = true;
        }
        const bool numeric = std::all_of(host.begin(), host.end(),
                                         [](char c) { return IsAsciiDigit(c) || c == '.'; });
        if (numeric ? !ValidIPv4(host) : !ValidHostName(host)) {
            return NotAnAddress(Address);
        }
    }
    if (hasPort && !ValidPort(port)) {
        return "The port after the address must be a number from 1 to 65535.";
    }
    return {};
}

std::string CheckNetPort(std::string_view Port) {
    return ValidPort(Port) ? std::string() : "The port must be a number from 1 to 65535.";
}

std::string NetPlayUnavailable(const EngineInfo& Engine) {
    const EngineNetPlay& net = Engine.NetPlay;
    // Tested first, so an engine that names a server program is refused whatever other switches it
    // has.
    if (!net.Server.empty()) {
        return EngineName(Engine) +
               " plays over the network only through its own server program, " + net.Server +
               ", which Kestrelbay does not start.";
    }
    if (!net.CanHost() && !net.CanJoin()) {
        return EngineName(Engine) + " has no network play that Kestrelbay can start.";
    }
    return {};
}

int MostNetPlayers(const EngineNetPlay& Net) {
    // A count of zero or less means the engine gives none, and 4 is used.
    return Net.MaxPlayers > 0 ? Net.MaxPlayers : 4;
}

NetGameArguments PlanNetGame(const EngineInfo& Engine, const NetGameChoice& Choice) {
    NetGameArguments plan;
    const EngineNetPlay& net = Engine.NetPlay;
    if (std::string why = NetPlayUnavailable(Engine); !why.empty()) {
        plan.Reason = std::move(why);
        return plan;
    }
    // Switches may already have been added when a later choice fails, such as a bad port after the
    // host switch. Clearing them keeps a plan with a Reason free of arguments.
    auto refuse = [&plan](std::string Reason) {
        plan.Arguments.clear();
        plan.Reason = std::move(Reason);
        return plan;
    };
    std::vector<std::string>& args = plan.Arguments;
    if (Choice.Mode == NetMode::Join) {
        // A search needs no address, so it returns before Choice.Address is looked at.
        if (Choice.Search) {
            if (net.Search.empty()) {
                return refuse(EngineName(Engine) +
                              " cannot look for a game on the local network: please type the "
                              "host's address.");
            }
            args.push_back(net.Search);
            return plan;
        }
        if (!net.CanJoin()) {
            return refuse(EngineName(Engine) + " cannot join a network game from Kestrelbay.");
        }
        if (std::string why = CheckNetAddress(Choice.Address); !why.empty()) {
            return refuse(std::move(why));
        }
        args.push_back(net.Join);
        // A checked address begins with a letter, a digit or "[", so the engine cannot take it for
        // a switch starting with "-".
        args.push_back(Choice.Address);
        return plan;
    }

    if (!net.CanHost()) {
        return refuse(EngineName(Engine) + " cannot host a network game from Kestrelbay.");
    }
    const int most = MostNetPlayers(net);
    // The count is checked even when the engine has no players switch and so is never told it.
    if (Choice.Players < 2 || Choice.Players > most) {
        return refuse(EngineName(Engine) + " takes 2 to " + std::to_string(most) + " players.");
    }
    args.push_back(net.Host);
    // With "-host" as both switches and 3 players the result is "-host 3"; with a separate
    // "-players" it is "-host -players 3".
    if (!net.Players.empty()) {
        // A host switch that also takes the count is not given twice.
        if (net.Players != net.Host) {
            args.push_back(net.Players);
        }
        args.push_back(std::to_string(Choice.Players));
    }
    if (!Choice.Port.empty()) {
        if (std::string why = CheckNetPort(Choice.Port); !why.empty()) {
            return refuse(std::move(why));
        }
        // A typed port is refused here instead of being dropped, so the player does not expect a
        // game on a port the engine was never given.
        if (net.Port.empty()) {
            return refuse(EngineName(Engine) + " always plays on its own port: please leave the "
                                               "port empty.");
        }
        args.push_back(net.Port);
        args.push_back(Choice.Port);
    }
    // Points into Engine's own strings. Each case below sets it or returns a refusal, so it is not
    // null after the switch for the three listed types.
    const std::string* type = nullptr;
    switch (Choice.Type) {
    case NetGameType::Cooperative:
        type = &net.Cooperative;
        break;
    case NetGameType::Deathmatch:
        if (net.Deathmatch.empty()) {
            return refuse(EngineName(Engine) + " has no deathmatch that Kestrelbay can start.");
        }
        type = &net.Deathmatch;
        break;
    case NetGameType::AltDeath:
        if (net.AltDeath.empty()) {
            return refuse(EngineName(Engine) + " has no deathmatch 2.0.");
        }
        type = &net.AltDeath;
        break;
    }
    // Only cooperative can be empty here, since the other two were refused above. The game then
    // starts with no type switch.
    if (!type->empty()) {
        args.push_back(*type);
    }
    return plan;
}

} // namespace kb
