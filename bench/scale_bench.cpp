// The level query and the lookup by degree against a raw pass that only splits the same file
// into lines, over generated scale files of growing size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/generated_scale.h"
#include "scale/queries.h"

namespace {

namespace fs = std::filesystem;

// One generated program folder per record count, made on first use and removed at exit.
const fs::path& FolderWith(int records) {
    static std::map<int, fs::path> folders;
    static const struct Cleanup {
        ~Cleanup() {
            for (const auto& [count, folder] : folders) fs::remove_all(folder);
        }
    } cleanup;
    auto& folder = folders[records];
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "nuvaro-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        nuvaro::bench::WriteGeneratedScale(nuvaro::ScaleFilePath(folder), records, 20);
    }
    return folder;
}

void RawPass(benchmark::State& state) {
    const auto file = nuvaro::ScaleFilePath(FolderWith(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(nuvaro::bench::RawPass(file));
}

void LevelQuery(benchmark::State& state) {
    const auto& folder = FolderWith(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nuvaro::LevelRecords(folder, 1, 7));
}

void LookupByDegree(benchmark::State& state) {
    const auto& folder = FolderWith(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nuvaro::LookupByDegree(folder, 1, 7, 3));
}

}  // namespace

BENCHMARK(RawPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupByDegree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
