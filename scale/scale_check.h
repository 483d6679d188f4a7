#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scale/field.h"
#include "scale/scale_file.h"

namespace nuvaro {

enum class FindingKind {
    // Faults: the program refuses the file, or the level that holds them.
    ScanFault,       // a fault of the scan itself (see `scan`)
    NotWindows1256,  // a line is UTF-8 text, not the Windows-1256 of the scale file
    // Warnings: the file reads, but misleads a clerk.
    UnknownJob,    // a job code no job has: no pick reaches the record
    UnknownLevel,  // a level code its job's levels do not have
    DuplicateKey,  // a second record of a job, level and degree: a lookup shows the last
    NetMismatch,   // the net is not the total less the retirement deduction
    LoneLineEnds,  // lines ended by a lone LF or a lone CR (`count` of them)
};

struct Finding {
    FindingKind kind = FindingKind::ScanFault;
    std::size_t line = 0;  // 1-based line of the file
    std::optional<Field> field = std::nullopt;
    std::optional<ScanError> scan = std::nullopt;
    std::size_t earlierLine = 0;  // DuplicateKey: the first line of the earlier record
    std::size_t count = 0;        // LoneLineEnds: how many lines end so
    char lineEnd = 0;             // LoneLineEnds: '\n' or '\r'
};

struct CheckReport {
    std::vector<Finding> faults;
    std::vector<Finding> warnings;
    std::size_t records = 0;
    std::map<double, std::set<double>> levelsOfJob;  // job code to the level codes it has
};

/// @brief Reads the whole scale file and reports every fault, each with its line and field,
/// and what reads but misleads. A fault that stops reading (a line too long, a record cut
/// short, a file that cannot be read) is the last one.
CheckReport CheckScaleFile(const std::filesystem::path& file);

/// @brief One finding in words, without its line.
std::string DescribeFinding(const Finding& finding, Language language);

}  // namespace nuvaro
