// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/NetAddresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace kb {

// Asks the system for its interface addresses, turns the usable ones into text, and returns them
// without repeats. IPv4 and IPv6 are gathered in separate lists, because the system may mix the
// families, and joined afterwards. If the system gives no list, the result is empty.
std::vector<std::string> LocalNetAddresses() {
    std::vector<std::string> four;
    std::vector<std::string> six;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return {};
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
                four.emplace_back(text);
            }
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr) ||
                IN6_IS_ADDR_LOOPBACK(&address->sin6_addr)) {
                continue;
            }
            if (inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text) != nullptr) {
                // The brackets match the form CheckNetAddress asks for, so a port can follow.
                six.push_back("[" + std::string(text) + "]");
            }
        }
    }
    // The texts are copies, so the list can be freed here.
    freeifaddrs(list);
    for (std::string& address : six) {
        four.push_back(std::move(address));
    }
    std::vector<std::string> unique;
    // A linear search keeps the first occurrence and the order, which sorting would lose.
    for (std::string& address : four) {
        if (std::find(unique.begin(), unique.end(), address) == unique.end()) {
            unique.push_back(std::move(address));
        }
    }
    return unique;
}

} // namespace kb
