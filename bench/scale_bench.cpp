// The queries over generated scale files of growing size, each in rounds with the memchr split
// and the SIMD count of the same file. Each round runs the three sides once, starting with the
// next side each time, so that no side always runs first or after the same other; a ratio is
// taken in each round and the median of those is reported, with each side's median time, as
// counters that tools/run-benchmarks.sh prints with their goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_scale.h"
#include "bench/yardsticks.h"
#include "scale/queries.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nuvaro::bench::Median;
using nuvaro::bench::Seconds;
using nuvaro::testing::TempFolder;

// The level asked for: the employee's seventh, one of the 28 levels of the generated file.
constexpr std::int16_t kJob = 2;
constexpr std::int16_t kLevel = 7;

// One generated program folder per record count, made on first use.
const fs::path& FolderWith(int records) {
    static std::map<int, std::unique_ptr<TempFolder>> folders;
    auto& folder = folders[records];
    if (!folder) {
        folder = std::make_unique<TempFolder>();
        nuvaro::bench::WriteGeneratedScale(nuvaro::ScaleFilePath(folder->path()), records,
                                           nuvaro::bench::EveryLevel());
    }
    return folder->path();
}

using Side = std::function<void(const fs::path&)>;

void Split(const fs::path& folder) {
    benchmark::DoNotOptimize(nuvaro::bench::MemchrSplit(nuvaro::ScaleFilePath(folder)));
}
void Simd(const fs::path& folder) {
    benchmark::DoNotOptimize(nuvaro::bench::SimdCount(nuvaro::ScaleFilePath(folder)));
}

// The ratios of the rounds to one yardstick, too many to list: their range and the middle half.
std::string PerRound(const char* yardstick, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](std::size_t quarter) { return ratios[(ratios.size() - 1) * quarter / 4]; };
    std::array<char, 160> text{};
    std::snprintf(text.data(), text.size(),
                  "%zu rounds against the %s, ratio from %.2f to %.2f, middle half %.2f to %.2f",
                  ratios.size(), yardstick, at(0), at(4), at(1), at(3));
    return text.data();
}

// Rounds of the measured side, the memchr split and the SIMD count.
void Rounds(benchmark::State& state, const Side& measured) {
    const auto& folder = FolderWith(static_cast<int>(state.range(0)));
    const Side split = Split;
    const Side simd = Simd;
    const std::array<const Side*, 3> all{&measured, &split, &simd};
    std::array<std::vector<double>, 3> seconds;
    std::vector<double> toSplit, toSimd;
    std::size_t round = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Benchmark's loop idiom
        std::array<double, 3> times{};
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t side = (round + k) % all.size();
            times[side] = Seconds([&] { (*all[side])(folder); });
        }
        ++round;
        for (std::size_t side = 0; side < all.size(); ++side) seconds[side].push_back(times[side]);
        toSplit.push_back(times[0] / times[1]);
        toSimd.push_back(times[0] / times[2]);
        state.SetIterationTime(times[0]);
    }
    state.counters["measured_ms"] = Median(seconds[0]) * 1e3;
    state.counters["split_ms"] = Median(seconds[1]) * 1e3;
    state.counters["simd_ms"] = Median(seconds[2]) * 1e3;
    state.counters["ratio_split"] = Median(toSplit);
    state.counters["ratio_simd"] = Median(toSimd);
    state.SetLabel(PerRound("memchr split", toSplit) + "; " + PerRound("SIMD count", toSimd));
}

void LevelQuery(benchmark::State& state) {
    Rounds(state, [](const fs::path& folder) {
        benchmark::DoNotOptimize(nuvaro::LevelRecords(nuvaro::ScaleFilePath(folder), kJob, kLevel));
    });
}
void LookupByDegree(benchmark::State& state) {
    Rounds(state, [](const fs::path& folder) {
        benchmark::DoNotOptimize(
            nuvaro::LookupByDegree(nuvaro::ScaleFilePath(folder), kJob, kLevel, 3));
    });
}

void Sizes(benchmark::internal::Benchmark* rounds) {
    for (const int records : {1000, 10000, 100000, 1000000}) {
        rounds->Arg(records);
    }
    rounds->UseManualTime()->MinTime(0.5)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(LevelQuery)->Apply(Sizes);
BENCHMARK(LookupByDegree)->Apply(Sizes);

BENCHMARK_MAIN();
