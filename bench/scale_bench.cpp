// The queries over generated scale files of growing size, each run in pairs with the memchr
// split of the same file and with the raw pass, one after the other, so that both sides of a
// ratio see the same machine. Each pair benchmark reports the median of each side and their
// ratio as counters; tools/run-benchmarks.sh prints them with their goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "bench/generated_scale.h"
#include "scale/queries.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nuvaro::testing::TempFolder;

// One generated program folder per record count, made on first use.
const fs::path& FolderWith(int records) {
    static std::map<int, std::unique_ptr<TempFolder>> folders;
    auto& folder = folders[records];
    if (!folder) {
        folder = std::make_unique<TempFolder>();
        nuvaro::bench::WriteGeneratedScale(nuvaro::ScaleFilePath(folder->path()), records, 20);
    }
    return folder->path();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs `measured` and `yardstick` one after the other in every iteration.
void Pair(benchmark::State& state, const std::function<void(const fs::path&)>& measured,
          const std::function<void(const fs::path&)>& yardstick) {
    const auto& folder = FolderWith(static_cast<int>(state.range(0)));
    std::vector<double> sides[2];
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Benchmark's loop idiom
        const double seconds = nuvaro::bench::Seconds([&] { measured(folder); });
        sides[1].push_back(nuvaro::bench::Seconds([&] { yardstick(folder); }));
        sides[0].push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["measured_ms"] = Median(sides[0]) * 1e3;
    state.counters["yardstick_ms"] = Median(sides[1]) * 1e3;
    state.counters["ratio"] = Median(sides[0]) / Median(sides[1]);
}

void Split(const fs::path& folder) {
    benchmark::DoNotOptimize(nuvaro::bench::MemchrSplit(nuvaro::ScaleFilePath(folder)));
}
void Raw(const fs::path& folder) {
    benchmark::DoNotOptimize(nuvaro::bench::RawPass(nuvaro::ScaleFilePath(folder)));
}
void Level(const fs::path& folder) {
    benchmark::DoNotOptimize(nuvaro::LevelRecords(nuvaro::ScaleFilePath(folder), 1, 7));
}
void Degree(const fs::path& folder) {
    benchmark::DoNotOptimize(nuvaro::LookupByDegree(nuvaro::ScaleFilePath(folder), 1, 7, 3));
}

void LevelQueryVsSplit(benchmark::State& state) { Pair(state, Level, Split); }
void LevelQueryVsRawPass(benchmark::State& state) { Pair(state, Level, Raw); }
void LookupByDegreeVsSplit(benchmark::State& state) { Pair(state, Degree, Split); }
void RawPassVsSplit(benchmark::State& state) { Pair(state, Raw, Split); }

}  // namespace

namespace {
void Sizes(benchmark::internal::Benchmark* pair) {
    for (const int records : {1000, 10000, 100000, 1000000}) pair->Arg(records);
    pair->UseManualTime()->Unit(benchmark::kMillisecond);
}
}  // namespace

BENCHMARK(LevelQueryVsSplit)->Apply(Sizes);
BENCHMARK(LevelQueryVsRawPass)->Apply(Sizes);
BENCHMARK(LookupByDegreeVsSplit)->Apply(Sizes);
BENCHMARK(RawPassVsSplit)->Apply(Sizes);

BENCHMARK_MAIN();
