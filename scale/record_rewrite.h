#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "scale_file.h"

namespace nuvaro {

/// @brief The new texts of fields 4 to 11 of a record, in UTF-8.
struct NewFieldValues {
    std::string BaseSalary;
    std::string TransportAllowance;
    std::string GrossTotal;
    std::string Increment;
    std::string RetirementDeduction;
    std::string NetSalary;
    std::string InternalMandate;
    std::string ExternalMandate;
};

enum class RewriteFault {
    LineEndInValue,  // a new value holds CR or LF
    NotANumber,      // the new base salary or net salary does not read as a number
    NotInCodePage,   // a new value holds a character Windows-1256 cannot hold
    ScaleFile,       // the scale file could not be opened or read, or is faulty
    CannotWrite,     // "2.txt" could not be created, written or flushed
    CannotReplace,   // "2.txt" could not take the place of "awa"
};

struct RewriteError {
    RewriteFault fault = RewriteFault::ScaleFile;
    std::size_t field = 0;  // 1-based field of the record for the faults of a new value
    std::optional<ScanError> scan;
};

/// @brief Replaces fields 4 to 11 of every record with this job, level and degree. The new
/// file is written whole to "2.txt" beside "awa", flushed to disk and renamed over "awa", so
/// the folder holds the whole old scale file or the whole new one at every moment. Values that
/// would break the file are refused before anything is written.
std::optional<RewriteError> RewriteRecord(const std::filesystem::path& programFolder,
                                          std::int16_t job, std::int16_t level, std::int16_t degree,
                                          const NewFieldValues& values);

/// @brief The fault in words for the user, in Arabic.
std::string DescribeRewriteError(const RewriteError& error);

}  // namespace nuvaro
