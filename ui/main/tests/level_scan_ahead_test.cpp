#include "ui/main/level_scan_ahead.h"

#include <QCoreApplication>
#include <QObject>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <filesystem>

#include "tests/support/scale_fixture.h"
#include "tests/support/temp_folder.h"

using namespace nuvaro;
using namespace nuvaro::testing;

class LevelScanAheadTest : public QObject {
    Q_OBJECT

  private:
    TempFolder folder;
    std::filesystem::path file = ScaleFilePath(folder.path());
    QObject owner;
    LevelScanAhead ahead{&owner};

    // The degrees of the rows a scan read.
    static QStringList Degrees(const QueryResult<LevelRows>& scan) {
        QStringList degrees;
        for (std::size_t row = 0; row < scan.value.size(); ++row) {
            degrees << QString::fromStdString(std::string(scan.value.Text(row, Field::Degree)));
        }
        return degrees;
    }

  private slots:
    void init() {
        WriteBytes(file, Record("1", "1", "1", "4000", "3800") +
                             Record("1", "2", "1", "4600", "4350") +
                             Record("1", "1", "2", "4100", "3900"));
    }

    // The pick takes the scan started for its own level, which reads the file as it is then.
    void theScanOfThePickedLevelIsTaken() {
        ahead.Start(file, 1, 1);
        owner.findChild<QThreadPool*>()->waitForDone();
        const auto scan = ahead.Take(file, 1, 1);
        QVERIFY(scan);
        QVERIFY(!scan->error);
        QCOMPARE(Degrees(*scan), (QStringList{"1", "2"}));
        QVERIFY(!ahead.Take(file, 1, 1));  // taken once
    }

    // Another level, another job or another file than the one started is scanned anew.
    void aScanOfAnotherLevelIsNotTaken() {
        ahead.Start(file, 1, 1);
        QVERIFY(!ahead.Take(file, 1, 2));
        ahead.Start(file, 1, 1);
        QVERIFY(!ahead.Take(file, 2, 1));
        ahead.Start(file, 1, 1);
        QVERIFY(!ahead.Take(folder.path() / "other", 1, 1));
    }

    // A pick that comes before the scan has begun scans on its own.
    void aScanNotBegunIsLeftToThePick() {
        QThreadPool* thread = owner.findChild<QThreadPool*>();
        QVERIFY(thread);
        QSemaphore busy;
        thread->start([&busy] { busy.acquire(); });
        const auto goOn = qScopeGuard([&] {
            busy.release();
            thread->waitForDone();
        });
        ahead.Start(file, 1, 1);
        QVERIFY(!ahead.Take(file, 1, 1));
    }

    // A scan that no pick took before the event loop went on is dropped: a pick later, after
    // the file changed, cannot be shown the rows read before.
    void aScanNotTakenAtOnceIsDropped() {
        ahead.Start(file, 1, 1);
        QCoreApplication::processEvents();
        QVERIFY(!ahead.Take(file, 1, 1));
    }

    // A file too big to hold two levels' rows at once for a moment, or none at all, is left to
    // the pick's own scan, which reports what it finds.
    void aBigOrMissingFileIsNotScannedAhead() {
        std::filesystem::resize_file(file, std::uintmax_t{17} << 20);
        ahead.Start(file, 1, 1);
        QVERIFY(!ahead.Take(file, 1, 1));
        std::filesystem::remove(file);
        ahead.Start(file, 1, 1);
        QVERIFY(!ahead.Take(file, 1, 1));
    }
};

QTEST_GUILESS_MAIN(LevelScanAheadTest)
#include "level_scan_ahead_test.moc"
