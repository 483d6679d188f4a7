// set FILE --job J --level L --degree D [--base X] ...: new values for the records of a degree.
#include <array>
#include <variant>

#include "cli/commands.h"
#include "cli/history_keeping.h"
#include "scale/field_value.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"

namespace nuvaro::cli {
namespace {

// The option of each changeable field, in the order of kChangeableFields.
constexpr std::array<const char*, kChangeableFields.size()> kFieldOptions{
    "base", "transport",        "total",           "increment", "retirement",
    "net",  "internal-mandate", "external-mandate"};

// Looks up by position: the index of the field in kChangeableFields is the index of its option.
// The two arrays must therefore keep one order.
const char* OptionOf(Field field) {
    for (std::size_t i = 0; i < kChangeableFields.size(); ++i) {
        if (kChangeableFields[i] == field) return kFieldOptions[i];
    }
    // An unknown field gives an empty text and not a null pointer, which callers would turn into a
    // std::string.
    return "";
}

int Set(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QCommandLineParser& parser = invocation.parser;
    const QString& file = invocation.files[0];
    const auto job = Number(parser.value(QStringLiteral("job")));
    const auto level = Number(parser.value(QStringLiteral("level")));
    const auto degree = Number(parser.value(QStringLiteral("degree")));
    // A key that is missing and one that is no valid number look the same here, as both come back
    // without a value.
    if (!job || !level || !degree) {
        return tool.Refuse(tool.Say("set يحتاج --job و--level و--degree أعدادا صحيحة",
                                    "set needs --job, --level and --degree as whole numbers"),
                           kWrongUse);
    }
    NewFieldValues values;
    bool any = false;
    for (const Field field : kChangeableFields) {
        const QString option = QString::fromLatin1(OptionOf(field));
        // isSet and not the text decides, so an option given with an empty text still counts as a
        // new value.
        if (parser.isSet(option)) {
            values.Set(field, Utf8(parser.value(option)));
            any = true;
        }
    }
    if (!any) {
        return tool.Refuse(
            tool.Say("set يحتاج قيمة جديدة واحدة على الأقل", "set needs at least one new value"),
            kWrongUse);
    }
    // Comes after the checks of the keys and values, so a wrong command line ends before any
    // keeping is set up.
    const auto keeping = Keeping::For(invocation);
    if (!keeping) return kWrongUse;
    // The staging choice is passed through keeping, so the rewrite and the keeping of the old
    // version share one set of write options.
    const auto result =
        RewriteRecord(PathOf(file), *job, *level, *degree, values,
                      {.write = keeping->Options({.staging = Staging::OwnTemporary}),
                       .requireMatch = true,
                       .leaveUnchanged = true});
    if (result.error) {
        const auto* refusal = std::get_if<RewriteRefusal>(&*result.error);
        // Only a refusal of this kind has its field and value read. Other failures go on below,
        // where a hint about the keeping may follow.
        if (refusal && refusal->fault == RewriteFault::Value) {
            // The value at fault is named by its option.
            tool.Fault(Utf8(file), 0,
                       std::string("--") + OptionOf(*refusal->field) + ": " +
                           ValueFaultText(*refusal->value, *refusal->field, tool.language));
            return tool.Refuse(tool.Say("لم يتغير شيء", "nothing changed"), kFaults);
        }
        // Why is applied to the error for the message and again for the hint, so both speak of the
        // same cause.
        const int status = tool.WriteFault(Utf8(file), PathOf(file), keeping->Why(*result.error),
                                           "لم يتغير شيء", "nothing changed");
        keeping->Hint(tool, keeping->Why(*result.error));
        return status;
    }
    // The order matters to the reader: first what was done, then what was kept, then the warnings.
    // Those do not alter the status, as the change has been made.
    SayWritten(tool, file, RecordsDone(tool, result.changed, "عدل", "changed"));
    keeping->Tell(tool, Utf8(file));
    // What check would say of the records changed.
    TellWarnings(tool, file, CheckDegree(PathOf(file), *job, *level, *degree));
    return kDone;
}

// The keys come first, then the new values, then the shared history options. Names come from
// OptionOf, as in Set, so what is declared and what is asked for cannot drift apart.
std::vector<OptionSpec> SetOptions() {
    std::vector<OptionSpec> options{KeyOption("job"), KeyOption("level"), KeyOption("degree")};
    for (const Field field : kChangeableFields) {
        options.push_back({.name = OptionOf(field),
                           .value = {"نص", "text"},
                           .help = {"قيمة جديدة: " + std::string(NameOf(field, Language::Arabic)),
                                    "the new " + std::string(NameOf(field, Language::English))}});
    }
    // Held in a variable because begin and end must belong to the same list; two calls could give
    // two separate ones.
    const auto history = HistoryOptions();
    options.insert(options.end(), history.begin(), history.end());
    return options;
}

}  // namespace

const Command& SetCommand() {
    // SetOptions runs once, when the command is first asked for, and its list lives as long as the
    // program.
    static const Command command{
        .name = "set",
        .files = 1,
        .usage = {"ملف --job عمل --level مستوى --degree درجة [--base قيمة] …",
                  "FILE --job J --level L --degree D [--base X] ..."},
        .summary = {"يعطي سجلات العمل والمستوى والدرجة قيما جديدة",
                    "gives the records of a job, level and degree new values"},
        .options = SetOptions(),
        .run = Set};
    return command;
}

}  // namespace nuvaro::cli
