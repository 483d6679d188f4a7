// nuvaro-scale: the scale-file tool of the administration. It checks a scale file, turns it
// into a spreadsheet and back, changes records, shows a level and compares two files, all with
// the rules of the program itself.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/numbers.h"
#include "scale/catalogue.h"
#include "scale/queries.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"
#include "scale/scale_csv.h"
#include "scale/scale_diff.h"
#include "scale/scale_file.h"
#include "scale/system_calls.h"

namespace nuvaro {
namespace {

// Exit statuses.
constexpr int kDone = 0;
// diff also answers this for two sound files that differ, and main returns the same number for an
// exception, so a script cannot read 1 as a damaged file alone.
constexpr int kFaults = 1;
// For a command line that cannot be carried out as given. Naming the input as the output counts
// here too, not as a fault of the file.
constexpr int kWrongUse = 2;

// The language and the message forms that the commands share. Each command takes it as const, so
// the language is settled in RunTool before the first command starts.
struct Tool {
    Language language = Language::English;

    // Both texts stand side by side at each call, so a message cannot be added in one language
    // alone. The choice is made per call and nothing is cached.
    std::string Say(const char* arabic, const char* english) const {
        return language == Language::Arabic ? arabic : english;
    }
    // For what was asked for: reports, rows and counts. Complaints go through Err, so that
    // redirected output holds no error text when a command refuses.
    void Out(const std::string& text) const { std::fputs((text + "\n").c_str(), stdout); }
    void Err(const std::string& text) const { std::fputs((text + "\n").c_str(), stderr); }
    // Hands the status back unchanged, so that a command can print its reason and leave in one
    // return statement.
    int Refuse(const std::string& text, int status) const {
        Err(text);
        return status;
    }
    // "FILE:LINE: error: TEXT", the line left out where there is none.
    std::string Located(const std::string& file, std::size_t line, bool warning,
                        const std::string& text) const {
        const std::string where = line > 0 ? std::to_string(line) + ":" : "";
        return file + ":" + where + " " +
               (warning ? Say("تنبيه", "warning") : Say("خطأ", "error")) + ": " + text;
    }
    // Answers kFaults so that a command can return it directly. Callers that have a second line to
    // print ignore the answer and return a status of their own.
    int Fault(const std::string& file, std::size_t line, const std::string& text) const {
        Err(Located(file, line, false, text));
        return kFaults;
    }
    // A fault of a file the tool was writing, and that nothing was written.
    int WriteFault(const std::string& file, const std::filesystem::path& path,
                   const RewriteError& error, const char* arabicOutcome,
                   const char* englishOutcome) const {
        if (const auto* scan = std::get_if<ScanError>(&error)) {
            Fault(file, scan->line, ScanFaultText(*scan, language));
        } else {
            // The overload with an error code keeps absolute from throwing while a fault is being
            // told. The code is not looked at, because the folder serves the message alone.
            std::error_code unknown;
            // Made absolute first because a bare name has no parent: "pay.awa" alone gives an
            // empty folder, but run from /srv/data it gives /srv/data.
            const auto folder = std::filesystem::absolute(path, unknown).parent_path();
            Fault(file, 0,
                  RewriteRefusalText(std::get<RewriteRefusal>(error),
                                     Say("المجلد ", "the folder ") + folder.string(), language));
        }
        // The outcome follows as a line of its own. The caller chooses its words, since a new file
        // was "not written" while an edited one is "not changed".
        return Refuse(Say(arabicOutcome, englishOutcome), kFaults);
    }
};

// Goes through UTF-16, which the path turns into the platform's own form. A narrow string would
// depend on the code page on Windows and could lose Arabic file names.
std::filesystem::path PathOf(const QString& argument) {
    return std::filesystem::path(argument.toStdU16String());
}

// For messages. Paths to be opened go through PathOf instead.
std::string Utf8(const QString& text) { return text.toStdString(); }

// Whether two names lead to one file, links included: writing one would destroy the other.
bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
    // An output that does not exist yet is the usual case and must not throw. It ends as false
    // here, whether or not the library reports an error for it.
    std::error_code error;
    return std::filesystem::equivalent(one, other, error) && !error;
}

// Callers come here before they open the output, which is what makes "nothing was written" true.
int RefuseSameFile(const Tool& tool, const QString& output) {
    return tool.Refuse(tool.Located(Utf8(output), 0, false,
                                    tool.Say("ملف الإخراج هو ملف الإدخال نفسه، فلم يكتب شيء",
                                             "the output is the input file itself; nothing was "
                                             "written")),
                       kWrongUse);
}

// The report is the result of this command, so faults and warnings go to standard output, faults
// first. The summary line is printed even for a file without a single finding.
int Check(const Tool& tool, const QString& file) {
    const CheckReport report = CheckScaleFile(PathOf(file));
    const std::string name = Utf8(file);
    for (const Finding& fault : report.faults) {
        tool.Out(tool.Located(name, fault.line, false, FindingText(fault.what, tool.language)));
    }
    for (const Finding& warning : report.warnings) {
        tool.Out(tool.Located(name, warning.line, true, FindingText(warning.what, tool.language)));
    }
    std::string levels;
    // Builds one piece for each job: its name and how many levels it has in the file. An unknown
    // job 9 with two levels gives "code 9 2".
    for (const auto& [job, codes] : report.levelsOfJob) {
        const JobType* type = FindJobByCode(job);
        const std::string jobName =
            type ? std::string(type->name)
                 : tool.Say("رمز ", "code ") + std::to_string(static_cast<long long>(job));
        // The separator goes before each piece but the first, so the list neither starts nor ends
        // with one.
        levels += (levels.empty() ? "" : tool.Say("، ", ", ")) + jobName + " " +
                  std::to_string(codes.size());
    }
    // A file that yields no levels shows "-" in their place, so the summary keeps its four parts.
    tool.Out(tool.Say("السجلات: ", "records: ") + std::to_string(report.records) +
             tool.Say("؛ المستويات: ", "; levels: ") + (levels.empty() ? "-" : levels) +
             tool.Say("؛ الأخطاء: ", "; faults: ") + std::to_string(report.faults.size()) +
             tool.Say("؛ التنبيهات: ", "; warnings: ") + std::to_string(report.warnings.size()));
    // Warnings do not count: a file that has warnings but no faults still answers kDone.
    return report.faults.empty() ? kDone : kFaults;
}

using RowWriter = std::function<bool(std::string_view row)>;
// Writes its rows to a RowWriter; answers why it stopped.
using RowProducer = std::function<std::optional<RewriteError>(const RowWriter& writeRow)>;

// Written needs both members: the error says what failed, and streamed says whether part of the
// output may already have left and cannot be taken back.
struct Output {
    std::optional<RewriteError> error;
    bool streamed = false;  // to standard output, a device or a pipe
};

// Writes the rows to the file -o names, through a new file beside it; to a device or a pipe
// as it is; or to standard output without -o.
Output WriteOutput(const QString& output, const RowProducer& produce) {
    // Empty without -o. The path is then not opened: both later tests look at output.isEmpty()
    // first.
    const auto target = PathOf(output);
    // Runs the producer against an open stream. It serves standard output and devices alike, and
    // leaves closing the stream to its caller.
    const auto toStream = [&](std::FILE* out) -> std::optional<RewriteError> {
        // Rows arrive without a line ending and get CR LF here, the line end usual for CSV. A
        // short write answers false, which is how the producer learns that it must stop.
        const auto error = produce([out](std::string_view row) {
            return std::fwrite(row.data(), 1, row.size(), out) == row.size() &&
                   std::fputs("\r\n", out) >= 0;
        });
        // The producer's own reason comes first. It may be a fault of the data it was reading,
        // which a flush error would hide.
        if (error) return error;
        // The stream is buffered, so a full device may show itself only now, after each single row
        // seemed to be written. Without this test such output would pass for whole.
        if (std::fflush(out) != 0 || std::ferror(out)) {
            return RewriteRefusal{.fault = RewriteFault::CannotWrite};
        }
        return std::nullopt;
    };
    // A path that is missing or cannot be examined must not throw. It counts as not existing below
    // and so takes the way of a plain file.
    std::error_code unknown;
    const auto status = std::filesystem::status(target, unknown);
    // Streamed are standard output and whatever exists but is neither a regular file nor a
    // directory. /dev/null or a named pipe is streamed; a missing file, a regular file and a
    // directory go on to ReplaceFileContents.
    const bool streamed = output.isEmpty() || (std::filesystem::exists(status) &&
                                               !std::filesystem::is_regular_file(status) &&
                                               !std::filesystem::is_directory(status));
    std::optional<RewriteError> error;
    if (output.isEmpty()) {
        error = toStream(stdout);
    } else if (streamed) {
        // A device or a pipe is written as it is: it cannot be replaced.
        const FilePtr out = OpenForWriting(target);
        // An open that fails is told like a write that fails. toStream flushes before the handle
        // leaves its scope, so a late write error still reaches the result.
        error = out ? toStream(out.get()) : RewriteRefusal{.fault = RewriteFault::CannotWrite};
    } else {
        // Takes the same producer, but hands it a RowWriter of its own, so the producer must not
        // assume where its rows go or add line endings itself.
        error = ReplaceFileContents(target, produce);
    }
    // streamed is passed on even on success; Written looks at it only when there is an error.
    return {.error = error, .streamed = streamed};
}

// Says what went wrong with the output, or answers true.
bool Written(const Tool& tool, const QString& output, const Output& result) {
    // Answers whether the command may go on to its count. On false the messages are already
    // printed, and the caller has only kFaults left to return.
    if (!result.error) return true;
    const std::string written =
        output.isEmpty() ? tool.Say("الإخراج", "standard output") : Utf8(output);
    // Rows sent to a stream cannot be called back, so this branch says that the output is not
    // whole. The branch for a replaced file can say that nothing was written.
    if (result.streamed) {
        tool.Fault(written, 0,
                   tool.Say("تعذرت الكتابة (لا مكان لها، أو رفضها الجهاز)",
                            "writing failed (no room left, or the device refused it)"));
        tool.Err(tool.Say("لم يكتمل ما كتب", "what was written is not whole"));
        return false;
    }
    // The status that WriteFault answers is dropped, because callers of Written return kFaults
    // themselves.
    tool.WriteFault(written, PathOf(output), *result.error, "لم يكتب شيء", "nothing was written");
    return false;
}

// Standard output holds the CSV without -o: the count then goes with the messages.
void SayCount(const Tool& tool, const QString& output, const std::string& count) {
    if (output.isEmpty()) {
        tool.Err(count);
    } else {
        tool.Out(count);
    }
}

// The scale file is read while the CSV is being written, inside the producer. One call can
// therefore fail on either file, and the two must be told apart afterwards.
int ToCsv(const Tool& tool, const QString& file, const QString& output) {
    const auto input = PathOf(file);
    // The CSV would otherwise take the place of the very scale file it is made from. Without -o
    // there is no path to compare.
    if (!output.isEmpty() && SameFile(input, PathOf(output))) return RefuseSameFile(tool, output);
    // A fault of the scale file read is told apart from one of the file written.
    std::optional<ScanError> inputFault;
    std::size_t records = 0;
    // The producer fills inputFault and records by reference. Both are meaningful only after
    // WriteOutput has come back.
    const Output result = WriteOutput(output, [&](const RowWriter& writeRow) {
        const CsvWriteResult csv = WriteScaleCsv(input, writeRow);
        records = csv.records;
        if (csv.error) {
            // Kept aside because Output knows nothing of the input: passed on to Written, this
            // fault would be told under the name of the output.
            if (const auto* scan = std::get_if<ScanError>(&*csv.error)) inputFault = *scan;
        }
        return csv.error;
    });
    if (inputFault) {
        tool.Fault(Utf8(file), inputFault->line, ScanFaultText(*inputFault, tool.language));
        return tool.Refuse(tool.Say("لم يكتب شيء", "nothing was written"), kFaults);
    }
    // Reached when the scale file itself was read without a fault, so an error left here belongs
    // to the output.
    if (!Written(tool, output, result)) return kFaults;
    SayCount(tool, output,
             tool.Say("كتبت السجلات: ", "records written: ") + std::to_string(records));
    return kDone;
}

// Goes strictly in steps: read everything, tell everything, then write. RunTool has made sure that
// output is not empty.
int FromCsv(const Tool& tool, const QString& csv, const QString& output) {
    if (SameFile(PathOf(csv), PathOf(output))) return RefuseSameFile(tool, output);
    // The CSV is taken in whole before the output is touched, so one bad row at the end still
    // leaves an existing scale file as it was.
    const CsvReadResult read = ReadScaleCsv(PathOf(csv));
    const std::string name = Utf8(csv);
    // All problems are printed before giving up, so that the user can mend the spreadsheet in one
    // go.
    for (const CsvProblem& problem : read.problems) {
        tool.Err(tool.Located(name, problem.row, false, CsvProblemText(problem, tool.language)));
    }
    // Told whether or not there are problems too, and they do not hold back the writing.
    for (const CsvWarning& warning : read.decimalCommas) {
        tool.Err(tool.Located(name, warning.row, true, CsvWarningText(warning, tool.language)));
    }
    // The only gate before the writing: a single problem in any row refuses the whole CSV, so no
    // scale file is made from some of the rows.
    if (!read.problems.empty()) {
        return tool.Refuse(tool.Say("لم يكتب شيء", "nothing was written"), kFaults);
    }
    if (const auto error = WriteScaleFile(PathOf(output), read.records)) {
        return tool.WriteFault(Utf8(output), PathOf(output), *error, "لم يكتب شيء",
                               "nothing was written");
    }
    tool.Out(tool.Say("كتبت السجلات: ", "records written: ") + std::to_string(read.records.size()));
    return kDone;
}

// A job, level or degree: a whole number of the degrees' 16-bit range, which the others share.
std::optional<std::int16_t> Number(const QString& text) {
    // An option that was not given has an empty value, which toInt refuses just as it does "4x".
    // Callers therefore need no separate test for a missing option.
    bool ok = false;
    const int value = text.toInt(&ok);
    // The range must be checked while the value is still an int. Cast straight to 16 bits, 70000
    // would become 4464 and name another record.
    if (!ok || value < kLowestDegree || value > kHighestDegree) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// The options of `set` that give a field a new value.
const std::map<Field, const char*>& FieldOptions() {
    // The one list of these names: RunTool registers the options from it, Set reads them through
    // it, and a refused value is named by it. A field added here reaches all three.
    static const std::map<Field, const char*> options{{Field::BaseSalary, "base"},
                                                      {Field::TransportAllowance, "transport"},
                                                      {Field::GrossTotal, "total"},
                                                      {Field::Increment, "increment"},
                                                      {Field::RetirementDeduction, "retirement"},
                                                      {Field::NetSalary, "net"},
                                                      {Field::InternalMandate, "internal-mandate"},
                                                      {Field::ExternalMandate, "external-mandate"}};
    return options;
}

// Checks the command line first, then leaves the values to RewriteRecord. They travel as text, and
// what makes one acceptable is not decided here.
int Set(const Tool& tool, const QCommandLineParser& parser, const QString& file) {
    const auto job = Number(parser.value(QStringLiteral("job")));
    const auto level = Number(parser.value(QStringLiteral("level")));
    const auto degree = Number(parser.value(QStringLiteral("degree")));
    // All three keys are needed. One that is missing, not a number or out of range ends here,
    // before the file is opened.
    if (!job || !level || !degree) {
        return tool.Refuse(tool.Say("set يحتاج --job و--level و--degree أعدادا صحيحة",
                                    "set needs --job, --level and --degree as whole numbers"),
                           kWrongUse);
    }
    NewFieldValues values;
    bool any = false;
    // Asks isSet and not whether the text is empty, so --base "" counts as a new value and is
    // handed on as an empty text.
    for (const auto& [field, option] : FieldOptions()) {
        if (parser.isSet(QString::fromLatin1(option))) {
            values.Set(field, Utf8(parser.value(QString::fromLatin1(option))));
            any = true;
        }
    }
    if (!any) {
        return tool.Refuse(
            tool.Say("set يحتاج قيمة جديدة واحدة على الأقل", "set needs at least one new value"),
            kWrongUse);
    }
    // The path, the three keys and the values go in one call, so all the fields given on one
    // command line are changed or refused together.
    const auto result = RewriteRecord(PathOf(file), *job, *level, *degree, values,
                                      {.write = {.staging = Staging::OwnTemporary},
                                       .requireMatch = true,
                                       .leaveUnchanged = true});
    if (result.error) {
        const auto* refusal = std::get_if<RewriteRefusal>(&*result.error);
        // Only this kind of refusal has its field and value read here; other refusals and scan
        // faults go on to WriteFault. The lookup with at finds the option, since values were set
        // for fields of that same map and no others.
        if (refusal && refusal->fault == RewriteFault::Value) {
            // The value at fault is named by its option.
            tool.Fault(Utf8(file), 0,
                       std::string("--") + FieldOptions().at(*refusal->field) + ": " +
                           ValueFaultText(*refusal->value, *refusal->field, tool.language));
            return tool.Refuse(tool.Say("لم يتغير شيء", "nothing changed"), kFaults);
        }
        return tool.WriteFault(Utf8(file), PathOf(file), *result.error, "لم يتغير شيء",
                               "nothing changed");
    }
    // The number comes from RewriteRecord and counts records, not the fields given.
    tool.Out(tool.Say("السجلات المعدلة: ", "records changed: ") + std::to_string(result.changed));
    return kDone;
}

// A control character as its picture (U+2400 on), so that a terminal never acts on one.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Where char is signed, the bytes of Arabic letters are negative and would pass for
        // control characters below 0x20. As unsigned they are 0x80 or more and go through
        // untouched.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // DEL has no place after the first 32 pictures; its picture is U+2421, hence 0x21.
            const unsigned picture = byte == 0x7F ? 0x21 : byte;
            // U+2400 to U+243F share these two first bytes in UTF-8, and the third is 0x80 plus
            // the offset. A tab, 0x09, becomes E2 90 89, which is U+2409; DEL becomes E2 90 A1.
            shown += "\xE2\x90";
            shown += static_cast<char>(0x80 + picture);
        } else {
            shown += c;
        }
    }
    return shown;
}

