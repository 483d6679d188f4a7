/*
 * Answers queries about one job and level by scanning the scale file, either collecting rows for
 * the list or keeping the last record that matches a key. The scan hands each record to a callback
 * as views that end with the call, so the rows copy the bytes and the lookups convert them. Rows
 * lie in one string with a table of offsets, and a row whose record holds a TAB also stores where
 * its columns start. A scan fault discards whatever was found up to then.
 */
#include "scale/queries.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "scale/cp1256.h"

namespace nuvaro {
namespace {

// `keyMatches` tests one field and leaves job and level to ScanLevel. A scan without a match gives
// an empty value and no error, so callers must look at `error` to tell that from a fault.
QueryResult<std::optional<ScaleRecord>> LastMatch(
    const std::filesystem::path& scaleFile, std::int16_t job, std::int16_t level,
    const std::function<bool(const RawRecord&)>& keyMatches) {
    // A record's lines live only while the scan hands it over: each match is kept converted.
    std::optional<ScaleRecord> last;
    const auto error = ScanLevel(scaleFile, job, level, [&](const RawRecord& record) {
        // A later match overwrites an earlier one, so among duplicates the last in the file wins.
        if (keyMatches(record)) last = ToScaleRecord(record);
    });
    // A match found before the fault is dropped, since the unread rest could have held a later
    // one.
    if (error) return {std::nullopt, error};
    return {std::move(last), std::nullopt};
}

// Whether the bytes are all ASCII, and whether one of them is a TAB: eight at a time.
struct BytesLook {
    bool ascii;
    bool tabs;
};
BytesLook LookOver(std::string_view bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kTabs = kOnes * '\t';
    std::uint64_t high = 0;
    std::uint64_t tab = 0;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        high |= word;
        const std::uint64_t tabsZeroed = word ^ kTabs;  // a byte that was a TAB is now zero
        // Subtracting one from a zero byte sets its top bit: a TAB gives 0x00 - 0x01 = 0xFF, kept
        // whole by ~0x00, while 'A' gives 0x48, then 0x47 & 0xB7 = 0x07. A borrow can wrongly mark
        // the byte above a TAB, but then the word holds a TAB anyway.
        tab |= (tabsZeroed - kOnes) & ~tabsZeroed;
    }
    bool tabs = (tab & kHighBits) != 0;
    // The last bytes, seven at most, go into the low byte of `high`, whose top bit kHighBits tests
    // too.
    for (; i < bytes.size(); ++i) {
        high |= static_cast<unsigned char>(bytes[i]);
        tabs = tabs || bytes[i] == '\t';
    }
    return {(high & kHighBits) == 0, tabs};
}

}  // namespace

std::string_view LevelRows::Row(std::size_t row) const {
    // m_rowStarts holds one entry more than there are rows, the last being the end of the text, so
    // row + 1 is valid for every row below size().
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
    // Add appends entries in ascending row order, which keeps them sorted for this binary search.
    const auto tabbed = std::lower_bound(m_rowsWithTabs.begin(), m_rowsWithTabs.end(), row,
                                         [](const std::pair<std::size_t, ColumnStarts>& entry,
                                            std::size_t r) { return entry.first < r; });
    if (tabbed != m_rowsWithTabs.end() && tabbed->first == row) {
        const ColumnStarts& starts = tabbed->second;
        // The first column has no entry, so starts[0] belongs to the second. For a row beginning
        // "5", "a<TAB>b", "7" the starts are 2 and 6: the second column runs from 2 up to 6 - 1 =
        // 5, its inner TAB included.
        const std::size_t begin = index == 0 ? 0 : starts[index - 1];
        const std::size_t end = index + 1 < kListColumns.size() ? starts[index] - 1 : whole.size();
        return whole.substr(begin, end - begin);
    }
    std::size_t begin = 0;
    for (std::size_t tab = 0; tab < index; ++tab) begin = whole.find('\t', begin) + 1;
    // The last column has no TAB after it: find gives npos, and substr cuts the oversized count at
    // the row's end.
    return whole.substr(begin, whole.find('\t', begin) - begin);
}

void LevelRows::Add(const RawRecord& record) {
    // The record's lines lie one after the other: one look over them tells whether a field
    // needs decoding or holds a TAB, as few do.
    const std::string_view first = record.lines.front();
    const std::string_view last = record.lines.back();
    const auto [ascii, tabs] = LookOver(std::string_view(
        first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())));
    const std::size_t rowStart = m_text.size();
    ColumnStarts starts{};
    if (ascii) {
        // The bytes are the row's text: copied in one go into a row of their size.
        std::size_t bytes = kListColumns.size() - 1;
        for (const Field column : kListColumns) bytes += record[column].size();
        m_text.resize(rowStart + bytes);
        // Taken after the resize, which may move the text.
        char* out = m_text.data() + rowStart;
        for (std::size_t i = 0; i < kListColumns.size(); ++i) {
            if (i > 0) {
                *out++ = '\t';
                starts[i - 1] = static_cast<std::size_t>(out - (m_text.data() + rowStart));
            }
            const std::string_view field = record[kListColumns[i]];
            std::memcpy(out, field.data(), field.size());
            out += field.size();
        }
    } else {
        for (std::size_t i = 0; i < kListColumns.size(); ++i) {
            if (i > 0) {
                m_text += '\t';
                // Measured in the UTF-8 written so far, because decoding can make a field longer
                // than its bytes in the file.
                starts[i - 1] = m_text.size() - rowStart;
            }
            AppendCp1256AsUtf8(m_text, record[kListColumns[i]]);
        }
    }
    // size() does not count this row yet and so is its index; this must stay before the push_back
    // below. A TAB in a line the list leaves out stores the starts as well, and they are right all
    // the same.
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

void LevelRows::Clear() {
    m_text.clear();
    // The leading zero must stay, since size() is the number of offsets less one. resize(1) also
    // puts it back where a move has emptied the vector.
    m_rowStarts.resize(1);
    m_rowsWithTabs.clear();
}

QueryResult<LevelRows> LevelRecords(const std::filesystem::path& scaleFile, std::int16_t job,
                                    std::int16_t level, LevelRows room) {
    // The room is used up even when the scan fails: the answer then holds a new, empty LevelRows.
    LevelRows rows = std::move(room);
    rows.Clear();
    std::error_code unknownSize;
    const auto fileBytes = std::filesystem::file_size(scaleFile, unknownSize);
    const auto error = ScanLevel(scaleFile, job, level, [&](const RawRecord& record) {
        // No row exists only before the first Add, so room is made once. Where the file's size
        // cannot be read, the rows simply grow as they come.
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
    // Doubles are compared exactly, so a search value that differs from the record's in its last
    // bit finds nothing.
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
