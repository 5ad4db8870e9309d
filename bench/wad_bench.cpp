// Opening WADs and listing their maps: freedoom2.wad (3,649 lumps) and a
// synthetic WAD of 1,000,000 lumps. Targets: freedoom2 opened and its maps
// listed within 0.05 ms; the big WAD opened within 40 ms the first time.
//
//     build/bench/wad_bench [--benchmark_filter=...]

#include "SyntheticWad.h"
#include "wad/MapList.h"
#include "wad/clsWad.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::int32_t kBigLumps = 1'000'000;
const std::string kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// The big WAD, written once per run into the temporary folder.
const std::string& BigWad() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("kestrelbay-bench-" + std::to_string(::getpid()) + ".wad"))
                                     .string();
        if (!kb::bench::WriteSyntheticWad(file, kBigLumps)) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(BigWad(), ignored);
        });
        return file;
    }();
    return path;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// fresh: every open reads into memory new from the system, as the first open
// in a process does; freed memory goes back between iterations, untimed.
void Open(benchmark::State& state, const std::string& path, bool listMaps, bool fresh) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no " + path).c_str());
        return;
    }
    const long faults = MinorFaults();
    std::size_t maps = 0;
    for (auto _ : state) {
        {
            kb::clsWad wad;
            wad.OpenWad(path);
            benchmark::DoNotOptimize(wad.LastLump());
            if (listMaps) {
                const auto names = kb::MapNames(wad);
                maps = names.size();
                benchmark::DoNotOptimize(names.data());
            }
        }
        if (fresh) {
            state.PauseTiming();
            malloc_trim(0);
            state.ResumeTiming();
        }
    }
    // Page faults per open: about 4,000 for 16 MB of fresh pages.
    state.counters["faults"] =
        static_cast<double>(MinorFaults() - faults) / static_cast<double>(state.iterations());
    if (listMaps) {
        state.counters["maps"] = static_cast<double>(maps);
    }
}

void BM_Freedoom2_OpenAndListMaps(benchmark::State& state) {
    Open(state, kFreedoom2, true, false);
}
BENCHMARK(BM_Freedoom2_OpenAndListMaps)->Unit(benchmark::kMicrosecond);

void BM_Freedoom2_LowestMap(benchmark::State& state) {
    if (!std::filesystem::exists(kFreedoom2)) {
        state.SkipWithError("no freedoom2.wad");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(kb::LowestMap(kFreedoom2));
    }
}
BENCHMARK(BM_Freedoom2_LowestMap)->Unit(benchmark::kMicrosecond);

void BM_BigWad_FirstOpen(benchmark::State& state) {
    Open(state, BigWad(), false, true);
}
BENCHMARK(BM_BigWad_FirstOpen)->Unit(benchmark::kMillisecond);

void BM_BigWad_FirstOpenAndListMaps(benchmark::State& state) {
    Open(state, BigWad(), true, true);
}
BENCHMARK(BM_BigWad_FirstOpenAndListMaps)->Unit(benchmark::kMillisecond);

// The allocator hands back the directory buffer of the iteration before,
// its pages already there.
void BM_BigWad_Open_ReusedBuffer(benchmark::State& state) {
    Open(state, BigWad(), false, false);
}
BENCHMARK(BM_BigWad_Open_ReusedBuffer)->Unit(benchmark::kMillisecond);

void BM_BigWad_NumForName_Miss(benchmark::State& state) {
    kb::clsWad wad;
    wad.OpenWad(BigWad());
    for (auto _ : state) {
        benchmark::DoNotOptimize(wad.NumForName("NOSUCH"));
    }
}
BENCHMARK(BM_BigWad_NumForName_Miss)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
