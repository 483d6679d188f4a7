// Two scale files made of one arbitrary file and its copy with records swapped, removed, copied,
// moved to the end, changed in one byte or given other line ends: the comparison tells the
// faults of each that check finds, and of two sound files the same differences as a plain
// comparison that reads both files whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "scale/scale_check.h"
#include "scale/scale_diff.h"

namespace {

namespace fs = std::filesystem;
using nuvaro::RecordChange;
using nuvaro::RecordDifference;
using nuvaro::ScaleDiff;

// The file's records as runs of eleven lines, each with its line end; the last may be short.
std::vector<std::string> RecordsOf(const std::string& bytes) {
    std::vector<std::string> records;
    std::string record;
    std::size_t lines = 0;
    for (const char c : bytes) {
        record += c;
        if (c == '\n' && ++lines == nuvaro::kFieldCount) {
            records.push_back(std::move(record));
            record.clear();
            lines = 0;
        }
    }
    // With 25 line feeds and nothing after them, this last record holds the 3 lines left over from
    // two full ones.
    if (!record.empty()) records.push_back(std::move(record));
    return records;
}

// A file of records whose fields are each one of a few texts, so that keys repeat and records
// match, differ in a field or move often.
std::string FewTextsFile(FuzzedDataProvider& input) {
    static constexpr std::array<std::array<const char*, 4>, nuvaro::kFieldCount> kTexts{{
        {"1", "2", "0", "-0"},
        {"1", "2", "1.0", "1"},
        {"1", "2", "3", "1"},
        {"100", "200", "100.50", "100"},
        {"T", "", "-x", "T"},
        {"G", "G2", "\xC7", "G"},
        {"I", "I", "I", "I"},
        {"R", "R", "R", "R"},
        {"90", "91", "90.0", "90"},
        {"M", "M", "M", "M"},
        {"X", "Y", "X", "X"},
    }};
    const int records = input.ConsumeIntegralInRange(0, 12);
    std::string bytes;
    for (int i = 0; i < records; ++i) {
        for (const auto& texts : kTexts) {
            bytes += texts[input.ConsumeIntegralInRange<std::size_t>(0, texts.size() - 1)];
            // Zero is one of sixteen values, so a lone line feed is the rarer end. Once the input
            // runs out each draw gives its lower bound, here the first text and a lone line feed.
            bytes += input.ConsumeIntegralInRange(0, 15) == 0 ? "\n" : "\r\n";
        }
    }
    return bytes;
}

// One byte of the record set to another value.
void ChangeOneByte(FuzzedDataProvider& input, std::string& record) {
    // An empty record would make size() - 1 wrap around to a huge index. One can arise when a
    // leftover made only of carriage returns loses them in the last kind of edit.
    if (record.empty()) return;
    // The new byte may equal the old one, and a line feed put in or overwritten splits a line or
    // joins two.
    record[input.ConsumeIntegralInRange<std::size_t>(0, record.size() - 1)] =
        input.ConsumeIntegral<char>();
}

std::string Edited(FuzzedDataProvider& input, std::vector<std::string> records) {
    const int edits = input.ConsumeIntegralInRange(0, 10);
    // Each edit works on the result of the ones before it. The loop ends early when the last
    // record is erased, since the ranges below need at least one.
    for (int i = 0; i < edits && !records.empty(); ++i) {
        const auto kind = input.ConsumeIntegralInRange(0, 6);
        const auto a = input.ConsumeIntegralInRange<std::size_t>(0, records.size() - 1);
        const auto b = input.ConsumeIntegralInRange<std::size_t>(0, records.size() - 1);
        const auto at = [&](std::size_t place) {
            return records.begin() + static_cast<std::ptrdiff_t>(place);
        };
        switch (kind) {
            case 0:
                std::swap(records[a], records[b]);
                break;
            case 1:
                records.erase(at(a));
                break;
            case 2:
                records.insert(at(b), records[a]);
                break;
            case 3: {  // a copy with one byte changed
                std::string copy = records[a];
                ChangeOneByte(input, copy);
                records.insert(at(b), std::move(copy));
                break;
            }
            case 4: {  // to the end
                // The text is taken out before the erase shifts the later records down. With a =
                // 0, records A, B, C become B, C, A.
                std::string moved = std::move(records[a]);
                records.erase(at(a));
                records.push_back(std::move(moved));
                break;
            }
            case 5:
                ChangeOneByte(input, records[a]);
                break;
            default: {  // lone line feeds for CR LF
                std::string lineFeeds;
                for (const char c : records[a]) {
                    if (c != '\r') lineFeeds += c;
                }
                records[a] = std::move(lineFeeds);
                break;
            }
        }
    }
    std::string bytes;
    // Nothing is put between the records, so a last record without a line end can run into the one
    // now after it: "7" before "1\r\n" gives the line "71".
    for (const std::string& record : records) bytes += record;
    return bytes;
}

// Each file read whole, then every record of the old file matched with the first unmatched
// record of its key in the new one.
ScaleDiff PlainDiff(const fs::path& oldFile, const fs::path& newFile) {
    using Key = std::tuple<double, double, std::int16_t>;
    // The key holds the numbers the scan read, while the record keeps the texts, so records can
    // pair by key and still differ in the spelling of a key field.
    struct Read {
        Key key;
        std::size_t line;
        nuvaro::ScaleRecord record;
    };
    const auto readAll = [](const fs::path& file) {
        std::vector<Read> records;
        if (nuvaro::ScanScaleFile(file, [&](const nuvaro::RawRecord& raw) {
                records.push_back(
                    {{raw.job, raw.level, raw.degree}, raw.firstLine, nuvaro::ToScaleRecord(raw)});
            })) {
            std::abort();  // check found no fault
        }
        return records;
    };
    const std::vector<Read> olds = readAll(oldFile);
    const std::vector<Read> news = readAll(newFile);
    // For each key, the places of its records in news, in file order. Taking from the front pairs
    // repeated keys first with first, second with second.
    std::map<Key, std::deque<std::size_t>> unmatched;
    for (std::size_t i = 0; i < news.size(); ++i) unmatched[news[i].key].push_back(i);
    std::map<std::pair<double, double>, std::vector<RecordDifference>> byLevel;
    ScaleDiff diff;
    const auto found = [&](const Key& key, RecordDifference difference) {
        byLevel[{std::get<0>(key), std::get<1>(key)}].push_back(std::move(difference));
    };
    for (const Read& before : olds) {
        // A key the new file lacks gets an empty queue here, and so counts as removed. With a key
        // three times in the old file and twice in the new, the third old record is the removed
        // one.
        auto& waiting = unmatched[before.key];
        if (waiting.empty()) {
            found(before.key, {RecordChange::Removed,
                               std::get<2>(before.key),
                               before.line,
                               0,
                               before.record,
                               {}});
            ++diff.removed;
            continue;
        }
        const Read& after = news[waiting.front()];
        waiting.pop_front();
        std::vector<nuvaro::FieldChange> fields;
        for (std::size_t i = 0; i < nuvaro::kFieldCount; ++i) {
            const std::string& was = before.record.fields[i];
            const std::string& is = after.record.fields[i];
            if (was == is) continue;
            fields.push_back({static_cast<nuvaro::Field>(i), was, is});
            // The difference is new minus old, 100 for "100" to "200", and is set only when both
            // texts read as numbers.
            if (nuvaro::KeyFieldValue(was) && nuvaro::KeyFieldValue(is)) {
                fields.back().difference = *nuvaro::KeyFieldValue(is) - *nuvaro::KeyFieldValue(was);
            }
        }
        // An equal pair is not listed, but its new record has left the queue and cannot show up as
        // added later.
        if (fields.empty()) continue;
        found(before.key, {RecordChange::Changed, std::get<2>(before.key), before.line, after.line,
                           after.record, std::move(fields)});
        ++diff.changed;
    }
    for (std::size_t i = 0; i < news.size(); ++i) {
        auto& waiting = unmatched[news[i].key];
        // The queue and this loop both run in rising order, so a record is unmatched exactly when
        // it is at the front. If 4 and 7 are left of a key's places 2, 4 and 7, place 2 is passed
        // over, then 4 and 7 are taken in turn.
        if (waiting.empty() || waiting.front() != i) continue;
        waiting.pop_front();
        found(news[i].key,
              {RecordChange::Added, std::get<2>(news[i].key), 0, news[i].line, news[i].record, {}});
        ++diff.added;
    }
    for (auto& [level, records] : byLevel) {
        // Within one degree the stable sort keeps the order of the calls to found: removed and
        // changed records as the old file has them, then added ones as the new file has them.
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return a.degree < b.degree; });
        diff.levels.push_back({level.first, level.second, std::move(records)});
    }
    return diff;
}

