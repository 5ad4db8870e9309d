// SPDX-License-Identifier: GPL-3.0-or-later
// The background save on the 50 MB settings file of the blocks shape (the
// program's settings plus 333,000 small blocks): what the windows' thread
// pays to hand a copy over, what the save thread then spends when nothing
// changed (a comparison with the file) and when something did (a write),
// against the shutdown's save done in place, which the windows would wait for.

#include "SyntheticSettings.h"
#include "app/BackgroundSave.h"
#include "config/modConfig.h"
#include "config/modDefinitions.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct LargeSettings {
    LargeSettings() {
        char name[] = "/tmp/kestrelbay-bench-XXXXXX";
        folder = mkdtemp(name);
        state.ProgramFolder = folder;
        state.ConfigFile = folder + "/kestrelbay.cfg";
        if (state.Config.InputConfiguration(kb::bench::BlocksText())) {
            std::abort();
        }
        if (kb::SaveSettings(state)) {
            std::abort();
        }
    }
    ~LargeSettings() { std::filesystem::remove_all(folder); }
    std::string folder;
    kb::ProgramState state;
};

LargeSettings& Large() {
    static LargeSettings settings;
    return settings;
}

void BM_HandOver(benchmark::State& state) {
    kb::ProgramState& settings = Large().state;
    kb::BackgroundSave saver;
    for (auto _ : state) {
        saver.Submit(settings);
        state.PauseTiming();
        saver.Flush();
        state.ResumeTiming();
    }
}

void BM_BackgroundUnchanged(benchmark::State& state) {
    kb::ProgramState& settings = Large().state;
    kb::BackgroundSave saver;
    for (auto _ : state) {
        saver.Submit(settings);
        saver.Flush();
    }
    state.counters["writes"] = saver.Writes();
}

void BM_BackgroundChanged(benchmark::State& state) {
    kb::ProgramState& settings = Large().state;
    kb::BackgroundSave saver;
    static int n = 0; // every run changes the file anew
    for (auto _ : state) {
        settings.Config.WriteSetting("parameters", std::string("-n ") + std::to_string(++n));
        saver.Submit(settings);
        saver.Flush();
    }
    state.counters["writes"] = saver.Writes();
}

void BM_SaveInPlace(benchmark::State& state) {
    kb::ProgramState& settings = Large().state;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kb::SaveSettings(settings));
    }
}

BENCHMARK(BM_HandOver)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_BackgroundUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackgroundChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
