#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "scale/field.h"
#include "scale/scale_check.h"
#include "scale/scale_file.h"

namespace nuvaro {

/// @brief One field whose text differs between the two files; the difference, new less old,
/// when both texts read as numbers.
struct FieldChange {
    Field field = Field::JobCode;
    std::string oldText;
    std::string newText;
    std::optional<double> difference = std::nullopt;
};

enum class RecordChange { Removed, Added, Changed };

/// @brief A record of one file without its match in the other, or a matched pair that differs.
struct RecordDifference {
    RecordChange change = RecordChange::Changed;
    std::int16_t degree = 0;
    std::size_t oldLine = 0;          // 1-based first line in the old file; 0 for an added record
    std::size_t newLine = 0;          // in the new file; 0 for a removed record
    ScaleRecord record;               // the old record when removed, else the new one
    std::vector<FieldChange> fields;  // Changed only
};

/// @brief The differences within one job's level, by degree, each degree's in file order.
struct LevelDifferences {
    double job = 0;
    double level = 0;
    std::vector<RecordDifference> records;
};

struct ScaleDiff {
    std::vector<LevelDifferences> levels;  // by job code, then level code
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t oldRecords = 0;  // the records each file holds
    std::size_t newRecords = 0;

    bool Same() const { return levels.empty(); }
};

/// @brief The faults of either file, as CheckScaleFile finds them: files with faults are not
/// compared.
struct DiffFaults {
    std::vector<Finding> oldFile;
    std::vector<Finding> newFile;
};

/// @brief Compares two scale files record by record, in one pass over both side by side that
/// holds only the records still without their match. Records are matched by job, level and
/// degree; several records of one key are matched in file order, and those left over are
/// removed or added. Every field is compared as the text the file holds. Each file is checked
/// as it is read.
std::variant<ScaleDiff, DiffFaults> DiffScaleFiles(const std::filesystem::path& oldFile,
                                                   const std::filesystem::path& newFile);

}  // namespace nuvaro