// Line numbers count too, so pairing the wrong one of two records with the same key can be
// noticed. Differences are compared exactly, without a tolerance.
bool SameDifference(const RecordDifference& a, const RecordDifference& b) {
    if (a.change != b.change || a.degree != b.degree || a.oldLine != b.oldLine ||
        a.newLine != b.newLine || a.record.fields != b.record.fields ||
        a.fields.size() != b.fields.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const auto& x = a.fields[i];
        const auto& y = b.fields[i];
        if (x.field != y.field || x.oldText != y.oldText || x.newText != y.newText ||
            x.difference != y.difference) {
            return false;
        }
    }
    return true;
}

// Levels and records are compared place by place, so their order must agree as well as their
// content.
bool SameDiff(const ScaleDiff& a, const ScaleDiff& b) {
    if (a.added != b.added || a.removed != b.removed || a.changed != b.changed ||
        a.levels.size() != b.levels.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.levels.size(); ++i) {
        const auto& x = a.levels[i];
        const auto& y = b.levels[i];
        if (x.job != y.job || x.level != y.level || x.records.size() != y.records.size()) {
            return false;
        }
        for (std::size_t k = 0; k < x.records.size(); ++k) {
            if (!SameDifference(x.records[k], y.records[k])) return false;
        }
    }
    return true;
}

