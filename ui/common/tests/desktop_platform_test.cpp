#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include <QApplication>

#include "ui/common/desktop_platform.h"

using namespace nuvaro;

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
        // A dialog that did open would be closed, and the test fail.
        bool dialogOpened = false;
        QTimer::singleShot(100, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogOpened = true;
                dialog->close();
            }
        });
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
    // Qt draws the print dialog itself on Linux only; Windows shows its own, in its own words.
    void thePrintDialogsArabicCaptionsReadWhole() {
        QTranslator qtTexts;
        QVERIFY(qtTexts.load(QLocale(QLocale::Arabic), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QApplication::installTranslator(&qtTexts);
        const WholeArabicCaptions whole;
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList captions;
        for (const auto* button : dialog.findChildren<QAbstractButton*>()) {
            captions << button->text();
            // The caption fits its button.
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()),
                     qPrintable(button->text()));
        }
        for (const auto* label : dialog.findChildren<QLabel*>()) captions << label->text();
        for (const auto* box : dialog.findChildren<QGroupBox*>()) captions << box->title();
        QVERIFY(captions.size() > 10);
        int arabic = 0;
        for (const QString& caption : captions) {
            if (!caption.isRightToLeft()) continue;
            ++arabic;
            QVERIFY2(!caption.contains(u'&'), qPrintable(caption));
        }
        QVERIFY(arabic > 5);
        QApplication::removeTranslator(&qtTexts);
    }
#endif
};

QTEST_MAIN(DesktopPlatformTest)
#include "desktop_platform_test.moc"
