#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scale/field.h"
#include "scale/field_value.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"
#include "scale/scale_file.h"

namespace nuvaro {

/// @brief The captions of the two readable columns of the spreadsheet form, the job's and the
/// level's names; they are written for people and never read back.
inline constexpr std::string_view kJobNameCaption = "العمل";
inline constexpr std::string_view kLevelNameCaption = "المستوى";

/// @brief The columns WriteScaleCsv writes: the two readable ones, then the eleven fields.
inline constexpr std::size_t kCsvColumnsWritten = 2 + kFieldCount;

/// @brief The records a CSV file brings, as the Windows-1256 lines of the scale file one after
/// the other, each with its CR LF: they take no more memory than the file they become.
class CsvRecords {
  public:
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    /// Adds a record, and answers it as a scan of the scale file reads it: its lines where they
    /// lie among the others, valid until the next Add, and its first line; its key fields are
    /// not read yet.
    RawRecord Add(const std::array<std::string, kFieldCount>& lines);
    void clear();
    /// Makes room for this many bytes of lines at once, so that they are never copied to grow.
    void Reserve(std::size_t bytes) { m_lines.reserve(bytes); }

    /// Hands every line in order, without its end, to `onLine` while it answers true; whether
    /// every line was taken.
    bool EachLine(const std::function<bool(std::string_view)>& onLine) const;
    /// The lines one after the other, each with its CR LF: the bytes of the scale file.
    std::string_view Bytes() const { return m_lines; }

  private:
    std::string m_lines;
    std::size_t m_count = 0;
};

/// @brief What a CSV write did: the fault that stopped it, if any, and how many records it
/// wrote.
struct CsvWriteResult {
    std::optional<RewriteError> error;
    std::size_t records = 0;
};

/// @brief Writes the scale file as CSV (RFC 4180) rows, each handed to `writeRow` without its
/// CR LF: UTF-8 with a byte-order mark, a header of the columns' Arabic names, the job's and
/// the level's name, then every value exactly as the file holds it. A row `writeRow` refuses
/// ends it with CannotWrite; a fault of the scale file ends it with that fault.
CsvWriteResult WriteScaleCsv(const std::filesystem::path& scaleFile,
                             const std::function<bool(std::string_view row)>& writeRow);

/// @brief Writes a table as CSV in the spreadsheet form's conventions: UTF-8 with a byte-order
/// mark before the first row, values quoted as RFC 4180 asks; each row goes to `writeRow`
/// without its CR LF. False when a row could not be written.
bool WriteCsvTable(const std::vector<std::vector<std::string>>& rows,
                   const std::function<bool(std::string_view row)>& writeRow);

enum class CsvFault {
    CannotRead,        // the CSV file cannot be read
    NotUtf8,           // the file is not UTF-8 text (UTF-16, a binary file)
    NotCsv,            // the CSV itself is broken (a quote left open)
    NoHeader,          // the first row holds no caption: it is not the header
    UnknownCaption,    // a caption that names no column (see `caption`)
    RepeatedCaption,   // a caption given twice
    MissingCaption,    // a field's column is not there (see `field`)
    NoRecord,          // nothing follows the header
    ColumnCount,       // a row with another count of values than the header
    Value,             // a value the scale file cannot take (see `field`, `value`)
    DegreeOutOfRange,  // a degree that is no whole number of the degrees' range
};

struct CsvProblem {
    CsvFault fault = CsvFault::CannotRead;
    std::size_t row = 0;  // 1-based row of the CSV file, the header being row 1; 0 for the file
    std::optional<Field> field = std::nullopt;
    std::optional<ValueFault> value = std::nullopt;
    std::string caption = {};  // the caption at fault
    std::size_t columns = 0;   // ColumnCount: how many values the row has
    std::size_t expected = 0;  // ColumnCount: how many the header has
};

/// @brief Warnings of a CSV that is taken: values that read, but mislead.
struct CsvWarning {
    std::size_t row = 0;
    Field field = Field::JobCode;
};

struct CsvReadResult {
    CsvRecords records;                // none when there are problems
    std::vector<CsvProblem> problems;  // every one found
    std::vector<CsvWarning> decimalCommas;
};

/// @brief The records of a CSV file in the spreadsheet form; with or without the byte-order
/// mark, comma or semicolon separated. The first row is the header: each column is found by
/// its caption (the Arabic name as WriteScaleCsv writes it, or the field's English name), so a
/// spreadsheet's reordered columns land in their fields; the readable columns are not read.
/// Every faulty row is reported, and then no record is given. Each record taken goes to
/// `check`, where one is given, as it is made: the check of the scale file it becomes (the rows
/// before the first faulty one have gone to it all the same).
CsvReadResult ReadScaleCsv(const std::filesystem::path& csv, RecordCheck* check = nullptr);

/// @brief Writes records as a scale file, through a new file of its own beside it.
std::optional<RewriteError> WriteScaleFile(const std::filesystem::path& scaleFile,
                                           const CsvRecords& records,
                                           const SafeWriteOptions& options = {});

/// @brief A problem in words, without its row.
std::string CsvProblemText(const CsvProblem& problem, Language language);

/// @brief A warning in words, without its row.
std::string CsvWarningText(const CsvWarning& warning, Language language);

}  // namespace nuvaro
