// history FILE [--show N [--csv [-o OUT]]]: the changes kept of a scale file, newest first, or
// what one of them changed.
#include <QDateTime>
#include <optional>
#include <string>
#include <variant>

#include "cli/commands.h"
#include "cli/diff_report.h"
#include "cli/history_keeping.h"
#include "scale/scale_history.h"

namespace nuvaro::cli {
namespace {

// What a change did, as diff's summary counts it, without the counts that are 0.
std::string SummaryText(const Tool& tool, const HistoryEntry& entry) {
    // No summary means that no comparison was made, which differs from one that found nothing:
    // that reads "levels touched: 0".
    if (!entry.summary) {
        return tool.Say("لم يقارن: في أحد الملفين أخطاء", "not compared: a file has faults");
    }
    const ChangeSummary& summary = *entry.summary;
    std::string text =
        tool.Say("المستويات المتغيرة: ", "levels touched: ") + std::to_string(summary.levels);
    // Each part brings its own separator, so a count left out leaves no gap: 2 levels with 0
    // added, 3 removed and 1 changed read as "levels touched: 2; records removed: 3; records
    // changed: 1".
    const auto add = [&](std::size_t count, const char* arabic, const char* english) {
        if (count > 0) text += tool.Say(arabic, english) + std::to_string(count);
    };
    add(summary.added, "؛ السجلات المضافة: ", "; records added: ");
    add(summary.removed, "؛ السجلات المحذوفة: ", "; records removed: ");
    add(summary.changed, "؛ السجلات المعدلة: ", "; records changed: ");
    return text;
}

// Number, local date and time, user and command, TAB-joined.
std::string EntryText(const Tool& tool, const HistoryEntry& entry) {
    const QString when =
        QDateTime::fromSecsSinceEpoch(entry.time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return std::to_string(entry.number) + "\t" + Utf8(when) + "\t" +
           tool.Name(Printable(entry.user)) + "\t" + tool.Name(Printable(entry.command));
}

// A path in UTF-8, whatever letters it holds.
std::string NameOf(const std::filesystem::path& path) {
    // Goes through UTF-16, which is what a QString holds, rather than path.string(), whose
    // encoding depends on the platform.
    return Utf8(QString::fromStdU16String(path.u16string()));
}

std::string NoVersionText(const Tool& tool) {
    return RewriteRefusalText({.fault = RewriteFault::NoSuchVersion}, "", tool.language);
}

// Prints why the history cannot be read and then answers nothing, so the caller only has to return
// a status. Each fault other than Damaged is told as a lack of permission; a new HistoryFault
// would need a branch of its own.
std::optional<History> Read(const Tool& tool, const QString& file) {
    History history = ReadHistory(PathOf(file));
    if (!history.fault) return history;
    const std::string folder = tool.Name(NameOf(HistoryFolderOf(history.file)));
    tool.Fault(
        Utf8(file), 0,
        *history.fault == HistoryFault::Damaged
            ? tool.Say("تعذرت قراءة فهرس سجل تغييراته في ", "the index of its history in ") +
                  folder + tool.Say("", " cannot be read")
            : tool.Say("لا يسمح لك بقراءة سجل تغييراته في ", "you may not read its history in ") +
                  folder);
    return std::nullopt;
}

int Show(const Invocation& invocation, const History& history, std::uint64_t number) {
    const Tool& tool = invocation.tool;
    const QString& file = invocation.files[0];
    const auto version = history.VersionOf(number);
    const auto after = history.AfterOf(number);
    // A change is shown by comparing the version it replaced with what came after it, so both must
    // be found.
    if (!version || !after) return tool.Fault(Utf8(file), 0, NoVersionText(tool));
    // The result is used without a test for end(), so it relies on the lookups above having
    // answered only for a number that is among the entries.
    const HistoryEntry& entry =
        *std::find_if(history.entries.begin(), history.entries.end(),
                      [number](const HistoryEntry& kept) { return kept.number == number; });
    const bool csv = invocation.parser.isSet(QStringLiteral("csv"));
    // Left out with --csv, where a line of text would stand ahead of the table's heading row.
    if (!csv) tool.Out(EntryText(tool, entry));
    // entry.after is the fingerprint kept with the change. Where it no longer matches, the content
    // compared is not what the change left behind; that is told as a warning and the report still
    // follows.
    if (FingerprintOf(*after) != entry.after) {
        tool.Err(tool.Located(
            Utf8(file), 0, true,
            tool.Say("تغير الملف بعد هذا التغيير دون سجل (من نافذة البرنامج أو باليد)، فيقارن "
                     "التقرير بما صار إليه",
                     "the file changed after this change without the history (in the program's "
                     "window, or by hand); the report compares with what it became")));
    }
    // Where the later side is the scale file itself, it is named as the user typed it; a kept
    // version is named by its path.
    const std::string afterName = *after == history.file ? Utf8(file) : NameOf(*after);
    const Comparison compared = CompareScaleFiles(tool, {*version, NameOf(*version)},
                                                  {*after, afterName}, csv, invocation.output);
    // Files that differ give kFaults, but a difference is just what a change is expected to show,
    // so a report made counts as success. The comparison's own status passes through only when no
    // report was made.
    return compared.reported ? kDone : compared.status;
}

int HistoryOf(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QString& file = invocation.files[0];
    const QCommandLineParser& parser = invocation.parser;
    const bool show = parser.isSet(QStringLiteral("show"));
    // Without --show there is no report for --csv or -o to shape. RefuseOutputWithoutCsv prints a
    // message of its own, and it runs only where the first test is false.
    if ((!show && (parser.isSet(QStringLiteral("csv")) || !invocation.output.isEmpty())) ||
        RefuseOutputWithoutCsv(tool, invocation, "history")) {
        return tool.Refuse(tool.Say("history يكتب التقرير مع --show N فقط، وفي ملف مع --csv فقط",
                                    "history writes a report only with --show N, and to a file "
                                    "only with --csv"),
                           kWrongUse);
    }
    // The number is checked before the history is read, so a mistyped one ends as wrong use
    // whatever state the history is in.
    const auto number = show ? VersionNumber(parser.value(QStringLiteral("show"))) : std::nullopt;
    if (show && !number) {
        return tool.Refuse(tool.Say("--show يحتاج رقم تغيير كما يذكره history",
                                    "--show needs the number of a change, as history lists it"),
                           kWrongUse);
    }
    const auto history = Read(tool, file);
    if (!history) return kFaults;
    if (show) return Show(invocation, *history, *number);
    if (history->entries.empty()) {
        tool.Out(tool.Name(Utf8(file)) +
                 tool.Say(": لم يحفظ له تغيير", ": no change of it is kept"));
        return kDone;
    }
    // The entries are walked backwards to list the newest first; each line is EntryText's four
    // cells with the summary as a fifth.
    for (auto entry = history->entries.rbegin(); entry != history->entries.rend(); ++entry) {
        tool.Out(EntryText(tool, *entry) + "\t" + SummaryText(tool, *entry));
    }
    return kDone;
}

}  // namespace

const Command& HistoryCommand() {
    static const Command command{
        .name = "history",
        .files = 1,
        .usage = {"ملف [--show رقم [--csv [-o ناتج]]]", "FILE [--show N [--csv [-o OUT]]]"},
        .summary = {"يذكر تغييرات الملف المحفوظة، أو ما غيره أحدها",
                    "lists the changes kept of the file, or what one of them changed"},
        .options = {{.name = "show",
                     .value = {"رقم", "number"},
                     .help = {"history: ما غيره هذا التغيير، كما يذكره diff",
                              "history: what this change did, as diff reports it"}}},
        .run = HistoryOf};
    return command;
}

}  // namespace nuvaro::cli
