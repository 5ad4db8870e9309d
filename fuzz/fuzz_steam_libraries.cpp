// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as Steam's list of libraries: no input may crash the
// reader or make it allocate without bound, and whatever it gives is a list
// of at most the allowed number of absolute folders.

#include "config/SteamLibraries.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> libraries =
        kb::ParseSteamLibraries(std::string_view(reinterpret_cast<const char*>(data), size));
    if (libraries.size() > kb::kMostSteamLibraries) {
        std::abort();
    }
    for (const std::string& library : libraries) {
        if (!library.starts_with('/') || (library.size() > 1 && library.ends_with('/'))) {
            std::abort();
        }
    }
    return 0;
}
