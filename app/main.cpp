#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "desktop_platform.h"
#include "fonts.h"
#include "pictures.h"
#include "program_state.h"
#include "program_windows.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nuvaro"));
    QApplication::setWindowIcon(nuvaro::ProgramIcon());
    // Qt's own texts (the edit menu of the text boxes, for one) in Arabic.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    nuvaro::InstallFontSubstitutes();

    nuvaro::DesktopPlatform platform;
    nuvaro::ProgramState program;
    nuvaro::ProgramWindows windows(platform, program);
    if (!windows.ShowMainWindow()) return 0;
    const int status = QApplication::exec();
    qDeleteAll(QApplication::topLevelWidgets());
    return status;
}
