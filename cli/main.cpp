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
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/numbers.h"
#include "scale/catalogue.h"
#include "scale/queries.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"
#include "scale/scale_csv.h"
#include "scale/scale_diff.h"

namespace nuvaro {
namespace {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFaults = 1;
constexpr int kWrongUse = 2;

struct Tool {
    Language language = Language::English;

    std::string Say(const char* arabic, const char* english) const {
        return language == Language::Arabic ? arabic : english;
    }
    void Out(const std::string& text) const { std::fputs((text + "\n").c_str(), stdout); }
    void Err(const std::string& text) const { std::fputs((text + "\n").c_str(), stderr); }
    int Refuse(const std::string& text, int status) const {
        Err(text);
        return status;
    }
};

std::filesystem::path PathOf(const QString& argument) {
    return std::filesystem::path(argument.toStdU16String());
}

std::string Utf8(const QString& text) { return text.toStdString(); }

void PrintFinding(const Tool& tool, const std::string& name, const Finding& finding,
                  const char* arabic, const char* english) {
    const std::string line = finding.line > 0 ? std::to_string(finding.line) + ":" : "";
    tool.Out(name + ":" + line + " " + tool.Say(arabic, english) + ": " +
             DescribeFinding(finding, tool.language));
}

void PrintFault(const Tool& tool, const std::string& name, const Finding& fault) {
    PrintFinding(tool, name, fault, "خطأ", "error");
}

int Check(const Tool& tool, const QString& file) {
    const CheckReport report = CheckScaleFile(PathOf(file));
    const std::string name = Utf8(file);
    for (const Finding& fault : report.faults) PrintFault(tool, name, fault);
    for (const Finding& warning : report.warnings) {
        PrintFinding(tool, name, warning, "تنبيه", "warning");
    }
    std::string levels;
    for (const auto& [job, codes] : report.levelsOfJob) {
        const JobType* type = FindJobByCode(job);
        const std::string jobName =
            type ? std::string(type->name)
                 : tool.Say("رمز ", "code ") + std::to_string(static_cast<long long>(job));
        levels += (levels.empty() ? "" : ", ") + jobName + " " + std::to_string(codes.size());
    }
    tool.Out(tool.Say("السجلات: ", "records: ") + std::to_string(report.records) +
             tool.Say("؛ المستويات: ", "; levels: ") + (levels.empty() ? "-" : levels) +
             tool.Say("؛ الأخطاء: ", "; faults: ") + std::to_string(report.faults.size()) +
             tool.Say("؛ التنبيهات: ", "; warnings: ") + std::to_string(report.warnings.size()));
    return report.faults.empty() ? kDone : kFaults;
}

// The file named by -o, or standard output without it.
class Output {
  public:
    explicit Output(const QString& name) : m_name(name) {
        if (!name.isEmpty()) m_opened.reset(std::fopen(PathOf(name).c_str(), "wb"));
    }
    std::FILE* get() const { return m_name.isEmpty() ? stdout : m_opened.get(); }
    bool IsFile() const { return !m_name.isEmpty(); }
    int Refuse(const Tool& tool) const {
        return tool.Refuse(tool.Say("تعذر إنشاء الملف ", "cannot create ") + Utf8(m_name), kFaults);
    }

