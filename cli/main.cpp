// nuvaro-scale: the scale-file tool of the administration. It checks a scale file, turns it
// into a spreadsheet and back, changes records, shows a level and compares two files, all with
// the rules of the program itself. Each command lives in a file of its own (commands.h).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "scale/system_calls.h"

namespace nuvaro::cli {
namespace {

const Command* FindCommand(const QString& name) {
    for (const auto command : kCommands) {
        if (name == QLatin1String(command().name)) return &command();
    }
    return nullptr;
}

// The names of the commands, joined.
std::string Names(const char* separator) {
    std::string names;
    for (const auto command : kCommands) {
        names += (names.empty() ? "" : separator) + std::string(command().name);
    }
    return names;
}

// The tool's own options, which every command takes.
const Words kOutputValue{"ملف", "FILE"};
const Words kOutputHelp{"الملف الذي يكتب فيه", "the file to write"};

// The options of every command, each once, in the order of the commands.
std::vector<OptionSpec> CommandOptions() {
    std::vector<OptionSpec> options;
    std::set<std::string> added;
    for (const auto command : kCommands) {
        for (const OptionSpec& option : command().options) {
            if (added.insert(option.name).second) options.push_back(option);
        }
    }
    return options;
}

// How many characters a line of UTF-8 shows: its bytes but those that go on a character.
std::size_t Shown(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The help, wholly in the tool's language: the commands, then the options.
std::string Help(const Tool& tool) {
    std::string commandLines;
    for (const auto command : kCommands) {
        commandLines.append("\n  ").append(command().name).append(" ");
        commandLines.append(tool.Say(command().usage)).append("\n      ");
        commandLines.append(tool.Say(command().summary));
    }
    std::vector<std::pair<std::string, std::string>> options{
        {"-o, --output " + tool.Say(kOutputValue), tool.Say(kOutputHelp)}};
    for (const OptionSpec& option : CommandOptions()) {
        const std::string& value = tool.Say(option.value);
        options.emplace_back("--" + std::string(option.name) + (value.empty() ? "" : " " + value),
                             tool.Say(option.help));
    }
    options.emplace_back("-h, --help", tool.Say("يعرض هذه المساعدة", "shows this help"));
    options.emplace_back("-v, --version", tool.Say("يعرض رقم الإصدار", "shows the version"));
    std::size_t width = 0;
    for (const auto& row : options) width = std::max(width, Shown(row.first));
    std::string optionLines;
    for (const auto& [option, help] : options) {
        optionLines.append("\n  ").append(option);
        optionLines.append(width + 2 - Shown(option), ' ').append(help);
    }
    return tool.Say(
               "الاستعمال: nuvaro-scale أمر … [خيارات]\n"
               "أداة ملف البيانات awa لبرنامج نوفارو: تفحصه، وتحوله إلى CSV وتعيده منه، "
               "وتعدل سجلاته، وتعرض المستوى، وتقارن بين ملفين، بقواعد البرنامج نفسها.\n\n"
               "الأوامر:",
               "Usage: nuvaro-scale COMMAND ... [OPTIONS]\n"
               "The scale-file tool of Nuvaro: it checks the scale file awa, turns it into CSV "
               "and back,\nchanges records, shows a level and compares two files, all with "
               "the rules of the program.\n\nCommands:") +
           commandLines + "\n\n" + tool.Say("الخيارات:", "Options:") + optionLines;
}

void AddOptions(QCommandLineParser& parser) {
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QString::fromStdString(kOutputHelp.english),
                      QString::fromStdString(kOutputValue.english)});
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QString()});
    for (const OptionSpec& option : CommandOptions()) {
        const QString name = QString::fromLatin1(option.name);
        const QString help = QString::fromStdString(option.help.english);
        if (option.value.english.empty()) {
            parser.addOption({name, help});
        } else {
            parser.addOption({name, help, QString::fromStdString(option.value.english)});
        }
    }
}

int RunCommand(const Tool& tool, QCommandLineParser& parser) {
    AddOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        return tool.Refuse(parser.errorText().toStdString(), kWrongUse);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        tool.Out(Help(tool));
        return kDone;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        tool.Out("nuvaro-scale " NUVARO_VERSION);
        return kDone;
    }
    QStringList arguments = parser.positionalArguments();
    const QString name = arguments.value(0);
    const Command* command = FindCommand(name);
    if (!command && arguments.size() == 2) {
        return tool.Refuse(tool.Say("أمر لا يعرف: ", "unknown command: ") + Utf8(name), kWrongUse);
    }
    if (!command || static_cast<std::size_t>(arguments.size()) != command->files + 1) {
        const std::string usage = command
                                      ? std::string(command->name) + " " + tool.Say(command->usage)
                                      : Names("|") + tool.Say(" FILE …", " FILE ...");
        return tool.Refuse(tool.Say("الاستعمال: nuvaro-scale ", "usage: nuvaro-scale ") + usage +
                               tool.Say("، وانظر --help", "; see --help"),
                           kWrongUse);
    }
    arguments.removeFirst();
    const QString output = parser.value(QStringLiteral("output"));
    // No command writes over what it reads, by any name or link.
    for (const QString& file : arguments) {
        if (!output.isEmpty() && SameFile(PathOf(file), PathOf(output))) {
            return RefuseSameFile(tool, output);
        }
    }
    return command->run({.tool = tool, .parser = parser, .files = arguments, .output = output});
}

// Runs the command the arguments name, in the language of the locale, which `tool` keeps.
int RunTool(int argc, char* argv[], Tool& tool) {
    PrepareStandardStreams();
    IgnoreFileSizeLimitSignal();
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvaro-scale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVARO_VERSION));
    if (QLocale::system().language() == QLocale::Arabic) tool.language = Language::Arabic;
    QCommandLineParser parser;
    return RunCommand(tool, parser);
}

}  // namespace
}  // namespace nuvaro::cli

int main(int argc, char* argv[]) {
    nuvaro::cli::Tool tool;
    int status = nuvaro::cli::kFaults;
    // A failure no rule foresaw (memory, the file system) ends the tool with its words.
    try {
        status = nuvaro::cli::RunTool(argc, argv, tool);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "nuvaro-scale: %s\n", failure.what());
    }
    // Last, once nothing else may write to them.
    return nuvaro::cli::EndStandardStreams(tool, status);
}