// Prints one line for each record, its columns parted by tabs. No heading is printed, so a script
// can split the lines as they come.
int Show(const Tool& tool, const QCommandLineParser& parser, const QString& file) {
    const auto job = Number(parser.value(QStringLiteral("job")));
    const auto level = Number(parser.value(QStringLiteral("level")));
    if (!job || !level) {
        return tool.Refuse(tool.Say("show يحتاج --job و--level أعدادا صحيحة",
                                    "show needs --job and --level as whole numbers"),
                           kWrongUse);
    }
    // Three outcomes are kept apart: the file could not be read, it holds no such record, or there
    // are rows to print.
    const auto rows = LevelRecords(PathOf(file), *job, *level);
    if (rows.error) {
        return tool.Fault(Utf8(file), rows.error->line, ScanFaultText(*rows.error, tool.language));
    }
    // Finding nothing is not success: it answers kFaults, so a script can tell a missing level
    // without looking at the output.
    if (rows.value.empty()) {
        return tool.Fault(
            Utf8(file), 0,
            tool.Say("لا سجل لهذا العمل والمستوى", "no record of this job and level"));
    }
    for (std::size_t i = 0; i < rows.value.size(); ++i) {
        std::string line;
        for (const Field column : kListColumns) {
            // The test of the column is needed for an empty first cell. With "" and "5" the line
            // is still empty at the second column, and without that test the tab would be lost and
            // the cells would shift left.
            if (!line.empty() || column != kListColumns.front()) line += '\t';
            // Printable also turns a tab inside a text into its picture, so the tabs left in the
            // line are the ones that part columns.
            line += Printable(rows.value.Text(i, column));
        }
        tool.Out(line);
    }
    return kDone;
}

