#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "tests/support/main_window_fixture.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

namespace {

const QString kHeaderFile =
    QStringLiteral("الدرجة\tالراتب\tالعلاوة\tالنقل\tالمجموع\tالتقاعد\tالصافي\tداخلي\tخارجي\t\r\n");
const QString kHeaderClipboard = QStringLiteral(
    "الدرجة الراتب   العلاوة    النقل   المجموع    التقاعد     الصافي   داخلي    خارجي   \r\n");

QString Heading(const QString& title) {
    return "(((((((  " + title + "  ))))))))\r\n" + QString(41, '-') + "\r\n\r\n";
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowFixture> f;

    QString ExportPath(const QString& name) const {
        return f->platform.ExportFolder() + "/" + name;
    }
    void PickLevel(const QString& job, const QString& level) {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", job));
        QVERIFY(f->Pick("Combo1", level));
    }
    void TypeName(const QString& name) {
        auto* box = f->Get<QLineEdit>("Text7");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        TypeText(box, name);
    }
    void Write() { QTest::mouseClick(f->Get<QPushButton>("Command3"), Qt::LeftButton); }

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->WriteScale(StandardScale());
    }
    void cleanup() {
        QCOMPARE(f->platform.TakeMessages(), QList<Message>{});
        f.reset();
    }

