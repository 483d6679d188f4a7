#include "ui/program/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QWidget>

#include "ui/common/pictures.h"
#include "ui/common/program_state.h"
#include "ui/program/program_navigator.h"

namespace nuvaro {
namespace {

// Gives the windows the icon's larger sizes once the first of them has painted: a title bar
// and a task switcher show the small ones, and handing the large ones to the window system
// would hold the first window back.
class LargeIconsAfterFirstPaint final : public QObject {
  public:
    LargeIconsAfterFirstPaint() { QApplication::instance()->installEventFilter(this); }
    Q_DISABLE_COPY_MOVE(LargeIconsAfterFirstPaint)
    ~LargeIconsAfterFirstPaint() override = default;

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(ProgramIcon()); });
        }
        return false;
    }
};

}  // namespace

ProgramLook::ProgramLook() : m_largeIcons(std::make_unique<LargeIconsAfterFirstPaint>()) {
    QApplication::setApplicationName(QStringLiteral("Nuvaro"));
    // The desktop entry's name: a Wayland desktop matches the window to its launcher by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.nuvaro"));
    QApplication::setWindowIcon(ProgramIcon(kSmallIconSize));
    // Qt's own texts (the edit menu of the text boxes, for one) in Arabic.
    if (LoadQtArabicTexts(m_qtTexts)) QApplication::installTranslator(&m_qtTexts);
    InstallFontSubstitutes();
    // The application's font is the windows' own: what Qt resolves for the first text it lays
    // out then serves the form too, and is not looked for twice.
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleStrategy(QFont::NoFontMerging);
    QApplication::setFont(m_standIns.Resolved(font));
}

ProgramLook::~ProgramLook() { QApplication::removeTranslator(&m_qtTexts); }

bool LoadQtArabicTexts(QTranslator& texts) {
    return texts.load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

int RunProgram(Platform& platform) {
    ProgramState program;
    ProgramNavigator windows(platform, program);
    if (!windows.ShowMainWindow()) return 0;
    const int status = QApplication::exec();
    DeleteRemainingWindows();
    return status;
}

void DeleteRemainingWindows() {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget()) windows << window;
    }
    qDeleteAll(windows);
}

}  // namespace nuvaro
