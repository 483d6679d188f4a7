#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <cstring>
#include <string_view>

#include "ui/common/desktop_platform.h"
#include "ui/windows/program.h"

namespace {

// --help and --version answer without a display; every other argument is ignored.
bool AsksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help" || argument == "-v" ||
            argument == "--version") {
            return true;
        }
    }
    return false;
}

int AnswerHelpOrVersion(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVARO_VERSION));
    const bool arabic = QLocale::system().language() == QLocale::Arabic;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        arabic ? QStringLiteral("نوفارو: سلالم رواتب المعلمين والموظفين والمستخدمين والعمال، "
                                "وحساب التقاعد ونهاية الخدمة والتصفية وبدلات المتعاقدين.\n"
                                "ملف البيانات awa بجانب البرنامج.")
               : QStringLiteral("Nuvaro: the salary scales of teachers, employees, staff members "
                                "and workers, and their pensions, end-of-service awards, "
                                "liquidations and contract allowances.\n"
                                "The scale file awa lies beside the program."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);  // shows the help or the version and ends
    return 0;
}

// Without XDG_RUNTIME_DIR Qt warns at start and makes a folder of its own; the program makes
// that folder itself, as private as Qt would, and says nothing.
void ProvideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") +
                           qEnvironmentVariable("USER", QStringLiteral("nuvaro"));
    if (QDir().mkpath(folder) &&
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (AsksForHelpOrVersion(argc, argv)) return AnswerHelpOrVersion(argc, argv);
    ProvideRuntimeFolder();
    QApplication application(argc, argv);
    const nuvaro::ProgramLook look;
    nuvaro::DesktopPlatform platform;
    return nuvaro::RunProgram(platform);
}
