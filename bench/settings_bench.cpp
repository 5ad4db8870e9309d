// Reading and writing a large settings text, against a plain byte scan of
// the same text, and node lookups in small and large nodes.

#include "settings/clsConfiguration.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr std::size_t kTextSize = 50u << 20;

// A realistic mix: many nodes, each with many texts (paths, names, now and
// then a character that needs an escape), list positions, numbers with a
// fraction, and a small nested block.
const std::string& LargeText() {
    static const std::string text = [] {
        std::mt19937 random(12345);
        auto pick = [&random](int n) {
            return static_cast<int>(random() % n);
        };
        kb::clsConfiguration config;
        const kb::NodePtr root = config.Root();
        std::size_t estimate = 0;
        for (int section = 0; estimate < kTextSize; ++section) {
            const kb::NodePtr node = kb::SettingsNode::Create();
            for (int i = 0; i < 200; ++i) {
                const std::string key = "entry" + std::to_string(i);
                switch (i % 5) {
                case 0:
                    node->Add(key, "/home/player/games/doom/wads/mapset_" +
                                       std::to_string(pick(100000)) + ".wad");
                    break;
                case 1:
                    node->Add(key, std::string(pick(2) ? "Ultimate \"Doom\" Episode "
                                                       : "C:\\Games\\Doom\\Episode ") +
                                       std::to_string(pick(10)));
                    break;
                case 2:
                    node->Add(key, static_cast<std::int16_t>(pick(32000)));
                    break;
                case 3:
                    node->Add(key, static_cast<float>(pick(100000)) / 8.0f);
                    break;
                default:
                    node->Add(key,
                              std::to_string(pick(2)) + std::to_string(pick(2)) + "01000000000000");
                    break;
                }
            }
            const kb::NodePtr options = kb::SettingsNode::Create();
            for (int j = 0; j < 16; ++j) {
                options->Add(std::to_string(j), static_cast<double>(pick(2)));
            }
            node->Add("options", options);
            root->Add("section" + std::to_string(section), node);
            if (section == 0) {
                const std::size_t one = config.OutputConfiguration().size();
                estimate = one;
            } else {
                estimate += estimate / section;
            }
        }
        return config.OutputConfiguration();
    }();
    return text;
}

void BM_ByteScan(benchmark::State& state) {
    const std::string& text = LargeText();
    for (auto _ : state) {
        std::size_t semicolons = 0;
        for (const char c : text) {
            semicolons += c == ';';
            benchmark::DoNotOptimize(semicolons);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const std::string& text = LargeText();
    kb::clsConfiguration config;
    for (auto _ : state) {
        benchmark::DoNotOptimize(config.InputConfiguration(text));
        state.PauseTiming();
        config.NewConfiguration(); // releasing the tree is not part of reading it
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    const std::string& text = LargeText();
    kb::clsConfiguration config;
    if (config.InputConfiguration(text)) {
        state.SkipWithError("the text did not read");
        return;
    }
    for (auto _ : state) {
        const std::string written = config.OutputConfiguration();
        benchmark::DoNotOptimize(written.data());
        state.PauseTiming();
        if (written.size() != text.size()) {
            state.SkipWithError("the text did not write back the same");
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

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
