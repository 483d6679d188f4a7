// nuvaro-scale: the scale-file tool of the administration. It checks a scale file, turns it
// into a spreadsheet and back, changes records, shows a level and compares two files, all with
// the rules of the program itself. Each command lives in a file of its own (commands.h).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <set>
#include <string>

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

// The commands, one a line, for the help.
std::string CommandList(const Tool& tool) {
    std::string list =
        tool.Say("أداة ملف البيانات awa لبرنامج نوفارو:", "The scale-file tool of Nuvaro:");
    for (const auto command : kCommands) {
        const std::string usage = std::string(command().name) + " " + tool.Say(command().usage);
        list += "\n  " + usage + std::string(usage.size() < 22 ? 24 - usage.size() : 2, ' ') +
                tool.Say(command().summary);
    }
    return list;
}

void AddOptions(QCommandLineParser& parser) {
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("the file to write"),
                      QStringLiteral("file")});
    std::set<std::string> added;
    for (const auto command : kCommands) {
        for (const OptionSpec& option : command().options) {
            if (!added.insert(option.name).second) continue;
            const QString name = QString::fromLatin1(option.name);
            const QString help = QString::fromStdString(option.help.english);
            if (option.value.english.empty()) {
                parser.addOption({name, help});
            } else {
                parser.addOption({name, help, QString::fromStdString(option.value.english)});
            }
        }
    }
}

int RunCommand(const Tool& tool, QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromStdString(CommandList(tool)));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QString::fromStdString(Names("|")));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the file to work on"));
    AddOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        return tool.Refuse(parser.errorText().toStdString(), kWrongUse);
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(kDone);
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

int RunTool(int argc, char* argv[]) {
    PrepareStandardStreams();
    IgnoreFileSizeLimitSignal();
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvaro-scale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVARO_VERSION));
    Tool tool;
    if (QLocale::system().language() == QLocale::Arabic) tool.language = Language::Arabic;
    QCommandLineParser parser;
    return EndStandardStreams(tool, RunCommand(tool, parser));
}

}  // namespace
}  // namespace nuvaro::cli

int main(int argc, char* argv[]) {
    // A failure no rule foresaw (memory, the file system) ends the tool with its words.
    try {
        return nuvaro::cli::RunTool(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "nuvaro-scale: %s\n", failure.what());
        return 1;
    }
}
