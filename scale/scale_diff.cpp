#include "scale/scale_diff.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

namespace nuvaro {
namespace {

using LevelKey = std::pair<double, double>;
using RecordKey = std::tuple<double, double, std::int16_t>;

struct ReadRecord {
    RecordKey key;
    std::size_t line = 0;
    ScaleRecord record;
};

std::optional<ScanError> ReadAll(const std::filesystem::path& file,
                                 std::vector<ReadRecord>& records) {
    return ScanScaleFile(file, [&records](const RawRecord& raw) {
        records.push_back({{raw.job, raw.level, raw.degree}, raw.firstLine, ToScaleRecord(raw)});
    });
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

}  // namespace

std::variant<ScaleDiff, DiffFault> DiffScaleFiles(const std::filesystem::path& oldFile,
                                                  const std::filesystem::path& newFile) {
    std::vector<ReadRecord> oldRecords;
    std::vector<ReadRecord> newRecords;
    if (const auto error = ReadAll(oldFile, oldRecords)) return DiffFault{false, *error};
    if (const auto error = ReadAll(newFile, newRecords)) return DiffFault{true, *error};

    // The new records of each key, in file order, waiting for their old match.
    std::map<RecordKey, std::deque<const ReadRecord*>> unmatched;
    for (const ReadRecord& record : newRecords) unmatched[record.key].push_back(&record);

    ScaleDiff diff;
    diff.oldRecords = oldRecords.size();
    diff.newRecords = newRecords.size();
    std::map<LevelKey, std::vector<RecordDifference>> byLevel;
    const auto add = [&byLevel](const RecordKey& key, RecordDifference difference) {
        byLevel[{std::get<0>(key), std::get<1>(key)}].push_back(std::move(difference));
    };
    for (const ReadRecord& before : oldRecords) {
        auto& waiting = unmatched[before.key];
        if (waiting.empty()) {
            add(before.key, {RecordChange::Removed,
                             std::get<2>(before.key),
                             before.line,
                             0,
                             before.record,
                             {}});
            ++diff.removed;
            continue;
        }
        const ReadRecord& after = *waiting.front();
        waiting.pop_front();
        auto fields = ChangedFields(before.record, after.record);
        if (fields.empty()) continue;
        add(before.key, {RecordChange::Changed, std::get<2>(before.key), before.line, after.line,
                         after.record, std::move(fields)});
        ++diff.changed;
    }
    for (const ReadRecord& after : newRecords) {
        auto& waiting = unmatched[after.key];
        if (waiting.empty() || waiting.front() != &after) continue;
        waiting.pop_front();
        add(after.key,
            {RecordChange::Added, std::get<2>(after.key), 0, after.line, after.record, {}});
        ++diff.added;
    }
    for (auto& [level, records] : byLevel) {
        std::stable_sort(records.begin(), records.end(),
                         [](const RecordDifference& a, const RecordDifference& b) {
                             return a.degree < b.degree;
                         });
        diff.levels.push_back({level.first, level.second, std::move(records)});
    }
    return diff;
}

}  // namespace nuvaro
