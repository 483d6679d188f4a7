#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scale/scale_file.h"

namespace nuvaro {

/// @brief What a query found, or the fault that stopped its scan (and then nothing found).
template <typename T>
struct QueryResult {
    T value{};
    std::optional<ScanError> error;
};

/// @brief The records of one job type and level in file order: one full scan.
QueryResult<std::vector<ScaleRecord>> LevelRecords(const std::filesystem::path& programFolder,
                                                   std::int16_t job, std::int16_t level);

/// @brief The last record in file order of the job and level with this degree: one full scan.
QueryResult<std::optional<ScaleRecord>> LookupByDegree(const std::filesystem::path& programFolder,
                                                       std::int16_t job, std::int16_t level,
                                                       std::int16_t degree);

/// @brief As LookupByDegree, matching the base salary against a search value that has already
/// been through the seven-digit conversion.
QueryResult<std::optional<ScaleRecord>> LookupByBaseSalary(
    const std::filesystem::path& programFolder, std::int16_t job, std::int16_t level,
    double searchValue);

/// @brief As LookupByBaseSalary, matching the net salary.
QueryResult<std::optional<ScaleRecord>> LookupByNetSalary(
    const std::filesystem::path& programFolder, std::int16_t job, std::int16_t level,
    double searchValue);

/// @brief The columns of the level list, in the order of their captions.
inline constexpr std::array<Field, 9> kListColumns{
    Field::Degree,         Field::BaseSalary,          Field::Increment, Field::TransportAllowance,
    Field::GrossTotal,     Field::RetirementDeduction, Field::NetSalary, Field::InternalMandate,
    Field::ExternalMandate};

/// @brief A row of the level list: the texts of its columns, joined by one TAB each.
std::string ListRow(const ScaleRecord& record);

}  // namespace nuvaro