// The job and the level as a clerk knows them, with the codes the file holds.
struct LevelNames {
    std::string job;
    std::string level;
};

// Takes the codes as the file writes them from the first record, since the records of one level
// share them. The list must not be empty, because front has no answer then.
LevelNames NamesOf(const Tool& tool, const LevelDifferences& level) {
    const ScaleRecord& record = level.records.front().record;
    const std::string jobCode = record[Field::JobCode];
    const std::string levelCode = record[Field::LevelCode];
    // The level names hang on the job type. For an unknown job the level cannot be named either,
    // so both are shown as codes.
    const JobType* job = FindJobByCode(level.job);
    if (!job) {
        return {tool.Say("رمز العمل ", "job code ") + jobCode,
                tool.Say("رمز المستوى ", "level code ") + levelCode};
    }
    // A known job can still have a level without a name. The job keeps its name then, and the
    // level alone falls back to its code.
    const auto levelName = LevelNameOf(*job, level.level);
    return {std::string(job->name),
            levelName ? std::string(job->levelCaption) + " " + std::string(*levelName)
                      : tool.Say("رمز المستوى ", "level code ") + levelCode};
}

std::string ChangeWord(const Tool& tool, RecordChange change) {
    // There is no default, so that a compiler can point out a new kind of change that has no word
    // yet. The empty return below is for a value outside the enumeration.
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

std::string DifferenceText(const FieldChange& change) {
    // No difference gives an empty text. PrintDiff then leaves out the brackets, and DiffTable
    // leaves the cell empty.
    if (!change.difference) return {};
    // A rise gets an explicit plus, so it reads as a change and not as an amount. For zero and
    // below the sign is left to AmountText.
    return (*change.difference > 0 ? "+" : "") + AmountText(*change.difference);
}

std::string LineText(std::size_t line) { return line > 0 ? std::to_string(line) : ""; }

// The fields a record holds besides its key, for a record that only one file has.
constexpr std::array kValueFields{Field::BaseSalary,          Field::TransportAllowance,
                                  Field::GrossTotal,          Field::Increment,
                                  Field::RetirementDeduction, Field::NetSalary,
                                  Field::InternalMandate,     Field::ExternalMandate};

// Prints a heading for each level and one line below it for each record. Names are the readable
// part, and the codes follow in brackets so that the records can be found in the file.
void PrintDiff(const Tool& tool, const ScaleDiff& diff) {
    const std::string empty = tool.Say("(فارغ)", "(empty)");
    // An empty field would leave a gap that is easily missed, such as "100 -> " with nothing after
    // it, so it is spelled out.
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
                    // Starts as a space and becomes the comma after the first field, so no comma
                    // follows the colon.
                    std::string separator = " ";
                    for (const Field field : kValueFields) {
                        line += separator + std::string(NameOf(field, tool.language)) + " " +
                                shown(record.record[field]);
                        separator = comma;
                    }
                    break;
                }
                // The record is in both files, possibly on different lines, so both are told. Only
                // the fields that differ are listed, not all of kValueFields.
                case RecordChange::Changed: {
                    line += " (" + oldLine + LineText(record.oldLine);
                    line += comma + newLine + LineText(record.newLine) + "):";
                    std::string separator = " ";
                    for (const FieldChange& change : record.fields) {
                        const std::string difference = DifferenceText(change);
                        // With the texts 100 and 120 and the difference "+20" this reads "NAME 100
                        // -> 120 (+20)".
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

// The same differences as PrintDiff, laid out for a spreadsheet with one row for each field. The
// heading row is there even when nothing differs.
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
            const auto row = [&](Field field, std::string oldText, std::string newText,
                                 std::string difference) {
                // The order must follow the heading above cell by cell: twelve columns, with
                // nothing but position tying a value to its title.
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
            // A changed record is complete with its differing fields. An added or removed one goes
            // on to get a row for each of the eight value fields.
            if (record.change == RecordChange::Changed) continue;
            for (const Field field : kValueFields) {
                const std::string& text = record.record[field];
                // The text stands on the side of the file that has the record. The other side and
                // the difference stay empty, as there is nothing to compare with.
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

int Diff(const Tool& tool, const QString& oldFile, const QString& newFile, bool csv,
         const QString& output) {
    // A faulty file is not compared: its faults are told as check tells them.
    const auto result = DiffScaleFiles(PathOf(oldFile), PathOf(newFile));
    if (const auto* faults = std::get_if<DiffFaults>(&result)) {
        // Pairs each file name with its own findings, old file first, so that one loop tells both.
        // Pointers spare copying the lists.
        for (const auto& [file, found] :
             {std::pair{&oldFile, &faults->oldFile}, std::pair{&newFile, &faults->newFile}}) {
            for (const Finding& fault : *found) {
                tool.Out(tool.Located(Utf8(*file), fault.line, false,
                                      FindingText(fault.what, tool.language)));
            }
        }
        // Comes once after all findings, even if one of the two files is sound.
        return tool.Refuse(tool.Say("لم يقارن الملفان لأن فيهما أخطاء (انظر check)",
                                    "the files were not compared: they have faults (see check)"),
                           kFaults);
    }
    const ScaleDiff& diff = std::get<ScaleDiff>(result);
    // Made before the choice of form, so the CSV and the printed report end with the same counts.
    const std::string summary =
        tool.Say("المستويات المتغيرة: ", "levels touched: ") + std::to_string(diff.levels.size()) +
        tool.Say("؛ السجلات المضافة: ", "; records added: ") + std::to_string(diff.added) +
        tool.Say("؛ المحذوفة: ", "; removed: ") + std::to_string(diff.removed) +
        tool.Say("؛ المعدلة: ", "; changed: ") + std::to_string(diff.changed);
    if (csv) {
        const auto table = DiffTable(tool, diff);
        // The table is ready by now, so the producer reads no file. A row that cannot be written
        // is the one failure it can report.
        const Output written = WriteOutput(output, [&](const RowWriter& writeRow) {
            return WriteCsvTable(table, writeRow) ? std::nullopt
                                                  : std::optional<RewriteError>(RewriteRefusal{
                                                        .fault = RewriteFault::CannotWrite});
        });
        if (!Written(tool, output, written)) return kFaults;
        SayCount(tool, output, summary);
    } else {
        PrintDiff(tool, diff);
        tool.Out(summary);
    }
    // Equal files answer 0 and differing ones 1, as the usual diff tools do. The 1 is a result
    // here, not a failure.
    return diff.Same() ? kDone : kFaults;
}

}  // namespace
}  // namespace nuvaro

namespace nuvaro {
namespace {

// Settles the language, reads the command line and hands over to one command, whose status it
// returns. Checks that concern the shape of the command line are made here.
int RunTool(int argc, char* argv[]) {
    PrepareStandardStreams();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvaro-scale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVARO_VERSION));
    Tool tool;
    // Comes before the parser is set up, because the description below is already chosen by
    // language.
    if (QLocale::system().language() == QLocale::Arabic) tool.language = Language::Arabic;

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(tool.Say(
        "أداة ملف البيانات awa لبرنامج نوفارو:\n"
        "  check FILE              يفحص الملف كله ويذكر كل خطأ وتنبيه\n"
        "  to-csv FILE [-o OUT]    يحوله إلى CSV لبرامج الجداول\n"
        "  from-csv IN.csv -o FILE يكتب ملف بيانات من CSV بعد فحص كل صف\n"
        "  set FILE --job J --level L --degree D [--base X] …  يعدل السجلات\n"
        "  show FILE --job J --level L  يعرض صفوف المستوى كما تعرضها القائمة\n"
        "  diff OLD NEW [--csv [-o OUT]]  يذكر ما تغير من سجلات بين ملفين",
        "The scale-file tool of Nuvaro:\n"
        "  check FILE              reads the whole file and reports every fault and warning\n"
        "  to-csv FILE [-o OUT]    writes it as CSV for spreadsheets\n"
        "  from-csv IN.csv -o FILE writes a scale file from CSV once every row is sound\n"
        "  set FILE --job J --level L --degree D [--base X] ...  changes records\n"
        "  show FILE --job J --level L  prints a level's rows as the window's list shows them\n"
        "  diff OLD NEW [--csv [-o OUT]]  reports the records that differ between two files")));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("check, to-csv, from-csv, set, show or diff"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the file to work on"));
    parser.addOption({QStringLiteral("csv"), QStringLiteral("diff: write the report as CSV")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("the file to write"),
                      QStringLiteral("file")});
    for (const char* key : {"job", "level", "degree"}) {
        parser.addOption({QString::fromLatin1(key),
                          QStringLiteral("the record's %1").arg(QLatin1String(key)),
                          QStringLiteral("number")});
    }
    // Built from FieldOptions, so the parser cannot lack an option that Set asks for.
    for (const auto& [field, option] : FieldOptions()) {
        parser.addOption(
            {QString::fromLatin1(option),
             QStringLiteral("the new %1")
                 .arg(QString::fromUtf8(std::string(NameOf(field, Language::English)))),
             QStringLiteral("text")});
    }
    // parse is used and not process, which would end the program by itself with status 1 on a bad
    // option. This way the answer is kWrongUse.
    if (!parser.parse(QCoreApplication::arguments())) {
        return tool.Refuse(parser.errorText().toStdString(), kWrongUse);
    }
    // parse does not act on help and version, so they are handled here. Both calls end the
    // program, and they come before the arguments are counted so that --help works without a
    // command.
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(kDone);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    const QStringList arguments = parser.positionalArguments();
    // value gives an empty text when there are no arguments, where indexing would go out of range.
    const QString command = arguments.value(0);
    const QString output = parser.value(QStringLiteral("output"));
    const bool diff = command == QLatin1String("diff");
    if (diff && arguments.size() == 3) {
        // The printed report goes to standard output alone. Refusing -o without --csv keeps the
        // user from waiting for a file that never comes.
        if (!output.isEmpty() && !parser.isSet(QStringLiteral("csv"))) {
            return tool.Refuse(
                tool.Say("diff يكتب في ملف مع --csv فقط", "diff writes to a file only with --csv"),
                kWrongUse);
        }
        return Diff(tool, arguments[1], arguments[2], parser.isSet(QStringLiteral("csv")), output);
    }
    // diff is named here again because "diff OLD" has two arguments like the other commands and
    // would otherwise end as an unknown command.
    if (arguments.size() != 2 || diff) {
        return tool.Refuse(
            tool.Say("الاستعمال: nuvaro-scale check|to-csv|from-csv|set|show FILE … أو diff OLD "
                     "NEW، وانظر --help",
                     "usage: nuvaro-scale check|to-csv|from-csv|set|show FILE ... or diff OLD "
                     "NEW; see --help"),
            kWrongUse);
    }
    const QString& file = arguments[1];
    if (command == QLatin1String("check")) return Check(tool, file);
    if (command == QLatin1String("to-csv")) return ToCsv(tool, file, output);
    if (command == QLatin1String("from-csv")) {
        // Unlike to-csv, this command has no way to standard output, and FromCsv counts on a named
        // file.
        if (output.isEmpty())
            return tool.Refuse(tool.Say("from-csv يحتاج -o FILE", "from-csv needs -o FILE"),
                               kWrongUse);
        return FromCsv(tool, file, output);
    }
    if (command == QLatin1String("set")) return Set(tool, parser, file);
    if (command == QLatin1String("show")) return Show(tool, parser, file);
    return tool.Refuse(tool.Say("أمر لا يعرف: ", "unknown command: ") + command.toStdString(),
                       kWrongUse);
}

}  // namespace
}  // namespace nuvaro

// Last stop for exceptions: one that left main would end the program abruptly and without a
// readable reason.
int main(int argc, char* argv[]) {
    // A failure no rule foresaw (memory, the file system) ends the tool with its words.
    try {
        return nuvaro::RunTool(argc, argv);
    } catch (const std::exception& failure) {
        // Written without Tool, which lives inside RunTool and is gone by now, so this message is
        // not translated.
        std::fprintf(stderr, "nuvaro-scale: %s\n", failure.what());
        return 1;
    }
}
