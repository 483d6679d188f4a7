// nuvaro-scale: the scale-file tool of the administration. It checks a scale file, turns it
// into a spreadsheet and back, changes records and shows a level, all with the rules of the
// program itself.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "scale/catalogue.h"
#include "scale/queries.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"
#include "scale/scale_csv.h"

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

int Check(const Tool& tool, const QString& file) {
    const CheckReport report = CheckScaleFile(PathOf(file));
    const std::string name = Utf8(file);
    const auto print = [&](const Finding& finding, const char* arabic, const char* english) {
        const std::string line = finding.line > 0 ? std::to_string(finding.line) + ":" : "";
        tool.Out(name + ":" + line + " " + tool.Say(arabic, english) + ": " +
                 DescribeFinding(finding, tool.language));
    };
    for (const Finding& fault : report.faults) print(fault, "خطأ", "error");
    for (const Finding& warning : report.warnings) print(warning, "تنبيه", "warning");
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

int ToCsv(const Tool& tool, const QString& file, const QString& output) {
    std::FILE* out = stdout;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
    if (!output.isEmpty()) {
        opened.reset(std::fopen(PathOf(output).c_str(), "wb"));
        if (!opened)
            return tool.Refuse(tool.Say("تعذر إنشاء الملف ", "cannot create ") + Utf8(output),
                               kFaults);
        out = opened.get();
    }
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
        "  show FILE --job J --level L  يعرض صفوف المستوى كما تعرضها القائمة",
        "The scale-file tool of Nuvaro:\n"
        "  check FILE              reads the whole file and reports every fault and warning\n"
        "  to-csv FILE [-o OUT]    writes it as CSV for spreadsheets\n"
        "  from-csv IN.csv -o FILE writes a scale file from CSV once every row is sound\n"
        "  set FILE --job J --level L --degree D [--base X] ...  changes records\n"
        "  show FILE --job J --level L  prints a level's rows as the window's list shows them")));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("check, to-csv, from-csv, set or show"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the file to work on"));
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
    if (arguments.size() != 2) {
        return tool.Refuse(
            tool.Say("الاستعمال: nuvaro-scale check|to-csv|from-csv|set|show FILE …، وانظر --help",
                     "usage: nuvaro-scale check|to-csv|from-csv|set|show FILE ...; see --help"),
            kWrongUse);
    }
    const QString& file = arguments[1];
    const QString output = parser.value(QStringLiteral("output"));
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
