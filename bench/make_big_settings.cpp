// SPDX-License-Identifier: GPL-3.0-or-later
// Adds the benchmarks' node of many small blocks to a settings file, as one
// more top-level node "extra" (about 50 MB at 333,000 blocks):
//     make_big_settings FILE [BLOCKS]
// FILE is read first when it exists (the program's own kestrelbay.cfg).

#include "SyntheticSettings.h"
#include "settings/clsConfiguration.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_big_settings FILE [BLOCKS]\n");
        return 2;
    }
    const long blocks = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 333'000;
    if (blocks < 0 || blocks > 10'000'000) {
        std::fprintf(stderr, "make_big_settings: BLOCKS must lie between 0 and 10000000\n");
        return 2;
    }
    kb::clsConfiguration config;
    if (config.LoadConfiguration(argv[1])) {
        std::fprintf(stderr, "make_big_settings: cannot read %s\n", argv[1]);
        return 1;
    }
    config.WriteSetting("extra", kb::bench::BlocksNode(static_cast<int>(blocks)), true);
    if (config.SaveConfiguration(argv[1])) {
        std::fprintf(stderr, "make_big_settings: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
