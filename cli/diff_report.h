#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "cli/tool.h"

namespace nuvaro::cli {

/// @brief A scale file compared, and the name its messages give it.
struct ComparedFile {
    std::filesystem::path path;
    std::string name;
};

/// @brief How a comparison ended: the status diff exits with (0 for the same records, 1 where
/// they differ or a file has faults, 2 for an output refused), and whether it was reported.
struct Comparison {
    int status = kDone;
    bool reported = false;
};

/// @brief diff's report of two scale files: the faults of either as check tells them, or the
/// records that differ, level by level, with the summary; as CSV to `output` (standard output
/// when empty) where `csv` is set.
Comparison CompareScaleFiles(const Tool& tool, const ComparedFile& oldFile,
                             const ComparedFile& newFile, bool csv, const QString& output);

/// @brief Refuses -o without --csv, as wrong use of `command`; answers whether it did.
bool RefuseOutputWithoutCsv(const Tool& tool, const Invocation& invocation, const char* command);

}  // namespace nuvaro::cli
