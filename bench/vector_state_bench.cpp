// SPDX-License-Identifier: GPL-3.0-or-later
// What the upper halves of the AVX registers cost the settings store, in a
// process that has started Qt. Reading clears them first
// (src/settings/detail/VectorState.h); here they are set again every MiB of
// text (dirty) or cleared again (clean), through the reader's progress
// report and the writer's sink: "dirty" is reading as it would be without
// the clearing. "as_started" leaves them as the start-up left them. The
// upper_in_use counter says whether they were in use before the first read
// (-1: the processor cannot tell).

#include "SyntheticSettings.h"
#include "settings/SettingsParser.h"
#include "settings/SettingsWriter.h"

#include <benchmark/benchmark.h>
#include <cpuid.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QPushButton>

namespace {

enum class Upper { AsStarted, Clean, Dirty };

int UpperInUse() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // XGETBV with ECX = 1 reports which state components are in use.
    if (__get_cpuid_count(0xd, 1, &a, &b, &c, &d) == 0 || (a & 4) == 0) {
        return -1;
    }
    std::uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return static_cast<int>((low >> 2) & 1);
}

int upperAtStart = -1;

void Set(Upper upper) {
    if (upper == Upper::Dirty) {
        // Any 256-bit write leaves the upper halves in use.
        __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
    } else if (upper == Upper::Clean) {
        __asm__ volatile("vzeroupper" ::: "xmm1");
    }
}

const std::string& Text() {
    static const std::string text = kb::bench::BlocksText();
    return text;
}

void BM_Read(benchmark::State& state, Upper upper) {
    const std::function<void(std::size_t)> consumed = [upper](std::size_t) {
        Set(upper);
    };
    for (auto _ : state) {
        kb::NodePtr root;
        benchmark::DoNotOptimize(kb::ParseSettings(Text(), root, consumed));
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["upper_in_use"] = upperAtStart;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

class Sink : public kb::TextSink {
public:
    explicit Sink(Upper upper) : upper_(upper) {}
    bool Put(std::string_view bytes) override {
        written_ += bytes.size();
        if (written_ >= next_) {
            Set(upper_);
            next_ = written_ + (1 << 20);
        }
        return true;
    }

private:
    Upper upper_;
    std::size_t written_ = 0;
    std::size_t next_ = 0;
};

void BM_Write(benchmark::State& state, Upper upper) {
    kb::NodePtr root;
    if (kb::ParseSettings(Text(), root)) {
        state.SkipWithError("the text did not read");
        return;
    }
    for (auto _ : state) {
        Sink sink(upper);
        benchmark::DoNotOptimize(kb::WriteSettings(*root, "\r\n", true, sink));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

#define KB_UPPER(bench)                                                                            \
    BENCHMARK_CAPTURE(bench, as_started, Upper::AsStarted)->Unit(benchmark::kMillisecond);         \
    BENCHMARK_CAPTURE(bench, clean, Upper::Clean)->Unit(benchmark::kMillisecond);                  \
    BENCHMARK_CAPTURE(bench, dirty, Upper::Dirty)->Unit(benchmark::kMillisecond)

KB_UPPER(BM_Read);
KB_UPPER(BM_Write);

} // namespace

int main(int argc, char** argv) {
    // Qt as the program starts it: the platform of the session (offscreen
    // without a display), a window shown.
    QApplication app(argc, argv);
    QPushButton button("Run");
    button.show();
    QApplication::processEvents();
    Text();
    upperAtStart = UpperInUse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
