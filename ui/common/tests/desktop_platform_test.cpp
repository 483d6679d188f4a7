#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include <QApplication>

#include "ui/common/desktop_platform.h"

using namespace nuvaro;

#ifdef Q_OS_UNIX
namespace {

// The width a button draws its caption in: inside its frame, beside its icon, and beside its
// mark for an option button or a check box.
int CaptionRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement contents =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
        : qobject_cast<QCheckBox*>(button)  ? QStyle::SE_CheckBoxContents
                                            : QStyle::SE_PushButtonContents;
    if (!qobject_cast<QPushButton*>(button) && contents == QStyle::SE_PushButtonContents) {
        return button->width();
    }
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->style()->subElementRect(contents, &option, button).width() - icon;
}

}  // namespace
#endif

class DesktopPlatformTest : public QObject {
    Q_OBJECT

  private slots:
#ifdef Q_OS_UNIX
    void exportsToTheDocumentsOfHome() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        QCOMPARE(DesktopPlatform().ExportFolder(), home.path() + "/Documents");
    }
    void withoutHomeExportsToTheAccountsHomeNeverTheRoot() {
        const passwd* account = ::getpwuid(::getuid());
        QVERIFY(account);
        const QString expected =
            QDir(QString::fromLocal8Bit(account->pw_dir)).filePath("Documents");
        for (const bool unset : {true, false}) {
            if (unset) {
                qunsetenv("HOME");
            } else {
                qputenv("HOME", "");
            }
            QCOMPARE(DesktopPlatform().ExportFolder(), expected);
        }
    }
#endif
#ifdef Q_OS_WIN
    void exportsToTheShellsDocumentsFolder() {
        qputenv("HOME", "C:/elsewhere");  // no part of it on Windows
        const QString folder = DesktopPlatform().ExportFolder();
        QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(QDir(folder).exists());
    }
    void theShellRunsTheDefaultActionOfAFile() {
        // A command file's default action is to run: it leaves a mark beside itself.
        QTemporaryDir folder;
        const QString named = folder.path() + "/قائمة المعلمين";
        QVERIFY(QDir().mkpath(named));
        QFile script(named + "/open me.cmd");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("@echo opened> \"%~dp0opened.txt\"\r\n");
        script.close();
        DesktopPlatform().OpenWithShell(QUrl::fromLocalFile(script.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(named + "/opened.txt"), 30000);
        QTRY_VERIFY(QDir(named).removeRecursively());  // once the command has let it go
    }
#endif
    void theProgramFolderIsThatOfTheProgramsFile() {
        const QString started = QDir::currentPath();
        QDir::setCurrent(QDir::rootPath());
        const QString folder = DesktopPlatform().ProgramFolder();
        QDir::setCurrent(started);
        QCOMPARE(folder, QCoreApplication::applicationDirPath());
        QVERIFY(QFile::exists(folder + "/" +
                              QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }
    void aMessageIsModalRightToLeftWithOneArabicOk() {
        QStringList seen;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->windowTitle() << box->text()
                     << (box->layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
                for (QAbstractButton* button : box->buttons()) seen << button->text();
            }
            modal->close();
        });
        closer.start(50);
        DesktopPlatform().ShowMessage("السطر الأول\r\nالسطر الثاني", "عفوا");
        QCOMPARE(seen, (QStringList{"عفوا", "السطر الأول\nالسطر الثاني", "rtl", "موافق"}));
    }

    void withoutAPrinterNoDialogOpensAndNothingIsPainted() {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("this system has a printer");
        // A dialog that did open would be closed, and the test fail; the watch ends with the
        // test.
        bool dialogOpened = false;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogOpened = true;
                dialog->close();
            }
        });
        watch.start(100);
        bool painted = false;
        DesktopPlatform platform;
        QCOMPARE(platform.Print("a list",
                                [&](QPagedPaintDevice&) {
                                    painted = true;
                                    return true;
                                }),
                 PrintOutcome::NoPrinter);
        QVERIFY(!dialogOpened);
        QVERIFY(!painted);
    }

