#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <string_view>

#include "scale/scale_file.h"
#include "scale/system_calls.h"
#include "ui/common/desktop_platform.h"
#include "ui/common/qt_text.h"
#include "ui/program/program.h"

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

// Where the program reads its scale file: beside itself, and when installed through a link to
// the configuration file.
QString ScaleFileText(bool arabic) {
    const QFileInfo scale(QString::fromStdU16String(
        nuvaro::ScaleFilePath(nuvaro::ToPath(nuvaro::DesktopPlatform().ProgramFolder()))
            .u16string()));
    QString text = arabic ? QStringLiteral("ملف البيانات awa بجانب البرنامج: ")
                          : QStringLiteral("The scale file awa lies beside the program: ");
    text += QDir::toNativeSeparators(scale.absoluteFilePath());
    if (scale.isSymLink()) {
        text += arabic ? QStringLiteral("، وهو رابط إلى ") : QStringLiteral(", a link to ");
        text += QDir::toNativeSeparators(scale.symLinkTarget());
    }
    return text + QStringLiteral(".");
}

int AnswerHelpOrVersion(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVARO_VERSION));
    const bool arabic = QLocale::system().language() == QLocale::Arabic;
    // Qt's own words of the help ("Usage:", the version option) in Arabic too.
    QTranslator qtTexts;
    if (arabic && nuvaro::LoadQtArabicTexts(qtTexts)) QCoreApplication::installTranslator(&qtTexts);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        (arabic ? QStringLiteral("نوفارو: سلالم رواتب المعلمين والموظفين والمستخدمين والعمال، "
                                 "وحساب التقاعد ونهاية الخدمة والتصفية وبدلات المتعاقدين.\n")
                : QStringLiteral("Nuvaro: the salary scales of teachers, employees, staff members "
                                 "and workers, and their pensions, end-of-service awards, "
                                 "liquidations and contract allowances.\n")) +
        ScaleFileText(arabic));
    // Qt's own help option would offer --help-all, which answers nothing more here.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        arabic ? QStringLiteral("يعرض هذه المساعدة.") : QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(QCoreApplication::arguments());  // any other argument is ignored
    if (parser.isSet(version) && !parser.isSet(help)) parser.showVersion();
    parser.showHelp(0);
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
    nuvaro::IgnoreFileSizeLimitSignal();  // past `ulimit -f` a save fails and says so
    QApplication application(argc, argv);
    const nuvaro::ProgramLook look;
    nuvaro::DesktopPlatform platform;
    return nuvaro::RunProgram(platform);
}
