// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing large settings texts of two shapes, against a plain
// byte scan of the same text, and node lookups in small and large nodes.
//   sections: 50 MB of sections holding 200 keys each;
//   blocks:   the program's own settings plus one more top-level node holding
//             about 333,000 small blocks of four keys (50 MB).

#include "SyntheticSettings.h"
#include "settings/clsConfiguration.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

enum class Shape { Sections, Blocks };

const std::string& LargeText(Shape shape) {
    if (shape == Shape::Sections) {
        static const std::string text = kb::bench::SectionsText();
        return text;
    }
    static const std::string text = kb::bench::BlocksText();
    return text;
}

// Bytes the heap holds now (what malloc handed out, not yet freed).
double HeapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20);
}

void BM_ByteScan(benchmark::State& state, Shape shape) {
    const std::string& text = LargeText(shape);
    for (auto _ : state) {
        std::size_t semicolons = 0;
        for (const char c : text) {
            semicolons += c == ';';
            benchmark::DoNotOptimize(semicolons);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse(benchmark::State& state, Shape shape) {
    const std::string& text = LargeText(shape);
    kb::clsConfiguration config;
    double treeMegabytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        config.NewConfiguration(); // releasing the tree is not part of reading it
        const double before = HeapMegabytes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(config.InputConfiguration(text));
        state.PauseTiming();
        treeMegabytes = HeapMegabytes() - before;
        state.ResumeTiming();
    }
    state.counters["tree_MB"] = treeMegabytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Reading as the program does: the file from the page cache, then parsing.
void BM_Load(benchmark::State& state, Shape shape) {
    const std::string& text = LargeText(shape);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("settings_bench." + std::to_string(getpid()) + ".cfg"))
                                 .string();
    {
        kb::clsConfiguration config;
        if (config.InputConfiguration(text) || config.SaveConfiguration(file)) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    kb::clsConfiguration config;
    for (auto _ : state) {
        benchmark::DoNotOptimize(config.LoadConfiguration(file, false));
        state.PauseTiming();
        config.NewConfiguration();
        state.ResumeTiming();
    }
    std::remove(file.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Write(benchmark::State& state, Shape shape) {
    const std::string& text = LargeText(shape);
    kb::clsConfiguration config;
    if (config.InputConfiguration(text)) {
        state.SkipWithError("the text did not read");
        return;
    }
    for (auto _ : state) {
        const std::string written = config.OutputConfiguration();
        benchmark::DoNotOptimize(written.data());
        state.PauseTiming();
        if (written != text) {
            state.SkipWithError("the text did not write back the same");
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Root(false): a deep copy of the whole tree.
void BM_Copy(benchmark::State& state, Shape shape) {
    kb::clsConfiguration config;
    if (config.InputConfiguration(LargeText(shape))) {
        state.SkipWithError("the text did not read");
        return;
    }
    for (auto _ : state) {
        kb::NodePtr copy = config.Root(false);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

// Releasing a whole tree.
void BM_Release(benchmark::State& state, Shape shape) {
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<kb::clsConfiguration>();
        if (config->InputConfiguration(LargeText(shape))) {
            state.SkipWithError("the text did not read");
            return;
        }
        state.ResumeTiming();
        config.reset();
    }
}

#define KB_SHAPES(bench)                                                                           \
    BENCHMARK_CAPTURE(bench, sections, Shape::Sections)->Unit(benchmark::kMillisecond);            \
    BENCHMARK_CAPTURE(bench, blocks, Shape::Blocks)->Unit(benchmark::kMillisecond)

KB_SHAPES(BM_ByteScan);
KB_SHAPES(BM_Parse);
KB_SHAPES(BM_Load);
KB_SHAPES(BM_Write);
KB_SHAPES(BM_Copy);
KB_SHAPES(BM_Release);

// The cost of one lookup should not grow with the node.
void BM_Lookup(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    kb::SettingsNode node;
    std::vector<std::string> keys;
    for (int i = 0; i < entries; ++i) {
        keys.push_back("key" + std::to_string(i * 7919));
        node.Add(keys.back(), static_cast<double>(i));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(node.Find(keys[i]));
        i = (i + 7) % keys.size();
    }
}
BENCHMARK(BM_Lookup)->Arg(4)->Arg(1000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