  private:
    QString m_name;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_opened{nullptr, std::fclose};
};

int ToCsv(const Tool& tool, const QString& file, const QString& output) {
    const Output opened(output);
    std::FILE* out = opened.get();
    if (!out) return opened.Refuse(tool);
    if (const auto error = WriteScaleCsv(PathOf(file), out)) {
        return tool.Refuse(DescribeScanError(*error, tool.language), kFaults);
    }
    return kDone;
}

int FromCsv(const Tool& tool, const QString& csv, const QString& output) {
    const auto read = ReadScaleCsv(PathOf(csv));
    if (const auto* problems = std::get_if<std::vector<CsvProblem>>(&read)) {
        for (const CsvProblem& problem : *problems) {
            const std::string row = problem.row > 0 ? std::to_string(problem.row) + ":" : "";
            tool.Err(Utf8(csv) + ":" + row + " " + tool.Say("خطأ", "error") + ": " +
                     DescribeCsvProblem(problem, tool.language));
        }
        return tool.Refuse(tool.Say("لم يكتب شيء", "nothing was written"), kFaults);
    }
    const auto& records = std::get<0>(read);
    if (const auto error = WriteScaleFile(PathOf(output), records)) {
        return tool.Refuse(DescribeRewriteError(*error, tool.language), kFaults);
    }
    tool.Out(tool.Say("كتبت السجلات: ", "records written: ") + std::to_string(records.size()));
    return kDone;
}

std::optional<std::int16_t> Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < -32768 || value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// The options of `set` that give a field a new value.
const std::map<Field, const char*>& FieldOptions() {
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

int Set(const Tool& tool, const QCommandLineParser& parser, const QString& file) {
    const auto job = Number(parser.value(QStringLiteral("job")));
    const auto level = Number(parser.value(QStringLiteral("level")));
    const auto degree = Number(parser.value(QStringLiteral("degree")));
    if (!job || !level || !degree) {
        return tool.Refuse(tool.Say("set يحتاج --job و--level و--degree أعدادا صحيحة",
                                    "set needs --job, --level and --degree as whole numbers"),
                           kWrongUse);
    }
    NewFieldValues values;
    bool any = false;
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
    const auto result =
        RewriteRecord(PathOf(file), *job, *level, *degree, values,
                      {.write = {.staging = Staging::OwnTemporary}, .requireMatch = true});
    if (result.error)
        return tool.Refuse(DescribeRewriteError(*result.error, tool.language), kFaults);
    tool.Out(tool.Say("السجلات المعدلة: ", "records changed: ") + std::to_string(result.changed));
    return kDone;
}

int Show(const Tool& tool, const QCommandLineParser& parser, const QString& file) {
    const auto job = Number(parser.value(QStringLiteral("job")));
    const auto level = Number(parser.value(QStringLiteral("level")));
    if (!job || !level) {
        return tool.Refuse(tool.Say("show يحتاج --job و--level أعدادا صحيحة",
                                    "show needs --job and --level as whole numbers"),
                           kWrongUse);
    }
    const auto rows = LevelRecords(PathOf(file), *job, *level);
    if (rows.error) return tool.Refuse(DescribeScanError(*rows.error, tool.language), kFaults);
    for (std::size_t i = 0; i < rows.value.size(); ++i) tool.Out(std::string(rows.value.Row(i)));
    return kDone;
}

// The job and the level as a clerk knows them, with the codes the file holds.
struct LevelNames {
    std::string job;
    std::string level;
};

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

std::string DifferenceText(const FieldChange& change) {
    if (!change.difference) return {};
    return (*change.difference > 0 ? "+" : "") + AmountText(*change.difference);
}

std::string LineText(std::size_t line) { return line > 0 ? std::to_string(line) : ""; }

// The fields a record holds besides its key, for a record that only one file has.
constexpr std::array kValueFields{Field::BaseSalary,          Field::TransportAllowance,
                                  Field::GrossTotal,          Field::Increment,
                                  Field::RetirementDeduction, Field::NetSalary,
                                  Field::InternalMandate,     Field::ExternalMandate};

void PrintDiff(const Tool& tool, const ScaleDiff& diff) {
    const std::string empty = tool.Say("(فارغ)", "(empty)");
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
                    for (const Field field : kValueFields) {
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
            if (record.change == RecordChange::Changed) continue;
            for (const Field field : kValueFields) {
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

int Diff(const Tool& tool, const QString& oldFile, const QString& newFile, bool csv,
         const QString& output) {
    // A faulty file is not compared: its faults are told as check tells them.
    bool faulty = false;
    for (const QString& file : {oldFile, newFile}) {
        const CheckReport report = CheckScaleFile(PathOf(file));
        for (const Finding& fault : report.faults) PrintFault(tool, Utf8(file), fault);
        faulty = faulty || !report.faults.empty();
    }
    if (faulty) {
        return tool.Refuse(tool.Say("لم يقارن الملفان لأن فيهما أخطاء (انظر check)",
                                    "the files were not compared: they have faults (see check)"),
                           kFaults);
    }
    const auto result = DiffScaleFiles(PathOf(oldFile), PathOf(newFile));
    if (const auto* fault = std::get_if<DiffFault>(&result)) {
        return tool.Refuse(Utf8(fault->inNewFile ? newFile : oldFile) + ": " +
                               DescribeScanError(fault->error, tool.language),
                           kFaults);
    }
    const ScaleDiff& diff = std::get<ScaleDiff>(result);
    const std::string summary =
        tool.Say("المستويات المتغيرة: ", "levels touched: ") + std::to_string(diff.levels.size()) +
        tool.Say("؛ السجلات المضافة: ", "; records added: ") + std::to_string(diff.added) +
        tool.Say("؛ المحذوفة: ", "; removed: ") + std::to_string(diff.removed) +
        tool.Say("؛ المعدلة: ", "; changed: ") + std::to_string(diff.changed);
    if (csv) {
        const Output opened(output);
        if (!opened.get()) return opened.Refuse(tool);
        if (!WriteCsvTable(opened.get(), DiffTable(tool, diff))) {
            return tool.Refuse(tool.Say("تعذرت كتابة التقرير", "the report could not be written"),
                               kFaults);
        }
        if (opened.IsFile()) tool.Out(summary);
    } else {
        PrintDiff(tool, diff);
        tool.Out(summary);
    }
    return diff.Same() ? kDone : kFaults;
}

}  // namespace
}  // namespace nuvaro

namespace nuvaro {
namespace {

int RunTool(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvaro-scale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVARO_VERSION));
    Tool tool;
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
    for (const auto& [field, option] : FieldOptions()) {
        parser.addOption(
            {QString::fromLatin1(option),
             QStringLiteral("the new %1")
                 .arg(QString::fromUtf8(std::string(NameOf(field, Language::English)))),
             QStringLiteral("text")});
    }
    if (!parser.parse(QCoreApplication::arguments())) {
        return tool.Refuse(parser.errorText().toStdString(), kWrongUse);
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(kDone);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    const QString output = parser.value(QStringLiteral("output"));
    const bool diff = command == QLatin1String("diff");
    if (diff && arguments.size() == 3) {
        if (!output.isEmpty() && !parser.isSet(QStringLiteral("csv"))) {
            return tool.Refuse(
                tool.Say("diff يكتب في ملف مع --csv فقط", "diff writes to a file only with --csv"),
                kWrongUse);
        }
        return Diff(tool, arguments[1], arguments[2], parser.isSet(QStringLiteral("csv")), output);
    }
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

int main(int argc, char* argv[]) {
    // A failure no rule foresaw (memory, the file system) ends the tool with its words.
    try {
        return nuvaro::RunTool(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "nuvaro-scale: %s\n", failure.what());
        return 1;
    }
}
