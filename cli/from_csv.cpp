// from-csv IN.csv -o FILE: a scale file from a spreadsheet, once every row is sound.
#include <optional>
#include <variant>
#include <vector>

#include "cli/commands.h"
#include "cli/history_keeping.h"
#include "scale/scale_check.h"
#include "scale/scale_csv.h"

namespace nuvaro::cli {
namespace {

// Reads the whole CSV before it writes. Every problem is told, not just the first, and a single
// one stops the command with the output untouched. Warnings are told too, but do not change the
// status.
int FromCsv(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QString& csv = invocation.files[0];
    const QString& output = invocation.output;
    if (output.isEmpty()) {
        return tool.Refuse(tool.Say("from-csv يحتاج -o FILE", "from-csv needs -o FILE"), kWrongUse);
    }
    // What check would say of the new file, told by its records as they are made.
    RecordCheck check;
    const CsvReadResult read = ReadScaleCsv(PathOf(csv), &check);
    const std::string name = Utf8(csv);
    for (const CsvProblem& problem : read.problems) {
        tool.Err(tool.Located(name, problem.row, false, CsvProblemText(problem, tool.language)));
    }
    for (const CsvWarning& warning : read.decimalCommas) {
        tool.Err(tool.Located(name, warning.row, true, CsvWarningText(warning, tool.language)));
    }
    if (!read.problems.empty()) {
        return tool.Refuse(tool.Say("لم يكتب شيء", "nothing was written"), kFaults);
    }
    // The limits are read before the write, so a bad one also leaves the output as it was.
    // `keeping` has to outlive WriteScaleFile, because the options point to its keeper.
    const auto keeping = Keeping::For(invocation);
    if (!keeping) return kWrongUse;
    // The message and the hint both take Why's answer rather than `error`: where the history
    // refused the change, that answer is the one that carries its reason.
    if (const auto error = WriteScaleFile(PathOf(output), read.records, keeping->Options())) {
        const int status = tool.WriteFault(Utf8(output), PathOf(output), keeping->Why(*error),
                                           "لم يكتب شيء", "nothing was written");
        keeping->Hint(tool, keeping->Why(*error));
        return status;
    }
    SayWritten(tool, output, RecordsDone(tool, read.records.size(), "كتب", "written"));
    keeping->Tell(tool, Utf8(output));
    // Its decimal commas were told by their rows.
    std::vector<Finding> warnings = check.Finish(std::nullopt).warnings;
    std::erase_if(warnings, [](const Finding& warning) {
        return std::holds_alternative<finding::DecimalComma>(warning.what);
    });
    // These go under the output's name, while the problems and decimal commas above went under the
    // CSV's name with its rows.
    TellWarnings(tool, output, warnings);
    return kDone;
}

}  // namespace

const Command& FromCsvCommand() {
    static const Command command{
        .name = "from-csv",
        .files = 1,
        .usage = {"مدخل.csv -o ملف", "IN.csv -o FILE"},
        .summary = {"يكتب ملف بيانات من CSV بعد فحص كل صف",
                    "writes a scale file from CSV once every row is sound"},
        .options = HistoryOptions(),
        .run = FromCsv};
    return command;
}

}  // namespace nuvaro::cli
