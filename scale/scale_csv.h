#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "scale/field.h"
#include "scale/record_rewrite.h"
#include "scale/scale_file.h"

namespace nuvaro {

/// @brief The columns of the spreadsheet form: the job's and the level's names, for people to
/// read, then the eleven fields in file order.
inline constexpr std::size_t kCsvColumns = 2 + kFieldCount;

/// @brief Writes a table as CSV in the spreadsheet form's conventions: UTF-8 with a byte-order
/// mark, CR LF rows, values quoted as RFC 4180 asks. False when a write failed.
bool WriteCsvTable(std::FILE* out, const std::vector<std::vector<std::string>>& rows);

/// @brief Writes the scale file as CSV (RFC 4180): UTF-8 with a byte-order mark, CR LF rows,
/// a header of the columns' Arabic names, and every value exactly as the file holds it.
std::optional<ScanError> WriteScaleCsv(const std::filesystem::path& scaleFile, std::FILE* out);

enum class CsvFault {
    CannotRead,      // the CSV file cannot be read
    NotCsv,          // the CSV itself is broken (a quote left open)
    ColumnCount,     // a row without kCsvColumns values
    LineEndInValue,  // a value that holds CR or LF
    NotInCodePage,   // a value with a character Windows-1256 cannot hold
    KeyField,        // a key field the scale file could not take (see `scan`)
};

struct CsvProblem {
    CsvFault fault = CsvFault::CannotRead;
    std::size_t row = 0;  // 1-based row of the CSV file, the header being row 1
    std::optional<Field> field = std::nullopt;
    std::optional<ScanError> scan = std::nullopt;
    std::size_t columns = 0;  // ColumnCount: how many the row has
};

/// @brief The records of a CSV file in the spreadsheet form, as the Windows-1256 lines of the
/// scale file; with or without the byte-order mark, comma or semicolon separated. The two
/// readable columns are not read. Every faulty row is reported, and then no record.
std::variant<std::vector<std::array<std::string, kFieldCount>>, std::vector<CsvProblem>>
ReadScaleCsv(const std::filesystem::path& csv);

/// @brief Writes records as a scale file, through the rewrite's safe replacement.
std::optional<RewriteError> WriteScaleFile(
    const std::filesystem::path& scaleFile,
    const std::vector<std::array<std::string, kFieldCount>>& records);

/// @brief A problem in words, without its row.
std::string DescribeCsvProblem(const CsvProblem& problem, Language language);

}  // namespace nuvaro
