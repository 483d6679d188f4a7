#include "scale/queries.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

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
    if (found == kListColumns.end()) {
        throw std::invalid_argument("the level list has no column for this field");
    }
    const auto index = static_cast<std::size_t>(found - kListColumns.begin());
    const std::string_view whole = Row(row);
    const auto tabbed = std::lower_bound(m_rowsWithTabs.begin(), m_rowsWithTabs.end(), row,
                                         [](const std::pair<std::size_t, ColumnStarts>& entry,
                                            std::size_t r) { return entry.first < r; });
    if (tabbed != m_rowsWithTabs.end() && tabbed->first == row) {
        const ColumnStarts& starts = tabbed->second;
        const std::size_t begin = index == 0 ? 0 : starts[index - 1];
        const std::size_t end = index + 1 < kListColumns.size() ? starts[index] - 1 : whole.size();
        return whole.substr(begin, end - begin);
    }
    std::size_t begin = 0;
    for (std::size_t tab = 0; tab < index; ++tab) begin = whole.find('\t', begin) + 1;
    return whole.substr(begin, whole.find('\t', begin) - begin);
}

void LevelRows::Add(const RawRecord& record) {
    // The record's lines lie one after the other: one look over them tells whether a field
    // needs decoding or holds a TAB, as few do.
    const std::string_view first = record.lines.front();
    const std::string_view last = record.lines.back();
    const std::string_view lines(
        first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
    const bool ascii =
        std::none_of(lines.begin(), lines.end(), [](char c) { return (c & 0x80) != 0; });
    const bool tabs = lines.find('\t') != std::string_view::npos;
    const std::size_t rowStart = m_text.size();
    ColumnStarts starts{};
    for (std::size_t i = 0; i < kListColumns.size(); ++i) {
        if (i > 0) {
            m_text += '\t';
            starts[i - 1] = m_text.size() - rowStart;
        }
        const std::string_view field = record[kListColumns[i]];
        if (ascii) {
            m_text.append(field);
        } else {
            AppendCp1256AsUtf8(m_text, field);
        }
    }
    if (tabs) m_rowsWithTabs.emplace_back(size(), starts);
    m_rowStarts.push_back(m_text.size());
}

void LevelRows::Reserve(std::size_t fileBytes, std::size_t recordBytes) {
    // A row holds less than its record's lines: no key codes, TABs for line ends. Pages that
    // are reserved but never written cost no memory.
    const std::size_t rows = fileBytes / std::max<std::size_t>(recordBytes, 1) + 1;
    m_text.reserve(fileBytes);
    m_rowStarts.reserve(rows + 1);
}

QueryResult<LevelRows> LevelRecords(const std::filesystem::path& scaleFile, std::int16_t job,
                                    std::int16_t level) {
    LevelRows rows;
    std::error_code unknownSize;
    const auto fileBytes = std::filesystem::file_size(scaleFile, unknownSize);
    const auto error = ScanLevel(scaleFile, job, level, [&](const RawRecord& record) {
        if (rows.empty() && !unknownSize) {
            // The first record's bytes tell how many rows the file can hold.
            const std::string_view last = record.lines.back();
            const auto recordBytes =
                static_cast<std::size_t>(last.data() + last.size() - record.lines.front().data());
            rows.Reserve(static_cast<std::size_t>(fileBytes), recordBytes);
        }
        rows.Add(record);
    });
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
