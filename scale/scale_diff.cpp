#include "scale/scale_diff.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "scale/scale_scan.h"

namespace nuvaro {
namespace {

// Job, level and degree: what matches a record of one file with one of the other.
struct RecordKey {
    double job = 0;
    double level = 0;
    std::int16_t degree = 0;
    friend bool operator==(const RecordKey&, const RecordKey&) = default;
};

struct RecordKeyHash {
    // Codes that are equal hash alike, both zeros among them.
    std::size_t operator()(const RecordKey& key) const {
        const std::hash<double> hash;
        return (hash(key.job) * 31 + hash(key.level)) * 31 + static_cast<std::size_t>(key.degree);
    }
};

RecordKey KeyOf(const RawRecord& record) { return {record.job, record.level, record.degree}; }

// The bytes of a record, from its first line to the end of its last.
std::string_view BytesOf(const RawRecord& record) {
    const std::string_view first = record.lines.front();
    const std::string_view last = record.lines.back();
    return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
}

// A record of one file that the other has not matched yet: its first line, and its lines each
// followed by an LF, which no line holds.
struct Unmatched {
    std::size_t line = 0;
    std::string lines;
};

Unmatched Kept(const RawRecord& record) {
    Unmatched kept{.line = record.firstLine, .lines = {}};
    std::size_t size = 0;
    for (const std::string_view line : record.lines) size += line.size() + 1;
    kept.lines.reserve(size);
    for (const std::string_view line : record.lines) {
        kept.lines += line;
        kept.lines += '\n';
    }
    return kept;
}

// The lines of a kept record, as the scan read them.
RawRecord LinesOf(const Unmatched& kept) {
    RawRecord record;
    record.firstLine = kept.line;
    std::string_view rest = kept.lines;
    for (std::string_view& line : record.lines) {
        const std::size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
    return record;
}

// The records of one key that one file holds beyond those the other has matched, in file
// order from `first`.
struct UnmatchedOfKey {
    bool inOld = false;
    std::size_t first = 0;
    std::vector<Unmatched> records;
};

// A difference and the level it belongs to.
struct Found {
    double job = 0;
    double level = 0;
    RecordDifference difference;
};

// The report's order: by level, by degree, then the removed and changed records in the old
// file's order before the added ones in the new file's.
bool ReportedBefore(const Found& a, const Found& b) {
    const auto order = [](const Found& found) {
        const RecordDifference& difference = found.difference;
        const bool added = difference.change == RecordChange::Added;
        return std::make_tuple(found.job, found.level, difference.degree, added,
                               added ? difference.newLine : difference.oldLine);
    };
    return order(a) < order(b);
}

std::vector<FieldChange> ChangedFields(const ScaleRecord& before, const ScaleRecord& after) {
    std::vector<FieldChange> changes;
    for (const FieldInfo& info : Fields()) {
        const std::string& oldText = before[info.field];
        const std::string& newText = after[info.field];
        if (oldText == newText) continue;
        FieldChange change{info.field, oldText, newText};
        const auto oldValue = KeyFieldValue(oldText);
        const auto newValue = KeyFieldValue(newText);
        if (oldValue && newValue) change.difference = *newValue - *oldValue;
        changes.push_back(std::move(change));
    }
    return changes;
}

// Matches the records of the two files as they come, in any order between the files, and
// keeps the differences.
class Matcher {
  public:
    // Whether a record of that key waits for its match.
    bool Waits(const RecordKey& key) const {
        return !m_unmatched.empty() && m_unmatched.contains(key);
    }

    // A record whose key fields are read: the first record of its key in the other file
    // that is not matched yet is its match; without one, it waits.
    void Add(const RawRecord& record, bool inOld) {
        const auto [place, isNew] = m_unmatched.try_emplace(KeyOf(record));
        UnmatchedOfKey& waiting = place->second;
        if (isNew) waiting.inOld = inOld;
        if (waiting.inOld == inOld) {
            waiting.records.push_back(Kept(record));
            return;
        }
        Unmatched& match = waiting.records[waiting.first++];
        const RawRecord other = LinesOf(match);
        const RawRecord& before = inOld ? record : other;
        const RawRecord& after = inOld ? other : record;
        if (before.lines != after.lines) {
            ScaleRecord newRecord = ToScaleRecord(after);
            auto fields = ChangedFields(ToScaleRecord(before), newRecord);
            if (!fields.empty()) {
                m_found.push_back({record.job,
                                   record.level,
                                   {RecordChange::Changed, record.degree, before.firstLine,
                                    after.firstLine, std::move(newRecord), std::move(fields)}});
            }
        }
        if (waiting.first == waiting.records.size()) {
            m_unmatched.erase(place);
        } else {
            match.lines = std::string();
        }
    }

    // The records still without a match are removed or added.
    ScaleDiff Finish() {
        for (const auto& [key, waiting] : m_unmatched) {
            for (std::size_t i = waiting.first; i < waiting.records.size(); ++i) {
                const Unmatched& left = waiting.records[i];
                m_found.push_back({key.job,
                                   key.level,
                                   {waiting.inOld ? RecordChange::Removed : RecordChange::Added,
                                    key.degree,
                                    waiting.inOld ? left.line : 0,
                                    waiting.inOld ? 0 : left.line,
                                    ToScaleRecord(LinesOf(left)),
                                    {}}});
            }
        }
        m_unmatched.clear();
        std::sort(m_found.begin(), m_found.end(), ReportedBefore);
        ScaleDiff diff;
        for (Found& found : m_found) {
            switch (found.difference.change) {
                case RecordChange::Removed:
                    ++diff.removed;
                    break;
                case RecordChange::Added:
                    ++diff.added;
                    break;
                case RecordChange::Changed:
                    ++diff.changed;
                    break;
            }
            if (diff.levels.empty() || diff.levels.back().job != found.job ||
                diff.levels.back().level != found.level) {
                diff.levels.push_back({found.job, found.level, {}});
            }
            diff.levels.back().records.push_back(std::move(found.difference));
        }
        return diff;
    }

  private:
    std::unordered_map<RecordKey, UnmatchedOfKey, RecordKeyHash> m_unmatched;
    std::vector<Found> m_found;
};

// Checks a record as CheckScaleFile does, adding its faults to `faults`, and reads its key
// fields; whether it has no fault.
bool Sound(RawRecord& record, std::vector<Finding>& faults) {
    const std::size_t before = faults.size();
    CheckRecordLines(record, faults, nullptr);
    if (const auto fault = ReadKeyFields(record)) {
        faults.push_back({fault->line, finding::Scan{*fault}});
    }
    return faults.size() == before;
}

}  // namespace

std::variant<ScaleDiff, DiffFaults> DiffScaleFiles(const std::filesystem::path& oldFile,
                                                   const std::filesystem::path& newFile) {
    ScaleFileScan oldScan(oldFile);
    ScaleFileScan newScan(newFile);
    DiffFaults faults;
    Matcher matcher;
    std::size_t oldRecords = 0;
    std::size_t newRecords = 0;
    const auto comparing = [&] {
        return faults.oldFile.empty() && faults.newFile.empty() && !oldScan.Fault() &&
               !newScan.Fault();
    };
    // Once a file has a fault, nothing is compared and nothing kept: both are only checked.
    const auto take = [&](RawRecord& record, bool inOld) {
        if (Sound(record, inOld ? faults.oldFile : faults.newFile) && comparing()) {
            matcher.Add(record, inOld);
        } else {
            matcher = Matcher();
        }
    };
    for (;;) {
        RawRecord* before = oldScan.NextLines();
        RawRecord* after = newScan.NextLines();
        if (!before && !after) break;
        oldRecords += before ? 1 : 0;
        newRecords += after ? 1 : 0;
        if (before && after && BytesOf(*before) == BytesOf(*after)) {
            // The same bytes: sound in both files or in neither, and of one key, so matched
            // with each other unless an earlier record of the key waits for its match.
            if (!Sound(*before, faults.oldFile)) {
                matcher = Matcher();
                Sound(*after, faults.newFile);
            } else if (comparing() && matcher.Waits(KeyOf(*before))) {
                matcher.Add(*before, true);
                take(*after, false);
            }
            continue;
        }
        if (before) take(*before, true);
        if (after) take(*after, false);
    }
    if (const auto& fault = oldScan.Fault())
        faults.oldFile.push_back({fault->line, finding::Scan{*fault}});
    if (const auto& fault = newScan.Fault())
        faults.newFile.push_back({fault->line, finding::Scan{*fault}});
    if (!faults.oldFile.empty() || !faults.newFile.empty()) return faults;
    ScaleDiff diff = matcher.Finish();
    diff.oldRecords = oldRecords;
    diff.newRecords = newRecords;
    return diff;
}

}  // namespace nuvaro
