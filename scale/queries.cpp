#include "scale/queries.h"

#include <functional>

namespace nuvaro {
namespace {

bool InLevel(const RawRecord& record, std::int16_t job, std::int16_t level) {
    return record.job == job && record.level == level;
}

QueryResult<std::optional<ScaleRecord>> LastMatch(
    const std::filesystem::path& programFolder, std::int16_t job, std::int16_t level,
    const std::function<bool(const RawRecord&)>& keyMatches) {
    // Only the last match is converted, however many records carry the key.
    std::optional<RawRecord> last;
    const auto error = ScanScaleFile(ScaleFilePath(programFolder), [&](const RawRecord& record) {
        if (InLevel(record, job, level) && keyMatches(record)) last = record;
    });
    if (error) return {std::nullopt, error};
    if (!last) return {};
    return {ToScaleRecord(*last), std::nullopt};
}

}  // namespace

QueryResult<std::vector<ScaleRecord>> LevelRecords(const std::filesystem::path& programFolder,
                                                   std::int16_t job, std::int16_t level) {
    std::vector<ScaleRecord> records;
    const auto error = ScanScaleFile(ScaleFilePath(programFolder), [&](const RawRecord& record) {
        if (InLevel(record, job, level)) records.push_back(ToScaleRecord(record));
    });
    if (error) return {{}, error};
    return {std::move(records), std::nullopt};
}

QueryResult<std::optional<ScaleRecord>> LookupByDegree(const std::filesystem::path& programFolder,
                                                       std::int16_t job, std::int16_t level,
                                                       std::int16_t degree) {
    return LastMatch(programFolder, job, level,
                     [&](const RawRecord& record) { return record.degree == degree; });
}

QueryResult<std::optional<ScaleRecord>> LookupByBaseSalary(
    const std::filesystem::path& programFolder, std::int16_t job, std::int16_t level,
    double searchValue) {
    return LastMatch(programFolder, job, level,
                     [&](const RawRecord& record) { return record.baseSalary == searchValue; });
}

QueryResult<std::optional<ScaleRecord>> LookupByNetSalary(
    const std::filesystem::path& programFolder, std::int16_t job, std::int16_t level,
    double searchValue) {
    return LastMatch(programFolder, job, level,
                     [&](const RawRecord& record) { return record.netSalary == searchValue; });
}

std::string ListRow(const ScaleRecord& record) {
    std::string row;
    for (const Field column : kListColumns) {
        if (column != kListColumns.front()) row += '\t';
        row += record[column];
    }
    return row;
}

}  // namespace nuvaro