#ifdef Q_OS_UNIX
    // Qt draws the save dialog itself off Windows: right to left and in Arabic under an Arabic
    // locale, Enter takes the proposed name, Escape cancels, and a file of the name is replaced
    // only after the dialog's question.
    void theSaveDialogIsAnsweredByKeyboardAndAsksBeforeReplacing() {
        QTranslator qtTexts;
        QVERIFY(qtTexts.load(QLocale(QLocale::Arabic), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QApplication::installTranslator(&qtTexts);
        QTemporaryDir folder;
        const QString proposed = folder.filePath("معاش معلمي المستوى الأول الدرجة 2.pdf");
        const SaveFileRequest request{.title = "حفظ بصيغة PDF",
                                      .proposedPath = proposed,
                                      .filter = "ملفات PDF (*.pdf)",
                                      .defaultSuffix = "pdf",
                                      .confirmReplace = true};
        DesktopPlatform platform;
        QStringList seen;
        // Presses a key in the modal window on show once it is of this kind; `then` sets up what
        // follows.
        std::function<void(const char*, Qt::Key, std::function<void()>)> press =
            [&seen](const char* kind, Qt::Key key, const std::function<void()>& then) {
                auto* timer = new QTimer;
                QObject::connect(timer, &QTimer::timeout, [timer, kind, key, then, &seen] {
                    QWidget* shown = QApplication::activeModalWidget();
                    // The keys go to the window's focus, once it has one, as the desktop hands
                    // them to the active window.
                    if (!shown || !shown->inherits(kind) || !shown->focusWidget()) return;
                    QWidget* focus = shown->focusWidget();
                    timer->deleteLater();
                    seen << shown->windowTitle();
                    if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
                        seen << (dialog->layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
                        if (auto* name = qobject_cast<QLineEdit*>(focus)) seen << name->text();
                    }
                    if (auto* box = qobject_cast<QMessageBox*>(shown)) seen << box->text();
                    // What follows waits its turn: the key may open a window of its own.
                    if (then) then();
                    QTest::keyClick(focus, key);
                });
                timer->start(50);
            };
        press("QFileDialog", Qt::Key_Return, {});
        QCOMPARE(platform.AskSavePath(request), proposed);
        QCOMPARE(seen, (QStringList{"حفظ بصيغة PDF", "rtl", QFileInfo(proposed).fileName()}));
        press("QFileDialog", Qt::Key_Escape, {});
        QCOMPARE(platform.AskSavePath(request), QString());

        QFile old(proposed);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        seen.clear();
        // The question, answered "no", leads back to the dialog, which is then cancelled.
        press("QFileDialog", Qt::Key_Return, [&] {
            press("QMessageBox", Qt::Key_Escape, [&] { press("QFileDialog", Qt::Key_Escape, {}); });
        });
        QCOMPARE(platform.AskSavePath(request), QString());
        QVERIFY2(seen.size() == 8, qPrintable(seen.join(QStringLiteral(" | "))));
        QVERIFY2(seen[3] == "حفظ بصيغة PDF" && seen[4].contains(QFileInfo(proposed).fileName()) &&
                     seen[4].isRightToLeft(),
                 qPrintable(seen.join('\n')));
        QApplication::removeTranslator(&qtTexts);
    }

    // Qt draws the print dialog itself on Linux only; Windows shows its own, in its own words.
    // The dialog is asked for as the program asks for it, and cancelled: nothing is printed.
    void thePrintDialogsArabicCaptionsReadWhole() {
        QTranslator qtTexts;
        QVERIFY(qtTexts.load(QLocale(QLocale::Arabic), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QApplication::installTranslator(&qtTexts);
        QStringList seen;
        QList<QRect> places;
        const auto look = [&](QDialog* dialog) {
            seen << QStringLiteral("|");
            places << dialog->geometry();
            QStringList captions;
            for (auto* button : dialog->findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || button->text().isEmpty()) continue;
                captions << button->text();
                if (qobject_cast<QPushButton*>(button)) seen << button->text();
                // The whole caption fits the part of the button its text is drawn in.
                QVERIFY2(
                    CaptionRoom(button) >= button->fontMetrics().horizontalAdvance(button->text()),
                    qPrintable(QStringLiteral("%1: %2 pixels for %3")
                                   .arg(button->text())
                                   .arg(CaptionRoom(button))
                                   .arg(button->fontMetrics().horizontalAdvance(button->text()))));
            }
            for (const auto* label : dialog->findChildren<QLabel*>()) captions << label->text();
            for (const auto* box : dialog->findChildren<QGroupBox*>()) captions << box->title();
            int arabic = 0;
            for (const QString& caption : captions) {
                if (!caption.isRightToLeft()) continue;
                ++arabic;
                QVERIFY2(!caption.contains(u'&'), qPrintable(caption));
            }
            QVERIFY(arabic > 5);
        };
        const auto press = [](QDialog* dialog, const QString& caption) {
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == caption) return button->click();
            }
            QFAIL(qPrintable("no button " + caption));
        };
        const auto work = [&](QPrintDialog* dialog) {
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintToFile));
            look(dialog);
            press(dialog, QStringLiteral("خيارات ▼"));
            look(dialog);
            press(dialog, QStringLiteral("خيارات ▲"));
            look(dialog);
            press(dialog, QStringLiteral("إلغاء"));
        };
        QTimer::singleShot(0, this, [&] {
            work(qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()));
            // Whatever failed above, the dialog does not stay open.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        QPrinter printer;
        QVERIFY(!AskForPrinter(printer));
        QApplication::removeTranslator(&qtTexts);
        // The options arrow points down while they are hidden, and they open below the
        // printer: the window grows downwards. Up while they show, and it shrinks back.
        const QStringList buttons{"خصائص", "اطبع", "إلغاء"};
        const QStringList expected = QStringList{"|"} + buttons + QStringList{"خيارات ▼", "|"} +
                                     buttons + QStringList{"خيارات ▲", "|"} + buttons +
                                     QStringList{"خيارات ▼"};
        QCOMPARE(seen, expected);
        QCOMPARE(places.size(), 3);
        QCOMPARE(places[1].top(), places[0].top());
        QVERIFY(places[1].height() > places[0].height() + 100);
        QCOMPARE(places[2].height(), places[0].height());
    }
#endif
};

QTEST_MAIN(DesktopPlatformTest)
#include "desktop_platform_test.moc"
