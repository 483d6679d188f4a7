// The rewrite command writes the detail boxes back to the scale file, and only a record that
// a lookup by degree put there.
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "tests/support/main_window_fixture.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

class RewriteCommandTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowFixture> f;

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->WriteScale(StandardScale());
    }
    void cleanup() {
        QCOMPARE(f->platform.TakeMessages(), QList<Message>{});
        f.reset();
    }

    void rewritesOnlyARecordFoundByDegree() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        auto* rewrite = f->Get<QPushButton>("Command1");
        const QByteArray original = ReadFile(f->ScaleFile());
        rewrite->click();  // no row on show
        QVERIFY(f->Pick("Combo2", "2"));
        f->Get<QLineEdit>("Text2")->setText("555");
        f->Choose("Option2");
        rewrite->click();  // the search type changed: the boxes are empty
        QCOMPARE(ReadFile(f->ScaleFile()), original);
        f->Choose("Option1");
        QVERIFY(f->Pick("Combo2", "2"));
        f->Get<QLineEdit>("Text2")->setText("555");
        rewrite->click();
        const QByteArray rewritten = ReadFile(f->ScaleFile());
        QVERIFY(rewritten != original);
        QCOMPARE(rewritten.count("\r\n555\r\n"), 1);
        QCOMPARE(rewritten.size(), original.size() + 3 - 2);  // "Tb" became "555"
        // A value the scale file cannot hold is refused with a message.
        f->Get<QLineEdit>("Text1")->setText("4150✓");
        rewrite->click();
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        QCOMPARE(ReadFile(f->ScaleFile()), rewritten);
        // The digits of an Arabic keyboard are written as the digits of the file.
        f->Get<QLineEdit>("Text1")->setText("٤١٥٠");
        f->Get<QLineEdit>("Text2")->setText("٥٥٦");
        f->Get<QLineEdit>("Text3")->setText("۴۰0٫٥");
        rewrite->click();
        const QByteArray arabicDigits = ReadFile(f->ScaleFile());
        QCOMPARE(arabicDigits.count("\r\n4150\r\n556\r\n400.5\r\n"), 1);
        QCOMPARE(arabicDigits.count("555"), 0);
    }
};

QTEST_MAIN(RewriteCommandTest)
#include "rewrite_command_test.moc"
