// SPDX-License-Identifier: GPL-3.0-or-later
// Opening WADs and listing their maps: freedoom2.wad (3,649 lumps), a
// synthetic WAD of 1,000,000 lumps, one of a million maps (11,000,000 lumps)
// and a 2 GiB sparse file whose directory claims 134 million entries.
// Targets: freedoom2's maps listed within 0.05 ms, with their titles within
// twice the plain listing; the big WAD opened within
// 40 ms the first time; listing maps never needs memory that grows with the
// directory (the counter rise_MB: peak memory above what the process held
// before).
//
//     build/bench/wad_bench [--benchmark_filter=...]

#include "SyntheticWad.h"
#include "maptitles/TitleCache.h"
#include "maptitles/TitleLookup.h"
#include "wad/MapList.h"
#include "wad/clsWad.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::int32_t kBigLumps = 1'000'000;
constexpr std::int32_t kMillionMapsLumps = 11'000'000;
const std::string kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// A file in the temporary folder, made once per run and removed at the end.
const std::string& TempFile(const char* name, const std::function<bool(const std::string&)>& make) {
    static std::vector<std::pair<std::string, std::string>> paths;
    for (const auto& [key, path] : paths) {
        if (key == name) {
            return path;
        }
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kestrelbay-bench-" + std::to_string(::getpid()) + "-" + name))
                                 .string();
    if (!make(path)) {
        std::abort();
    }
    if (paths.empty()) {
        std::atexit([] {
            for (const auto& entry : paths) {
                std::error_code ignored;
                std::filesystem::remove(entry.second, ignored);
            }
        });
    }
    paths.emplace_back(name, path);
    return paths.back().second;
}

const std::string& BigWad() {
    return TempFile("big.wad", [](const std::string& path) {
        return kb::bench::WriteSyntheticWad(path, kBigLumps);
    });
}

const std::string& MillionMaps() {
    return TempFile("maps.wad", [](const std::string& path) {
        return kb::bench::WriteSyntheticWad(path, kMillionMapsLumps, 11);
    });
}

// Only the header is written: the rest of the 2 GiB is a hole.
const std::string& SparseWad() {
    return TempFile("sparse.wad", [](const std::string& path) {
        constexpr std::int64_t kSize = std::int64_t{1} << 31;
        const auto claimed = static_cast<std::uint32_t>((kSize - 12) / 16);
        std::string header = "IWAD";
        for (const std::uint32_t value : {claimed, 12u}) {
            for (int k = 0; k < 4; ++k) {
                header += static_cast<char>((value >> (8 * k)) & 0xFF);
            }
        }
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << header;
            if (!out) {
                return false;
            }
        }
        return ::truncate(path.c_str(), kSize) == 0;
    });
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::strtol(line.c_str() + std::string_view(field).size(), nullptr, 10);
        }
    }
    return -1;
}

// Peak memory from here on: the kernel's high-water mark, reset to what the
// process holds now.
class PeakMemory {
public:
    PeakMemory() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = StatusKiB("VmRSS:");
    }
    double RiseMB() const { return static_cast<double>(StatusKiB("VmHWM:") - start_) / 1024; }

private:
    long start_;
};

bool Exists(benchmark::State& state, const std::string& path) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no " + path).c_str());
        return false;
    }
    return true;
}

// The map box's list, as choosing a game fills it.
void ListMaps(benchmark::State& state, const std::string& path) {
    if (!Exists(state, path)) {
        return;
    }
    const PeakMemory peak;
    std::size_t maps = 0;
    bool more = false;
    for (auto _ : state) {
        const kb::MapListing listing = kb::MapNames(path);
        maps = listing.Names.size();
        more = listing.More;
        benchmark::DoNotOptimize(listing.Names.data());
    }
    state.counters["maps"] = static_cast<double>(maps);
    state.counters["more"] = more ? 1 : 0;
    state.counters["rise_MB"] = peak.RiseMB();
}