    void writesTheListConfirmsThenOpensIt() {
        PickLevel("معلم", "الأول");
        QByteArray whileConfirming;
        f->platform.whileMessageShows = [&] {
            whileConfirming = ReadAll(ExportPath("معلمي المستوى الأول.txt"));
        };
        Write();
        const QString title = QStringLiteral("هذا هو سلم رواتب معلمي المستوى الأول");
        const QString rows = f->ListRows().join("\r\n") + "\r\n";
        const QByteArray expected = (Heading(title) + kHeaderFile + rows + "\r\n").toUtf8();
        QCOMPARE(ReadAll(ExportPath("معلمي المستوى الأول.txt")), expected);
        QCOMPARE(whileConfirming, expected);  // written before the confirmation
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {"تم الكتابة إلى ملف باسم معلمي المستوى الأول على محرك السي", "Nuvaro"}}));
        QCOMPARE(f->platform.calls, (QStringList{"message", "open"}));
        QCOMPARE(f->platform.opened,
                 QList<QUrl>{QUrl::fromLocalFile(ExportPath("معلمي المستوى الأول.txt"))});
    }

    void anEmptyListStillHasItsHeader() {
        PickLevel("عامل", "( أ )");
        Write();
        f->platform.TakeMessages();
        QCOMPARE(ReadAll(ExportPath("عاملي الفئة ( أ ).txt")),
                 (Heading("هذا هو سلم رواتب عاملي الفئة ( أ )") + kHeaderFile + "\r\n").toUtf8());
    }

    void namesAreUsedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("ends in .txt") << "scale.txt"
                                      << "scale.txt.txt";
        QTest::newRow("prompt and a blank") << "اكتب سم الملف "
                                            << "اكتب سم الملف .txt";
        QTest::newRow("blanks kept") << " a "
                                     << " a .txt";
    }
    void namesAreUsedAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        PickLevel("معلم", "الأول");
        QFile old(ExportPath(file));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file, longer than the scale list would ever be ....................");
        old.close();
        TypeName(typed);
        Write();
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        QVERIFY(ReadAll(ExportPath(file)).startsWith("(((((((  "));
        QVERIFY(ReadAll(ExportPath(file)).endsWith("\r\n\r\n"));
    }

    void refusesNamesAndFailuresWithoutWriting_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString badName = QStringLiteral(
            "لا يصلح هذا اسما للملف: اكتب اسما بلا / \\ : * ? \" < > | وليس اسم "
            "جهاز مثل CON أو NUL");
        QTest::newRow("empty") << ""
                               << "اكتب اسم للملف";
        QTest::newRow("prompt") << "اكتب سم الملف"
                                << "اكتب اسم للملف";
        QTest::newRow("slash") << "../escape" << badName;
        QTest::newRow("backslash") << "a\\b" << badName;
        QTest::newRow("dot dot") << ".." << badName;
        QTest::newRow("dot") << "." << badName;
        // Names Windows cannot hold are refused on every system.
        for (const char* name : {"CON", "prn", "Aux.txt", "NUL.tar.gz", "COM1", "lpt9.x", "a:b",
                                 "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
            QTest::newRow(name) << QString::fromUtf8(name) << badName;
        }
        QTest::newRow("too long") << QString(300, 'x')
                                  << "تعذر إنشاء الملف " + QStringLiteral("%1/") +
                                         QString(300, 'x') + ".txt";
    }
    void refusesNamesAndFailuresWithoutWriting() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        PickLevel("معلم", "الأول");
        TypeName(typed);
        Write();
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {message.arg(QDir::toNativeSeparators(f->platform.ExportFolder())), "عفوا"}}));
        QVERIFY(QDir(f->platform.ExportFolder()).isEmpty());
        QVERIFY(!QFile::exists(f->folder.path() + "/escape.txt"));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void anExportFolderThatCannotBeMadeGetsAMessage() {
        // A file stands where the folder should be made.
        QFile blocker(f->folder.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f->platform =
            RecordingPlatform(f->folder.path() + "/program", f->folder.path() + "/blocker/docs");
        PickLevel("معلم", "الأول");
        Write();
        const auto messages = f->platform.TakeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].text.startsWith("تعذر إنشاء الملف "));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void aMissingExportFolderIsMadeAndAnUnknownOneRefused() {
        f->platform =
            RecordingPlatform(f->folder.path() + "/program", f->folder.path() + "/new/docs");
        PickLevel("معلم", "الأول");
        Write();
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        QVERIFY(QFile::exists(f->folder.path() + "/new/docs/معلمي المستوى الأول.txt"));
        QCOMPARE(f->platform.opened, QList<QUrl>{QUrl::fromLocalFile(
                                         f->folder.path() + "/new/docs/معلمي المستوى الأول.txt")});
        f->platform = RecordingPlatform(f->folder.path() + "/program", QString());
        PickLevel("معلم", "الأول");
        Write();
        QCOMPARE(
            f->platform.TakeMessages(),
            (QList<Message>{{"لم يعرف مجلد المستندات لهذا المستخدم، فلم يكتب الملف", "عفوا"}}));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void copiesTheListWithBlanks() {
        PickLevel("معلم", "الأول");
        f->Get<QPushButton>("Command5")->click();
        const QString rows = f->ListRows().join("\r\n") + "\r\n";
        QCOMPARE(
            f->platform.clipboard,
            QStringList{Heading("هذا هو سلم رواتب معلمي المستوى الأول") + kHeaderClipboard + rows});
        QCOMPARE(f->platform.calls, (QStringList{"keyboard", "clipboard", "message"}));
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{" تم نسخ سلم معلمي المستوى الأول", "Nuvaro"}}));
    }

    void rewritesOnlyARecordFoundByDegree() {
        PickLevel("معلم", "الأول");
        f->Choose("Option4");
        auto* rewrite = f->Get<QPushButton>("Command1");
        const QByteArray original = ReadAll(f->ScaleFile());
        rewrite->click();  // no row on show
        QVERIFY(f->Pick("Combo2", "2"));
        f->Get<QLineEdit>("Text2")->setText("555");
        f->Choose("Option2");
        rewrite->click();  // the search type changed: the boxes are empty
        QCOMPARE(ReadAll(f->ScaleFile()), original);
        f->Choose("Option1");
        QVERIFY(f->Pick("Combo2", "2"));
        f->Get<QLineEdit>("Text2")->setText("555");
        rewrite->click();
        const QByteArray rewritten = ReadAll(f->ScaleFile());
        QVERIFY(rewritten != original);
        QCOMPARE(rewritten.count("\r\n555\r\n"), 1);
        QCOMPARE(rewritten.size(), original.size() + 3 - 2);  // "Tb" became "555"
        // A value the scale file cannot hold is refused with a message.
        f->Get<QLineEdit>("Text1")->setText("٤١٥٠");
        rewrite->click();
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        QCOMPARE(ReadAll(f->ScaleFile()), rewritten);
    }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
