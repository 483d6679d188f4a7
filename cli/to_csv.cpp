// to-csv FILE [-o OUT]: a scale file as a spreadsheet.
#include <optional>
#include <variant>

#include "cli/commands.h"
#include "scale/scale_csv.h"

namespace nuvaro::cli {
namespace {

// Converts the one input file through WriteScaleCsv, with WriteOutput choosing where the rows go.
// The producer can run no rows at all when WriteOutput refuses the target; records then stays 0
// and inputFault empty, and Written answers.
int ToCsv(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QString& file = invocation.files[0];
    const QString& output = invocation.output;
    const auto input = PathOf(file);
    // A fault of the scale file read is told apart from one of the file written.
    std::optional<ScanError> inputFault;
    std::size_t records = 0;
    const Output result = WriteOutput(output, [&](const RowWriter& writeRow) {
        const CsvWriteResult csv = WriteScaleCsv(input, writeRow);
        records = csv.records;
        if (csv.error) {
            // Kept aside because the returned error reaches WriteOutput's result, where nothing
            // tells which file it concerns.
            if (const auto* scan = std::get_if<ScanError>(&*csv.error)) inputFault = *scan;
        }
        return csv.error;
    });
    // Must come before Written, which would report the same ScanError under the output's name.
    if (inputFault) {
        tool.Fault(Utf8(file), inputFault->line, ScanFaultText(*inputFault, tool.language));
        return tool.Refuse(tool.Say("لم يكتب شيء", "nothing was written"), kFaults);
    }
    if (const int status = Written(tool, output, result); status != kDone) return status;
    SayWritten(tool, output, RecordsDone(tool, records, "كتب", "written"));
    return kDone;
}

}  // namespace

const Command& ToCsvCommand() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const Command command{
        .name = "to-csv",
        .files = 1,
        .usage = {"ملف [-o ناتج]", "FILE [-o OUT]"},
        .summary = {"يحوله إلى CSV لبرامج الجداول", "writes it as CSV for spreadsheets"},
        .options = {},
        .run = ToCsv};
    return command;
}

}  // namespace nuvaro::cli
