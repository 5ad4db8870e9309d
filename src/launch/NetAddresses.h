// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// This machine's own network addresses, for a host to tell the players who
// join it.

#include <string>
#include <vector>

namespace kb {

// The addresses of the network interfaces that are up, loopback left out:
// IPv4 first, then IPv6 in brackets, each once. Link-local IPv6 addresses are
// left out too: they need an interface name that the other machine's differs
// from.
std::vector<std::string> LocalNetAddresses();

} // namespace kb
