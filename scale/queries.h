#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scale/scale_file.h"

namespace nuvaro {

/// @brief What a query found, or the fault that stopped its scan (and then nothing found).
template <typename T>
struct QueryResult {
    T value{};
    std::optional<ScanError> error;
};

/// @brief The columns of the level list, in the order of their captions.
inline constexpr std::array<Field, 9> kListColumns{
    Field::Degree,         Field::BaseSalary,          Field::Increment, Field::TransportAllowance,
    Field::GrossTotal,     Field::RetirementDeduction, Field::NetSalary, Field::InternalMandate,
    Field::ExternalMandate};

/// @brief The records of one level as the list shows them: each row's columns in UTF-8, joined
/// by one TAB each, in one block of text, so that a level costs memory in proportion to its
/// bytes.
class LevelRows {
  public:
    std::size_t size() const { return m_rowStarts.size() - 1; }
    bool empty() const { return size() == 0; }

    /// The row as the level list shows it.
    std::string_view Row(std::size_t row) const;
    /// The text of one of the list's columns (kListColumns) in a row; any other field is
    /// refused with std::invalid_argument.
    std::string_view Text(std::size_t row, Field column) const;

    /// Appends a record's row.
    void Add(const RawRecord& record);

    /// Makes room at once for the rows of a file of `fileBytes` whose records take about
    /// `recordBytes` each, so that the rows are not copied as they grow.
    void Reserve(std::size_t fileBytes, std::size_t recordBytes);

    /// Takes every row away, keeping the room they took for the rows added next.
    void Clear();
    /// The bytes of the rows' text.
    std::size_t TextBytes() const { return m_text.size(); }

  private:
    using ColumnStarts = std::array<std::size_t, kListColumns.size() - 1>;

    std::string m_text;
    std::vector<std::size_t> m_rowStarts{0};
    // The rows with a TAB inside a field, in row order, with where each column but the first
    // starts in the row: their TABs cannot tell. In every other row the n-th TAB ends the n-th
    // column.
    std::vector<std::pair<std::size_t, ColumnStarts>> m_rowsWithTabs;
};

/// @brief The records of one job type and level of the scale file in file order: one full scan.
/// The rows are written into the room of `room`, the rows of an earlier query that are no longer
/// needed, so that a level read after another takes memory already in hand.
QueryResult<LevelRows> LevelRecords(const std::filesystem::path& scaleFile, std::int16_t job,
                                    std::int16_t level, LevelRows room = LevelRows());

/// @brief The last record in file order of the job and level with this degree: one full scan.
QueryResult<std::optional<ScaleRecord>> LookupByDegree(const std::filesystem::path& scaleFile,
                                                       std::int16_t job, std::int16_t level,
                                                       std::int16_t degree);

/// @brief As LookupByDegree, matching the base salary against a search value that has already
/// been through the seven-digit conversion.
QueryResult<std::optional<ScaleRecord>> LookupByBaseSalary(const std::filesystem::path& scaleFile,
                                                           std::int16_t job, std::int16_t level,
                                                           double searchValue);

/// @brief As LookupByBaseSalary, matching the net salary.
QueryResult<std::optional<ScaleRecord>> LookupByNetSalary(const std::filesystem::path& scaleFile,
                                                          std::int16_t job, std::int16_t level,
                                                          double searchValue);

}  // namespace nuvaro
