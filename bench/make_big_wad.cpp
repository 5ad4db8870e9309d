// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmarks' synthetic WAD to a file:
//     make_big_wad FILE [LUMPS [MAP_EVERY]]
// 1,000,000 lumps with a map every 1,000 unless told; MAP_EVERY 11 makes a
// WAD of nothing but maps (11,000,000 lumps: a million maps).

#include "SyntheticWad.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_big_wad FILE [LUMPS [MAP_EVERY]]\n");
        return 2;
    }
    const long lumps = argc >= 3 ? std::strtol(argv[2], nullptr, 10) : 1'000'000;
    const long mapEvery = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 1'000;
    if (lumps < 0 || lumps > 100'000'000) {
        std::fprintf(stderr, "make_big_wad: LUMPS must lie between 0 and 100000000\n");
        return 2;
    }
    if (mapEvery < 11 || mapEvery > 100'000'000) {
        std::fprintf(stderr, "make_big_wad: MAP_EVERY must lie between 11 and 100000000\n");
        return 2;
    }
    if (!kb::bench::WriteSyntheticWad(argv[1], static_cast<std::int32_t>(lumps),
                                      static_cast<std::int32_t>(mapEvery))) {
        std::fprintf(stderr, "make_big_wad: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
