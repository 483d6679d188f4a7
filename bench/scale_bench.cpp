// The level query and the lookup by degree against a raw pass that only splits the same file
// into lines, over generated scale files of growing size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "file_io.h"
#include "queries.h"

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
        std::ofstream out(nuvaro::ScaleFilePath(folder), std::ios::binary);
        for (int i = 0; i < records; ++i) {
            const int level = i % 20 + 1;  // twenty levels of one job type
            const int degree = i / 20 + 1;
            const int base = 3000 + 10 * degree;
            out << "1\r\n"
                << level << "\r\n"
                << degree << "\r\n"
                << base << "\r\n400\r\n"
                << base + 400 << "\r\n150\r\n"
                << base * 0.09 << "\r\n"
                << base * 0.91 + 400 << "\r\n200\r\n400\r\n";
        }
    }
    return folder;
}

void RawPass(benchmark::State& state) {
    const auto file = nuvaro::ScaleFilePath(FolderWith(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const nuvaro::FilePtr handle = nuvaro::OpenFile(file, "rb");
        nuvaro::LineReader reader(handle.get());
        std::string line;
        std::size_t lines = 0;
        while (reader.Next(line) == nuvaro::LineReader::Status::Line) ++lines;
        benchmark::DoNotOptimize(lines);
    }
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
