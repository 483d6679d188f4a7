#pragma once

// The scale files the benchmarks read: generated records over levels that the catalogue has.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scale/catalogue.h"

namespace nuvaro::bench {

/// A job code and a level code.
using LevelKey = std::pair<int, int>;

/// Every level of every job type, in catalogue order: a file of these is one `check` passes.
inline std::vector<LevelKey> EveryLevel() {
    std::vector<LevelKey> levels;
    for (const JobType& job : JobCatalogue()) {
        for (const auto name : job.levelNames) levels.emplace_back(job.code, *LevelCodeOf(name));
    }
    return levels;
}

/// The teacher's six levels.
inline std::vector<LevelKey> TeacherLevels() {
    std::vector<LevelKey> levels;
    for (const auto name : TeacherJob().levelNames) levels.emplace_back(1, *LevelCodeOf(name));
    return levels;
}

/// Records spread evenly over `levels`, degree after degree; the degrees start again at 1
/// after 30,000, so that they stay 16-bit numbers in files of millions of records. With
/// `widerEveryOtherLevel`, the records of every other level have display amounts of many more
/// digits, so that the list's rows of one level are wider than those of the next. The file is
/// written in one piece, as a copy or a spreadsheet writes it: the page cache serves a file
/// written in small pieces more slowly.
inline void WriteGeneratedScale(const std::filesystem::path& file, int records,
                                const std::vector<LevelKey>& levels,
                                bool widerEveryOtherLevel = false) {
    std::ostringstream bytes;
    const int count = static_cast<int>(levels.size());
    for (int i = 0; i < records; ++i) {
        const auto [job, level] = levels[static_cast<std::size_t>(i % count)];
        const bool wide = widerEveryOtherLevel && i % count % 2 == 1;
        const char* transport = wide ? "400000000.25" : "400";
        const char* increment = wide ? "150000000.75" : "150";
        const char* internal = wide ? "200000000.50" : "200";
        const int degree = (i / count) % 30000 + 1;
        const int base = 3000 + 10 * degree;
        bytes << job << "\r\n"
              << level << "\r\n"
              << degree << "\r\n"
              << base << "\r\n"
              << transport << "\r\n"
              << base + 400 << "\r\n"
              << increment << "\r\n"
              << base * 0.09 << "\r\n"
              << base * 0.91 + 400 << "\r\n"
              << internal << "\r\n"
              << transport << "\r\n";
    }
    const std::string whole = std::move(bytes).str();
    std::ofstream out(file, std::ios::binary);
    out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
}

}  // namespace nuvaro::bench
