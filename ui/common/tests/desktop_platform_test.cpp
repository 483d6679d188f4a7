#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include "ui/common/desktop_platform.h"

using namespace nuvaro;

class DesktopPlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void exportsToTheDocumentsOfHome() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        QCOMPARE(DesktopPlatform().ExportFolder(), home.path() + "/Documents");
    }
#ifdef Q_OS_UNIX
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
};

QTEST_GUILESS_MAIN(DesktopPlatformTest)
#include "desktop_platform_test.moc"
