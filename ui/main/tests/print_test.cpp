#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "tests/support/main_window_fixture.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

namespace {

// The text of a PDF's pages as pdftotext lays it out, one page at a time.
QStringList PdfPages(const QString& path) {
    QStringList pages;
    for (int page = 1;; ++page) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) break;
        // The shaped Arabic comes back as presentation forms, between direction marks.
        QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                           .normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        if (text.trimmed().isEmpty()) break;
        pages << text;
    }
    return pages;
}

// Whether the footer counts this page of so many: pdftotext may lay the right-to-left
// "صفحة N من M" out in either order.
bool CountsPage(const QString& text, int page, int pages) {
    for (const QString& pattern : {QStringLiteral("صفحة\\s*(\\d+)\\s*من\\s*(\\d+)"),
                                   QStringLiteral("(\\d+)\\s*من\\s*(\\d+)\\s*صفحة")}) {
        const auto found = QRegularExpression(pattern).match(text);
        if (!found.hasMatch()) continue;
        const int first = found.captured(1).toInt();
        const int second = found.captured(2).toInt();
        if ((first == page && second == pages) || (first == pages && second == page)) return true;
    }
    return false;
}

// Whether every piece stands in the text, in this order.
bool InOrder(const QString& text, const QStringList& pieces) {
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        at = text.indexOf(piece, at);
        if (at < 0) return false;
        at += piece.size();
    }
    return true;
}

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowFixture> f;

    QAction* Action(const char* name) {
        auto* action = f->window->findChild<QAction*>(QString::fromLatin1(name));
        if (!action) qFatal("no action %s", name);
        return action;
    }
    QString Exported(const QString& name) const { return f->platform.ExportFolder() + "/" + name; }

  private slots:
    void init() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        f = std::make_unique<MainWindowFixture>();
    }
    void cleanup() {
        QCOMPARE(f->platform.TakeMessages(), QList<Message>{});
        f.reset();
    }

    void aListBecomesAPdfWithItsHeadingCaptionsRowsAndFooter() {
        f->WriteScale(StandardScale());
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(!Action("SaveListPdf")->isEnabled());
        QVERIFY(f->Pick("Combo1", "الأول"));
        Action("SaveListPdf")->trigger();
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {"تم حفظ ملف PDF باسم معلمي المستوى الأول في مجلد المستندات", "Nuvaro"}}));
        const QString path = Exported("معلمي المستوى الأول.pdf");
        QCOMPARE(f->platform.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        QVERIFY2(page.contains(QStringLiteral("هذا هو سلم رواتب معلمي المستوى الأول")),
                 qPrintable(page));
        // The captions and each row's fields read right to left: pdftotext lays the line out
        // left to right, so the last column comes first.
        QVERIFY2(InOrder(page, {"خارجي", "داخلي", "الصافي", "التقاعد", "المجموع", "النقل",
                                "العلاوة", "الراتب", "الدرجة"}),
                 qPrintable(page));
        QVERIFY2(InOrder(page, {"Xa",   "Ma", "3800", "Ra", "Ga",   "Ta",   "Ia",
                                "4000", "1",  "Xb",   "Mb", "3940", "Rb",   "Gb",
                                "Tb",   "Ib", "4150", "2",  "Xc",   "4300", "3"}),
                 qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("نوفارو")), qPrintable(page));
        QVERIFY2(CountsPage(page, 1, 1), qPrintable(page));
        QVERIFY2(page.contains(QDate::currentDate().toString(Qt::ISODate)), qPrintable(page));
    }

    void aLongLevelBreaksIntoPagesWithItsCaptionsOnEach() {
        QList<FixtureRecord> records;
        for (int degree = 1; degree <= 120; ++degree) {
            records.append({"1", "1", QString::number(degree), QString::number(5000 + degree),
                            QString::number(4000 + degree), "p"});
        }
        f->WriteScale(records);
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        Action("SaveListPdf")->trigger();
        f->platform.TakeMessages();
        const QStringList pages = PdfPages(Exported("معلمي المستوى الأول.pdf"));
        QCOMPARE(pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
            QVERIFY2(CountsPage(pages[page], page + 1, 3), qPrintable(pages[page]));
            QVERIFY2(InOrder(pages[page], {"خارجي", "الصافي", "الراتب", "الدرجة"}),
                     qPrintable(pages[page]));
        }
        // Rows 1 to 50, 51 to 100 and 101 to 120, in file order.
        QVERIFY(pages[0].contains("5001") && pages[0].contains("5050") &&
                !pages[0].contains("5051"));
        QVERIFY(pages[1].contains("5051") && pages[1].contains("5100") &&
                !pages[1].contains("5101"));
        QVERIFY(pages[2].contains("5101") && pages[2].contains("5120"));
        QVERIFY(InOrder(pages[1], {"5051", "5052", "5099", "5100"}));
    }

    void aStatementHoldsTheRecordAndTheCalculation() {
        f->WriteScale(StandardScale());
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        QVERIFY(!Action("SaveStatementPdf")->isEnabled());
        QVERIFY(f->Pick("Combo2", "2"));
        QVERIFY(f->Pick("Combo7", "20"));
        Action("SaveStatementPdf")->trigger();
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        const QStringList pages = PdfPages(Exported("معلمي المستوى الأول الدرجة 2.pdf"));
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 2")),
                 qPrintable(pages[0]));
        QVERIFY2(InOrder(pages[0], {"4150", "الراتب", "Tb", "النقل", "Gb", "المجموع", "Ib",
                                    "العلاوة", "Rb", "التقاعد", "3940", "الصافي", "Mb", "داخلي",
                                    "Xb", "خارجي", "التقاعد", "2075"}),
                 qPrintable(pages[0]));
        QVERIFY2(CountsPage(pages[0], 1, 1), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(QStringLiteral("الراتب الشهري لـمعلم")), qPrintable(pages[0]));
    }

    void printingGoesThroughThePlatform() {
        f->WriteScale(StandardScale());
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(!Action("PrintList")->isEnabled());
        QVERIFY(f->Pick("Combo1", "الأول"));
        QVERIFY(Action("PrintList")->isEnabled());
        Action("PrintList")->trigger();
        QCOMPARE(f->platform.printed, QStringList{"هذا هو سلم رواتب معلمي المستوى الأول"});
        QVERIFY(f->platform.printedPdf.startsWith("%PDF"));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void eachOpeningOfAMenuReachesTheAccessibilityTree() {
        f->WriteScale(StandardScale());
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        QVERIFY(f->Pick("Combo2", "2"));
        QVERIFY(f->Pick("Combo7", "20"));
        for (const char* owner : {"List1", "Label17", "Label28", "Label29"}) {
            QWidget* widget = f->Get<QWidget>(owner);
            QList<QAccessible::Id> menus;
            for (int opening = 1; opening <= 2; ++opening) {
                // The entries are read while the menu is open, as a screen reader would.
                QStringList entries;
                QTimer::singleShot(0, [&] {
                    QWidget* popup = QApplication::activePopupWidget();
                    if (!popup) return;
                    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
                    menus << QAccessible::uniqueId(menu);
                    for (int i = 0; i < menu->childCount(); ++i) {
                        const QAccessibleInterface* entry = menu->child(i);
                        if (!entry->state().disabled) entries << entry->text(QAccessible::Name);
                    }
                    popup->close();
                });
                emit widget->customContextMenuRequested(widget->rect().center());
                QTRY_VERIFY(!QApplication::activePopupWidget() && menus.size() == opening);
                QCOMPARE(entries, (QStringList{"طباعة…", "حفظ بصيغة PDF"}));
            }
            // The second opening shows the very menu the reader met at the first.
            QCOMPARE(menus[1], menus[0]);
        }
    }
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"