// The map box's list with its titles, as choosing a game fills it: the
// window lists the maps (MapNames), then its title thread reads the game's
// directory again for its text lumps and parses them (TitlesOf). The
// shipped table is read once per run, as the window does.
void TitledMaps(benchmark::State& state, const std::string& path, bool cached) {
    if (!Exists(state, path)) {
        return;
    }
    const kb::TitleTable table = kb::TitleTable::Load(KB_SOURCE_DIR "/data/maptitles.cfg");
    // cached: as the window lists a game again, its titles kept from before.
    kb::TitleCache cache;
    const PeakMemory peak;
    std::size_t titled = 0;
    for (auto _ : state) {
        const kb::MapListing maps = kb::MapNames(path);
        const std::vector<std::string> titles =
            kb::TitlesOf(maps.Names, path, {}, table, cached ? &cache : nullptr);
        titled = static_cast<std::size_t>(std::count_if(
            titles.begin(), titles.end(), [](const std::string& t) { return !t.empty(); }));
        benchmark::DoNotOptimize(titles.data());
    }
    state.counters["titled"] = static_cast<double>(titled);
    state.counters["rise_MB"] = peak.RiseMB();
}

// "Use first map": the whole directory is looked through.
void LowestMap(benchmark::State& state, const std::string& path) {
    if (!Exists(state, path)) {
        return;
    }
    const PeakMemory peak;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kb::LowestMap(path));
    }
    state.counters["rise_MB"] = peak.RiseMB();
}

// clsWad, as its other users open a WAD: the whole directory in memory.
// fresh: every open reads into memory new from the system, as the first open
// in a process does; freed memory goes back between iterations, untimed.
void Open(benchmark::State& state, const std::string& path, bool fresh) {
    if (!Exists(state, path)) {
        return;
    }
    const long faults = MinorFaults();
    for (auto _ : state) {
        {
            kb::clsWad wad;
            wad.OpenWad(path);
            benchmark::DoNotOptimize(wad.LastLump());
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
}

void BM_Freedoom2_ListMaps(benchmark::State& state) {
    ListMaps(state, kFreedoom2);
}
BENCHMARK(BM_Freedoom2_ListMaps)->Unit(benchmark::kMicrosecond);

void BM_Freedoom2_TitledMaps(benchmark::State& state) {
    TitledMaps(state, kFreedoom2, false);
}
BENCHMARK(BM_Freedoom2_TitledMaps)->Unit(benchmark::kMicrosecond);

void BM_Freedoom2_TitledMaps_Cached(benchmark::State& state) {
    TitledMaps(state, kFreedoom2, true);
}
BENCHMARK(BM_Freedoom2_TitledMaps_Cached)->Unit(benchmark::kMicrosecond);

void BM_Freedoom2_LowestMap(benchmark::State& state) {
    LowestMap(state, kFreedoom2);
}
BENCHMARK(BM_Freedoom2_LowestMap)->Unit(benchmark::kMicrosecond);

void BM_Freedoom2_Open(benchmark::State& state) {
    Open(state, kFreedoom2, false);
}
BENCHMARK(BM_Freedoom2_Open)->Unit(benchmark::kMicrosecond);

void BM_BigWad_ListMaps(benchmark::State& state) {
    ListMaps(state, BigWad());
}
BENCHMARK(BM_BigWad_ListMaps)->Unit(benchmark::kMillisecond);

void BM_BigWad_TitledMaps(benchmark::State& state) {
    TitledMaps(state, BigWad(), false);
}
BENCHMARK(BM_BigWad_TitledMaps)->Unit(benchmark::kMillisecond);

void BM_BigWad_LowestMap(benchmark::State& state) {
    LowestMap(state, BigWad());
}
BENCHMARK(BM_BigWad_LowestMap)->Unit(benchmark::kMillisecond);

void BM_BigWad_FirstOpen(benchmark::State& state) {
    Open(state, BigWad(), true);
}
BENCHMARK(BM_BigWad_FirstOpen)->Unit(benchmark::kMillisecond);

// The allocator hands back the directory buffer of the iteration before,
// its pages already there.
void BM_BigWad_Open_ReusedBuffer(benchmark::State& state) {
    Open(state, BigWad(), false);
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

// The list stops where the map box's positions end.
void BM_MillionMaps_ListMaps(benchmark::State& state) {
    ListMaps(state, MillionMaps());
}
BENCHMARK(BM_MillionMaps_ListMaps)->Unit(benchmark::kMillisecond);

void BM_MillionMaps_LowestMap(benchmark::State& state) {
    LowestMap(state, MillionMaps());
}
BENCHMARK(BM_MillionMaps_LowestMap)->Unit(benchmark::kMillisecond);

void BM_SparseWad_ListMaps(benchmark::State& state) {
    ListMaps(state, SparseWad());
}
BENCHMARK(BM_SparseWad_ListMaps)->Unit(benchmark::kMicrosecond);

void BM_SparseWad_LowestMap(benchmark::State& state) {
    LowestMap(state, SparseWad());
}
BENCHMARK(BM_SparseWad_LowestMap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
