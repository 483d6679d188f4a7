#include "scale/queries.h"

#include <algorithm>
#include <functional>

#include "scale/cp1256.h"

namespace nuvaro {
namespace {

QueryResult<std::optional<ScaleRecord>> LastMatch(
    const std::filesystem::path& scaleFile, std::int16_t job, std::int16_t level,
    const std::function<bool(const RawRecord&)>& keyMatches) {
    // A record's lines live only while the scan hands it over: each match is kept converted.
    std::optional<ScaleRecord> last;
    const auto error = ScanLevel(scaleFile, job, level, [&](const RawRecord& record) {
        if (keyMatches(record)) last = ToScaleRecord(record);
    });
    if (error) return {std::nullopt, error};
    return {std::move(last), std::nullopt};
}

}  // namespace

std::string_view LevelRows::Row(std::size_t row) const {
    return std::string_view(m_text).substr(m_rowStarts[row],
                                           m_rowStarts[row + 1] - m_rowStarts[row]);
}

std::string_view LevelRows::Text(std::size_t row, Field column) const {
    const auto found = std::find(kListColumns.begin(), kListColumns.end(), column);
    const auto index = static_cast<std::size_t>(found - kListColumns.begin());
    const std::string_view whole = Row(row);
    const auto& starts = m_columnStarts[row];
    const std::size_t begin = index == 0 ? 0 : starts[index - 1];
    const std::size_t end = index + 1 < kListColumns.size() ? starts[index] - 1 : whole.size();
    return whole.substr(begin, end - begin);
}

void LevelRows::Add(const RawRecord& record) {
    const std::size_t rowStart = m_text.size();
    auto& starts = m_columnStarts.emplace_back();
    for (std::size_t i = 0; i < kListColumns.size(); ++i) {
        if (i > 0) {
            m_text += '\t';
            starts[i - 1] = static_cast<std::uint32_t>(m_text.size() - rowStart);
        }
        AppendCp1256AsUtf8(m_text, record[kListColumns[i]]);
    }
    m_rowStarts.push_back(m_text.size());
}

QueryResult<LevelRows> LevelRecords(const std::filesystem::path& scaleFile, std::int16_t job,
                                    std::int16_t level) {
    LevelRows rows;
    const auto error =
        ScanLevel(scaleFile, job, level, [&](const RawRecord& record) { rows.Add(record); });
    if (error) return {{}, error};
    return {std::move(rows), std::nullopt};
}

QueryResult<std::optional<ScaleRecord>> LookupByDegree(const std::filesystem::path& scaleFile,
                                                       std::int16_t job, std::int16_t level,
                                                       std::int16_t degree) {
    return LastMatch(scaleFile, job, level,
                     [&](const RawRecord& record) { return record.degree == degree; });
}

QueryResult<std::optional<ScaleRecord>> LookupByBaseSalary(const std::filesystem::path& scaleFile,
                                                           std::int16_t job, std::int16_t level,
                                                           double searchValue) {
    return LastMatch(scaleFile, job, level,
                     [&](const RawRecord& record) { return record.baseSalary == searchValue; });
}

QueryResult<std::optional<ScaleRecord>> LookupByNetSalary(const std::filesystem::path& scaleFile,
                                                          std::int16_t job, std::int16_t level,
                                                          double searchValue) {
    return LastMatch(scaleFile, job, level,
                     [&](const RawRecord& record) { return record.netSalary == searchValue; });
}

}  // namespace nuvaro
