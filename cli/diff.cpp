// diff OLD NEW [--csv [-o OUT]]: the records that differ between two scale files, by level.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/numbers.h"
#include "cli/commands.h"
#include "cli/diff_report.h"
#include "scale/catalogue.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"
#include "scale/scale_csv.h"
#include "scale/scale_diff.h"

namespace nuvaro::cli {
namespace {

// The job and the level as a clerk knows them, with the codes the file holds.
struct LevelNames {
    std::string job;
    std::string level;
};

// The codes come from the level's first record, so level.records must not be empty. The job is
// looked up first because a level's name is found through its job: without the job both names fall
// back to the codes as the record writes them, and with a known job but an unknown level only the
// level's does.
LevelNames NamesOf(const Tool& tool, const LevelDifferences& level) {
    const ScaleRecord& record = level.records.front().record;
    const std::string jobCode = record[Field::JobCode];
    const std::string levelCode = record[Field::LevelCode];
    const JobType* job = FindJobByCode(level.job);
    if (!job) {
        return {tool.Say("رمز العمل ", "job code ") + jobCode,
                tool.Say("رمز المستوى ", "level code ") + levelCode};
    }
    const auto levelName = LevelNameOf(*job, level.level);
    return {std::string(job->name),
            levelName ? std::string(job->levelCaption) + " " + std::string(*levelName)
                      : tool.Say("رمز المستوى ", "level code ") + levelCode};
}

std::string ChangeWord(const Tool& tool, RecordChange change) {
    switch (change) {
        case RecordChange::Removed:
            return tool.Say("محذوف", "removed");
        case RecordChange::Added:
            return tool.Say("مضاف", "added");
        case RecordChange::Changed:
            return tool.Say("معدل", "changed");
    }
    return {};
}

// Empty where the change carries no difference; PrintDiff then leaves out the brackets and
// DiffTable leaves the cell blank.
std::string DifferenceText(const FieldChange& change) {
    if (!change.difference) return {};
    // The plus is put only before an amount above zero, to mark it as a rise; for zero or less the
    // text is just what AmountText gives.
    return (*change.difference > 0 ? "+" : "") + AmountText(*change.difference);
}

std::string LineText(std::size_t line) { return line > 0 ? std::to_string(line) : ""; }

// Writes a heading for each level, then one line for each of its records. A line is built up in
// `line` and given to Out whole, once the switch has added the part that fits its kind of change.
void PrintDiff(const Tool& tool, const ScaleDiff& diff) {
    const std::string empty = tool.Say("(فارغ)", "(empty)");
    // An empty field is spelled out, since a gap in running text would be easy to miss. DiffTable
    // leaves such fields empty instead.
    const auto shown = [&](const std::string& text) { return text.empty() ? empty : text; };
    const std::string comma = tool.Say("، ", ", ");
    const std::string oldLine = tool.Say("سطر القديم ", "old line ");
    const std::string newLine = tool.Say("سطر الجديد ", "new line ");
    for (const LevelDifferences& level : diff.levels) {
        const LevelNames names = NamesOf(tool, level);
        const ScaleRecord& first = level.records.front().record;
        tool.Out(names.job + " / " + names.level + " (" + tool.Say("العمل ", "job ") +
                 first[Field::JobCode] + comma + tool.Say("المستوى ", "level ") +
                 first[Field::LevelCode] + ")");
        for (const RecordDifference& record : level.records) {
            std::string line = "  " + ChangeWord(tool, record.change) + ": " +
                               tool.Say("الدرجة ", "degree ") + record.record[Field::Degree];
            switch (record.change) {
                case RecordChange::Removed:
                case RecordChange::Added: {
                    line += " (" + (record.oldLine > 0 ? oldLine : newLine) +
                            LineText(record.oldLine + record.newLine) + "):";
                    std::string separator = " ";
                    for (const Field field : kChangeableFields) {
                        line += separator + std::string(NameOf(field, tool.language)) + " " +
                                shown(record.record[field]);
                        separator = comma;
                    }
                    break;
                }
                case RecordChange::Changed: {
                    line += " (" + oldLine + LineText(record.oldLine);
                    line += comma + newLine + LineText(record.newLine) + "):";
                    std::string separator = " ";
                    for (const FieldChange& change : record.fields) {
                        const std::string difference = DifferenceText(change);
                        line += separator + std::string(NameOf(change.field, tool.language)) +
                                tool.Say(" من ", " ") + shown(change.oldText) +
                                tool.Say(" إلى ", " -> ") + shown(change.newText) +
                                (difference.empty() ? "" : " (" + difference + ")");
                        separator = tool.Say("؛ ", "; ");
                    }
                    break;
                }
            }
            tool.Out(line);
        }
    }
}

// Makes a heading row, then a row for each field rather than for each record: a changed record
// with 2 changed fields gives 2 rows, an added or removed one gives a row for each of
// kChangeableFields. The names, codes and lines repeat in each row, so that a row can be sorted or
// filtered on its own.
std::vector<std::vector<std::string>> DiffTable(const Tool& tool, const ScaleDiff& diff) {
    std::vector<std::vector<std::string>> rows{
        {tool.Say("التغيير", "change"), tool.Say("العمل", "job"), tool.Say("المستوى", "level"),
         std::string(NameOf(Field::JobCode, tool.language)),
         std::string(NameOf(Field::LevelCode, tool.language)),
         std::string(NameOf(Field::Degree, tool.language)), tool.Say("الحقل", "field"),
         tool.Say("القيمة القديمة", "old value"), tool.Say("القيمة الجديدة", "new value"),
         tool.Say("الفرق", "difference"), tool.Say("سطر الملف القديم", "old line"),
         tool.Say("سطر الملف الجديد", "new line")}};
    for (const LevelDifferences& level : diff.levels) {
        const LevelNames names = NamesOf(tool, level);
        for (const RecordDifference& record : level.records) {
            // Fills the twelve cells in the order of the headings above, so a column added or
            // moved there must be added or moved here too.
            const auto row = [&](Field field, std::string oldText, std::string newText,
                                 std::string difference) {
                rows.push_back({ChangeWord(tool, record.change), names.job, names.level,
                                record.record[Field::JobCode], record.record[Field::LevelCode],
                                record.record[Field::Degree],
                                std::string(NameOf(field, tool.language)), std::move(oldText),
                                std::move(newText), std::move(difference), LineText(record.oldLine),
                                LineText(record.newLine)});
            };
            for (const FieldChange& change : record.fields) {
                row(change.field, change.oldText, change.newText, DifferenceText(change));
            }
            // A changed record has had its rows above. An added or removed one is told field by
            // field, with the value of the file that lacks it left empty and no difference.
            if (record.change == RecordChange::Changed) continue;
            for (const Field field : kChangeableFields) {
                const std::string& text = record.record[field];
                if (record.change == RecordChange::Removed) {
                    row(field, text, "", "");
                } else {
                    row(field, "", text, "");
                }
            }
        }
    }
    return rows;
}

}  // namespace

Comparison CompareScaleFiles(const Tool& tool, const ComparedFile& oldFile,
                             const ComparedFile& newFile, bool csv, const QString& output) {
    // A faulty file is not compared: its faults are told as check tells them.
    const auto result = DiffScaleFiles(oldFile.path, newFile.path);
    if (const auto* faults = std::get_if<DiffFaults>(&result)) {
        // The pairs hold pointers because an initializer list copies its elements, and this spares
        // copies of the names and findings. The old file's faults come first; a file without
        // faults adds no lines.
        for (const auto& [file, found] :
             {std::pair{&oldFile, &faults->oldFile}, std::pair{&newFile, &faults->newFile}}) {
            for (const Finding& fault : *found) {
                tool.Out(tool.Located(file->name, fault.line, false,
                                      FindingText(fault.what, tool.language)));
            }
        }
        tool.Err(tool.Say("لم يقارن الملفان لأن فيهما أخطاء (انظر check)",
                          "the files were not compared: they have faults (see check)"));
        // kFaults is also the status of two files that merely differ, so `reported` is what tells
        // a caller the two cases apart. Show in history.cpp depends on it.
        return {.status = kFaults, .reported = false};
    }
    const ScaleDiff& diff = std::get<ScaleDiff>(result);
    const std::string summary =
        tool.Say("المستويات المتغيرة: ", "levels touched: ") + std::to_string(diff.levels.size()) +
        tool.Say("؛ السجلات المضافة: ", "; records added: ") + std::to_string(diff.added) +
        tool.Say("؛ المحذوفة: ", "; removed: ") + std::to_string(diff.removed) +
        tool.Say("؛ المعدلة: ", "; changed: ") + std::to_string(diff.changed);
    if (csv) {
        const auto table = DiffTable(tool, diff);
        // The callback answers with an error or with nothing, so a false from WriteCsvTable is
        // turned into a CannotWrite refusal. The optional's type is spelled out because both arms
        // of ?: need a common type.
        const Output written = WriteOutput(output, [&](const RowWriter& writeRow) {
            return WriteCsvTable(table, writeRow) ? std::nullopt
                                                  : std::optional<RewriteError>(RewriteRefusal{
                                                        .fault = RewriteFault::CannotWrite});
        });
        // The summary is told only once the table is written; on a failure Written's status is
        // passed on and `reported` stays false.
        if (const int status = Written(tool, output, written); status != kDone) {
            return {.status = status, .reported = false};
        }
        SayWritten(tool, output, summary);
    } else {
        PrintDiff(tool, diff);
        tool.Out(summary);
    }
    return {.status = diff.Same() ? kDone : kFaults, .reported = true};
}

// The refusal is only printed here, so the caller has to return kWrongUse itself. `command` opens
// the message, which lets diff and history share this test.
bool RefuseOutputWithoutCsv(const Tool& tool, const Invocation& invocation, const char* command) {
    if (invocation.output.isEmpty() || invocation.parser.isSet(QStringLiteral("csv"))) {
        return false;
    }
    tool.Err(std::string(command) +
             tool.Say(" يكتب في ملف مع --csv فقط", " writes to a file only with --csv"));
    return true;
}

namespace {

int Diff(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    // Tested before either file is read, so wrong use ends without a comparison.
    if (RefuseOutputWithoutCsv(tool, invocation, "diff")) return kWrongUse;
    return CompareScaleFiles(tool, {PathOf(invocation.files[0]), Utf8(invocation.files[0])},
                             {PathOf(invocation.files[1]), Utf8(invocation.files[1])},
                             invocation.parser.isSet(QStringLiteral("csv")), invocation.output)
        .status;
}

}  // namespace

const Command& DiffCommand() {
    static const Command command{
        .name = "diff",
        .files = 2,
        .usage = {"قديم جديد [--csv [-o ناتج]]", "OLD NEW [--csv [-o OUT]]"},
        .summary = {"يذكر ما تغير من سجلات بين ملفين",
                    "reports the records that differ between two files"},
        .options = {{.name = "csv",
                     .value = {},
                     .help = {"يكتب التقرير CSV", "write the report as CSV"}}},
        .run = Diff};
    return command;
}

}  // namespace nuvaro::cli
