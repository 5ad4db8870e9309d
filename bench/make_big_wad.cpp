// Writes the benchmarks' synthetic WAD to a file:
//     make_big_wad FILE [LUMPS]     (1,000,000 lumps unless told)

#include "SyntheticWad.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_big_wad FILE [LUMPS]\n");
        return 2;
    }
    const long lumps = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1'000'000;
    if (lumps < 0 || lumps > 100'000'000) {
        std::fprintf(stderr, "make_big_wad: LUMPS must lie between 0 and 100000000\n");
        return 2;
    }
    if (!kb::bench::WriteSyntheticWad(argv[1], static_cast<std::int32_t>(lumps))) {
        std::fprintf(stderr, "make_big_wad: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
