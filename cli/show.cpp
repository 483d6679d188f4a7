// show FILE --job J --level L: a level's rows as the window's list shows them.
#include "cli/commands.h"
#include "scale/queries.h"

namespace nuvaro::cli {
namespace {

// A control character as its picture (U+2400 on), so that a terminal never acts on one.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // A plain char may be signed. Without this cast a byte of a UTF-8 letter, 0x80 or above,
        // could be negative, pass the test below 0x20 and be garbled.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The last byte counts from 0x80, so TAB (0x09) ends in 0x89, U+2409. DEL is outside
            // that run and takes 0x21, which gives 0xA1, U+2421.
            const unsigned picture = byte == 0x7F ? 0x21 : byte;
            shown += "\xE2\x90";
            shown += static_cast<char>(0x80 + picture);
        } else {
            shown += c;
        }
    }
    return shown;
}

int Show(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QCommandLineParser& parser = invocation.parser;
    const QString& file = invocation.files[0];
    const auto job = Number(parser.value(QStringLiteral("job")));
    const auto level = Number(parser.value(QStringLiteral("level")));
    if (!job || !level) {
        return tool.Refuse(tool.Say("show يحتاج --job و--level أعدادا صحيحة",
                                    "show needs --job and --level as whole numbers"),
                           kWrongUse);
    }
    const auto rows = LevelRecords(PathOf(file), *job, *level);
    if (rows.error) {
        return tool.Fault(Utf8(file), rows.error->line, ScanFaultText(*rows.error, tool.language));
    }
    // A level without records ends as a fault rather than as empty output. No line is to blame, so
    // 0 is passed for it.
    if (rows.value.empty()) {
        return tool.Fault(
            Utf8(file), 0,
            tool.Say("لا سجل لهذا العمل والمستوى", "no record of this job and level"));
    }
    for (std::size_t i = 0; i < rows.value.size(); ++i) {
        std::string line;
        for (const Field column : kListColumns) {
            // The test on the column keeps the tab after an empty first value: "" and then "110"
            // gives "\t110", so later values stay in their columns.
            if (!line.empty() || column != kListColumns.front()) line += '\t';
            line += Printable(rows.value.Text(i, column));
        }
        tool.Out(line);
    }
    return kDone;
}

}  // namespace

const Command& ShowCommand() {
    // Built once, on the first call, and kept to the end of the program, so the reference stays
    // valid. Show takes files[0] without a check and relies on the count of 1 declared here.
    static const Command command{.name = "show",
                                 .files = 1,
                                 .usage = {"ملف --job عمل --level مستوى", "FILE --job J --level L"},
                                 .summary = {"يعرض صفوف المستوى كما تعرضها القائمة",
                                             "prints a level's rows as the window's list shows "
                                             "them"},
                                 .options = {KeyOption("job"), KeyOption("level")},
                                 .run = Show};
    return command;
}

}  // namespace nuvaro::cli