std::vector<std::pair<std::size_t, std::string>> Told(const std::vector<nuvaro::Finding>& faults) {
    std::vector<std::pair<std::size_t, std::string>> told;
    told.reserve(faults.size());
    for (const nuvaro::Finding& fault : faults) {
        told.emplace_back(fault.line, nuvaro::FindingText(fault.what, nuvaro::Language::English));
    }
    return told;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The edits are read from the input's end, the file from its start.
    const auto oldFile = FuzzFolder() / "old";
    const auto newFile = FuzzFolder() / "new";
    // When set, the edited copy plays the old file, so a record that an edit removed is expected
    // as added.
    const bool reversed = input.ConsumeBool();
    const std::string bytes =
        input.ConsumeBool() ? FewTextsFile(input) : input.ConsumeRandomLengthString(1 << 16);
    const std::string edited = Edited(input, RecordsOf(bytes));
    WriteFile(reversed ? newFile : oldFile, bytes);
    WriteFile(reversed ? oldFile : newFile, edited);

    const auto result = nuvaro::DiffScaleFiles(oldFile, newFile);
    const auto oldFaults = nuvaro::CheckScaleFile(oldFile).faults;
    const auto newFaults = nuvaro::CheckScaleFile(newFile).faults;
    // Fault lists are right only when at least one file has a fault, and both lists must match the
    // check's, even when one is empty.
    if (const auto* faults = std::get_if<nuvaro::DiffFaults>(&result)) {
        if (Told(faults->oldFile) != Told(oldFaults) || Told(faults->newFile) != Told(newFaults) ||
            (oldFaults.empty() && newFaults.empty())) {
            std::abort();
        }
        return 0;
    }
    // A difference may come only from two files without faults. This also has to hold before
    // PlainDiff runs, since it aborts on a file that does not scan.
    if (!oldFaults.empty() || !newFaults.empty()) std::abort();
    if (!SameDiff(std::get<ScaleDiff>(result), PlainDiff(oldFile, newFile))) std::abort();
    return 0;
}
