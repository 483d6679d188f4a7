/*
 * Drives the main window by its combo boxes and actions against a recording platform, then reads
 * the saved PDFs back through pdftotext and checks their text. A typical test writes a scale,
 * opens the window, picks a list or a record, queues an answer for the save dialog and triggers
 * the action. What the program did is then read from the platform: messages, dialogs, opened
 * files. The scale has to be written before the window opens, and the answer queued before the
 * action runs. A message that a test expects must be taken by it, or cleanup fails.
 */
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
#include "tests/support/pdf_text.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

namespace {

// Whether the footer counts this page of so many: pdftotext may lay the right-to-left
// "صفحة N من M" out in either order.
bool CountsPage(const QString& text, int page, int pages) {
    // For page 1 of 3 the captures may be 1 and 3 or 3 and 1; both pass, whichever of the two
    // patterns matched. A pattern that matches with other numbers does not end the search, the
    // second one is still tried.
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
    // The search starts again behind the last hit, so a piece listed twice must stand there twice
    // and two pieces cannot share characters. An empty list of pieces passes.
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        at = text.indexOf(piece, at);
        if (at < 0) return false;
        at += piece.size();
    }
    return true;
}

// The line of the text that holds the piece, and the last line above it with any text.
QString LineWith(const QString& text, const QString& piece) {
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        if (line.contains(piece)) return line;
    }
    // An empty line makes the caller's search for a value in it fail, so a missing caption is not
    // passed over.
    return {};
}
QString LineAbove(const QString& text, const QString& piece) {
    const QStringList lines = text.split(u'\n');
    // The line is remembered after the test for the piece, so the piece's own line is never the
    // answer. Blank lines are skipped, however many lie between. Empty when the piece is missing
    // or has no text above it.
    QString above;
    for (const QString& line : lines) {
        if (line.contains(piece)) return above;
        if (!line.trimmed().isEmpty()) above = line;
    }
    return {};
}

// The right edge of each word of a page that is exactly this text, top to bottom.
QList<double> RightEdges(const QString& path, const QString& word) {
    // With -bbox pdftotext writes a word element with its coordinates for each word; -f 1 and -l 1
    // keep it to the first page, and the closing "-" sends the result to standard output.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                     QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    // Also false when the program could not be started. The caller checks for an empty list before
    // it takes the first edge.
    if (!pdftotext.waitForFinished(30000)) return {};
    const QString boxes = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Captures xMax, the right edge, and the word itself.
    const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<double> edges;
    for (const auto& found : pattern.globalMatch(boxes)) {
        // The whole word must be equal: "1" must not be found inside "4150".
        if (found.captured(2) == word) edges << found.captured(1).toDouble();
    }
    return edges;
}

}  // namespace

// Tests of saving and printing lists and statements. Each test function, and each data row, gets a
// fixture of its own from init.
class PrintTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowFixture> f;

    // Finds an action by its object name. qFatal ends the run on an unknown name, so callers use
    // the result without a null check.
    QAction* Action(const char* name) {
        auto* action = f->window->findChild<QAction*>(QString::fromLatin1(name));
        if (!action) qFatal("no action %s", name);
        return action;
    }
    // Builds the path only; whether the file is there is for the caller to find out.
    QString Exported(const QString& name) const { return f->platform.ExportFolder() + "/" + name; }
    // The standard scale, with the list of the teachers of the first level on show.
    bool OpenTeachersOfLevelOne() {
        // Stops at the first step that fails and returns false, so callers wrap it in QVERIFY.
        // Combo3 comes before Combo1: the list is complete, and its actions enabled, after the
        // second pick.
        f->WriteScale(StandardScale());
        return f->Open() && f->Pick("Combo3", "معلم") && f->Pick("Combo1", "الأول");
    }
    // Saves as PDF under the name the save dialog proposes, as Enter in it does.
    void Save(const char* action) {
        // The answer has to be waiting when the action runs, because the dialog is asked for
        // during trigger().
        f->platform.saveAnswers << RecordingPlatform::kSaveProposed;
        Action(action)->trigger();
    }

  private slots:
    void init() {
        // The tests read their PDFs with this tool, so a machine without it skips them instead of
        // failing them.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        f = std::make_unique<MainWindowFixture>();
    }
    void cleanup() {
        // TakeMessages empties the record, so whatever is found here is a message the test did not
        // expect.
        QCOMPARE(f->platform.TakeMessages(), QList<Message>{});
        f.reset();
    }

    void aListBecomesAPdfWithItsHeadingCaptionsRowsAndFooter() {
        f->WriteScale(StandardScale());
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        // One pick is not enough for a list: the action stays off until the level is chosen too.
        QVERIFY(!Action("SaveListPdf")->isEnabled());
        QVERIFY(f->Pick("Combo1", "الأول"));
        Save("SaveListPdf");
        // The name stands between U+2066 and U+2069, a left-to-right isolate and its end, which
        // keep the name's own direction from disturbing the Arabic sentence around it. The
        // comparison is exact, so both marks are part of the expected text.
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {"تم حفظ ملف PDF باسم \u2066معلمي المستوى الأول.pdf\u2069 في مجلد المستندات",
                      "Nuvaro"}}));
        const QString path = Exported("معلمي المستوى الأول.pdf");
        // The saved file is handed over to be opened, once.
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
        // Nine pieces each for the first two rows, then Xc, 4300 and 3 for the third. As the
        // search only moves forward, this checks the order of the rows as well as that of the
        // columns.
        QVERIFY2(InOrder(page, {"Xa",   "Ma", "3800", "Ra", "Ga",   "Ta",   "Ia",
                                "4000", "1",  "Xb",   "Mb", "3940", "Rb",   "Gb",
                                "Tb",   "Ib", "4150", "2",  "Xc",   "4300", "3"}),
                 qPrintable(page));
        // "الانتداب" stands over the two mandates, as in the window.
        QVERIFY2(LineAbove(page, "خارجي").contains("الانتداب"), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("نوفارو")), qPrintable(page));
        QVERIFY2(CountsPage(page, 1, 1), qPrintable(page));
        QVERIFY2(page.contains(QDate::currentDate().toString(Qt::ISODate)), qPrintable(page));
    }

    void aLongLevelBreaksIntoPagesWithItsCaptionsOnEach() {
        QList<FixtureRecord> records;
        // Salaries run from 5001 to 5120 and net amounts from 4001 to 4120. The ranges do not
        // meet, so a number found in the text names one row: 5051 is degree 51.
        for (int degree = 1; degree <= 120; ++degree) {
            records.append({"1", "1", QString::number(degree), QString::number(5000 + degree),
                            QString::number(4000 + degree), "p"});
        }
        f->WriteScale(records);
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        Save("SaveListPdf");
        // The message is dropped unread, as its wording is tested with the short list; left in
        // place it would fail cleanup.
        f->platform.TakeMessages();
        const QStringList pages = PdfPages(Exported("معلمي المستوى الأول.pdf"));
        // At 50 rows to a page, 120 rows fill two pages and put 20 on a third.
        QCOMPARE(pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
            // The list of pages counts from 0, the footer from 1.
            QVERIFY2(CountsPage(pages[page], page + 1, 3), qPrintable(pages[page]));
            QVERIFY2(InOrder(pages[page], {"خارجي", "الصافي", "الراتب", "الدرجة"}),
                     qPrintable(pages[page]));
        }
        // Rows 1 to 50, 51 to 100 and 101 to 120, in file order.
        QVERIFY(pages[0].contains("5001") && pages[0].contains("5050") &&
                !pages[0].contains("5051"));
        // A break is checked from both sides: 5051 is absent from the first page and present on
        // the second, so the page ends after row 50 and no row is lost or printed twice there.
        QVERIFY(pages[1].contains("5051") && pages[1].contains("5100") &&
                !pages[1].contains("5101"));
        QVERIFY(pages[2].contains("5101") && pages[2].contains("5120"));
        QVERIFY(InOrder(pages[1], {"5051", "5052", "5099", "5100"}));
    }

    void aTabInAFieldKeepsEveryFieldInItsColumn() {
        // Only the second record carries a TAB, which leaves the first row as the measure for
        // where the columns end.
        f->WriteScale(
            {{"1", "1", "1", "4000", "3800", "a"}, {"1", "1", "2", "4150", "3940", "b\tq"}});
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        Save("SaveListPdf");
        f->platform.TakeMessages();
        const QString path = Exported("معلمي المستوى الأول.pdf");
        // The fields are right-aligned in their columns: those of the row whose fields hold a
        // TAB end where the first row's end.
        for (const auto& [first, second] :
             {std::pair{"4000", "4150"}, std::pair{"3800", "3940"}, std::pair{"1", "2"}}) {
            // The first hit is the one in the table; the page number in the footer can be the word
            // "1" too.
            const QList<double> above = RightEdges(path, first);
            const QList<double> below = RightEdges(path, second);
            QVERIFY(!above.isEmpty() && !below.isEmpty());
            // Less than one PDF point apart counts as aligned. The net amount is the telling pair:
            // text fields stand between it and the salary, so a TAB that pushed its neighbours
            // along would move 3940 away from 3800.
            QVERIFY2(qAbs(above.first() - below.first()) < 1,
                     qPrintable(QStringLiteral("%1 ends at %2, %3 at %4")
                                    .arg(first)
                                    .arg(above.first())
                                    .arg(second)
                                    .arg(below.first())));
        }
    }

    void aStatementHoldsTheRecordAndTheCalculation() {
        QVERIFY(OpenTeachersOfLevelOne());
        f->Choose("Option4");
        // Without a degree there is no record to state. The pick in Combo2 alone enables the
        // action; the years in Combo7 add the calculation.
        QVERIFY(!Action("SaveStatementPdf")->isEnabled());
        QVERIFY(f->Pick("Combo2", "2"));
        QVERIFY(f->Pick("Combo7", "20"));
        Save("SaveStatementPdf");
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        const QStringList pages =
            PdfPages(Exported("معاش معلمي المستوى الأول الدرجة 2، 20 سنة.pdf"));
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 2")),
                 qPrintable(pages[0]));
        // Each value stands right beside its caption, on its line, as in the window.
        const QList<std::pair<QString, QString>> details{
            {"الراتب", "4150"}, {"النقل", "Tb"},    {"المجموع", "Gb"}, {"العلاوة", "Ib"},
            {"التقاعد", "Rb"},  {"الصافي", "3940"}, {"داخلي", "Mb"},   {"خارجي", "Xb"}};
        for (const auto& [caption, value] : details) {
            const QString line = LineWith(pages[0], caption).trimmed();
            // The length limit keeps other fields off the line: for "الراتب" and 4150 it must be
            // shorter than 6 + 4 + 12 = 22 characters. A value in a far column, or a second pair
            // on the line, goes over it.
            QVERIFY2(line.contains(value) && line.size() < caption.size() + value.size() + 12,
                     qPrintable(caption + ": " + line));
        }
        QVERIFY2(LineAbove(pages[0], "داخلي").contains("الانتداب"), qPrintable(pages[0]));
        // 2075 is the pension for 20 years, 4150 × 20 ÷ 40, and it comes after the record's own
        // fields.
        QVERIFY2(InOrder(pages[0], {"الراتب", "خارجي", "التقاعد", "2075"}), qPrintable(pages[0]));
        QVERIFY2(CountsPage(pages[0], 1, 1), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(QStringLiteral("الراتب الشهري لـمعلم")), qPrintable(pages[0]));
    }

    // A row names the combo box that holds the years, the years, the pieces to be found in the
    // calculation, whether the salary enters it, and the proposed file name. The pieces are looked
    // up one by one, so their order here has no meaning.
    void aStatementShowsHowItsAmountWasReached_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("salaryIsAnInput");
        QTest::addColumn<QString>("file");
        // pdftotext lays each line out left to right, so figures read from the result back.
        QTest::newRow("pension") << "Combo7"
                                 << "20"
                                 << QStringList{"المعاش الشهري",
                                                "فقط ألفان وخمسة وسبعون ريال لا غير", "1/40",
                                                "من أصل الراتب عن كل سنة", "2075 = 40 ÷ 20 × 4150"}
                                 << true << "معاش معلمي المستوى الأول الدرجة 2، 20 سنة.pdf";
        // 12 years at 700 each make 8400. The salary of 4150 has no part in it, so the sheet must
        // not list it as an input.
        QTest::newRow("award") << "Combo6"
                               << "12"
                               << QStringList{"مكافأة نهاية الخدمة",
                                              "فقط ثمانية آلاف وأربعمائة ريال لا غير",
                                              "ريال عن كل سنة لمن خدم من", "15", "8400 = 700 × 12"}
                               << false
                               << "مكافأة نهاية الخدمة معلمي المستوى الأول الدرجة 2، 12 سنة.pdf";
        // Read from the right, the line is 3 × (4150 × 12 ÷ 11). The bracket is 4527.2727…, three
        // times that is 13581.818…, and the result is rounded to 13581.82. Rounding happens at the
        // end: a bracket rounded first to 4527.27 would give 13581.81.
        QTest::newRow("liquidation")
            << "Combo8"
            << "3"
            << QStringList{"مبلغ التصفية", "فقط ثلاثة عشر ألفا وخمسمائة وواحد وثمانون و", "82/100",
                           "مقربا إلى أقرب هللة", "13581.82 = (11 ÷ 12 × 4150) × 3"}
            << true << "تصفية معلمي المستوى الأول الدرجة 2، 3 سنوات.pdf";
    }
    void aStatementShowsHowItsAmountWasReached() {
        QFETCH(QString, list);
        QFETCH(QString, years);
        QFETCH(QStringList, pieces);
        QFETCH(bool, salaryIsAnInput);
        QFETCH(QString, file);
        QVERIFY(OpenTeachersOfLevelOne());
        f->Choose("Option4");
        QVERIFY(f->Pick("Combo2", "2"));
        // The temporary byte arrays live until the whole expression ends, so both pointers stay
        // valid during the call.
        QVERIFY(f->Pick(list.toLatin1().constData(), years.toLatin1().constData()));
        Save("SaveStatementPdf");
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        const QStringList pages = PdfPages(Exported(file));
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        // Every amount of the record has its words under it.
        QVERIFY2(LineAbove(page, "فقط أربعة آلاف ومائة وخمسون ريال لا غير").contains("الراتب"),
                 qPrintable(page));
        // LineAbove looks for the words and returns the line over them: here that line must hold
        // the amount, for the salary above it must hold the caption.
        QVERIFY2(LineAbove(page, "فقط ثلاثة آلاف وتسعمائة وأربعون ريال لا غير").contains("3940"),
                 qPrintable(page));
        // Each value comes before its caption because the line is laid out left to right: "معلم",
        // then "الوظيفة". The years follow the degree.
        QVERIFY2(InOrder(page, {"طريقة الحساب", "معلم", "الوظيفة", "الأول", "المستوى", "2",
                                "الدرجة", years, "سنوات الخدمة"}),
                 qPrintable(page));
        // Compared as two booleans, so a salary listed where it is not used fails as well as one
        // left out.
        QCOMPARE(page.contains(QStringLiteral("أصل الراتب من السلم")), salaryIsAnInput);
        // Cuts off the record above the calculation, where a short piece could match by chance:
        // the "15" of the award is also inside 4150. The check before this one has shown that the
        // heading exists, so indexOf does not return -1.
        const QString sheet = page.mid(page.indexOf(QStringLiteral("طريقة الحساب")));
        for (const QString& piece : pieces) {
            QVERIFY2(sheet.contains(piece), qPrintable(piece + QStringLiteral("\n") + sheet));
        }
        const QString scale = f->platform.ProgramFolder() + QStringLiteral("/awa");
        // Path and time are taken from the file of this run, as both change from run to run. The
        // time is compared to the minute.
        QVERIFY2(InOrder(page, {"مصدر الأرقام", "ملف البيانات", QDir::toNativeSeparators(scale),
                                "آخر تعديل له",
                                QFileInfo(scale).lastModified().toString("yyyy-MM-dd hh:mm")}),
                 qPrintable(page));
    }

    void aStatementWithoutACalculationHasNoSheet() {
        QVERIFY(OpenTeachersOfLevelOne());
        f->Choose("Option4");
        // A degree is picked but no years, so there is a record and nothing calculated; the file
        // name then has neither a kind of payment nor years in it.
        QVERIFY(f->Pick("Combo2", "1"));
        Save("SaveStatementPdf");
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        // value(0) gives an empty string when there is no page. The first check below then fails,
        // which matters because the two that expect a text to be absent would pass on an empty
        // page.
        const QString page = PdfPages(Exported("معلمي المستوى الأول الدرجة 1.pdf")).value(0);
        QVERIFY2(page.contains(QStringLiteral("فقط أربعة آلاف ريال لا غير")), qPrintable(page));
        QVERIFY2(!page.contains(QStringLiteral("طريقة الحساب")), qPrintable(page));
        QVERIFY2(!page.contains(QStringLiteral("مصدر الأرقام")), qPrintable(page));
    }

    // The pension, the award and the liquidation of one degree, saved one after the other,
    // leave a PDF each, and each reads as its own statement.
    void statementsOfOneDegreeDoNotReplaceOneAnother() {
        QVERIFY(OpenTeachersOfLevelOne());
        f->Choose("Option4");
        QVERIFY(f->Pick("Combo2", "2"));
        const struct {
            const char* list;
            const char* years;
            QString file;
            QString result;
        } statements[] = {
            {"Combo7", "20", "معاش معلمي المستوى الأول الدرجة 2، 20 سنة.pdf", "المعاش الشهري"},
            {"Combo6", "12", "مكافأة نهاية الخدمة معلمي المستوى الأول الدرجة 2، 12 سنة.pdf",
             "مكافأة نهاية الخدمة"},
            {"Combo8", "3", "تصفية معلمي المستوى الأول الدرجة 2، 3 سنوات.pdf", "مبلغ التصفية"},
        };
        for (const auto& statement : statements) {
            // The record stays on show from round to round; a pick in another list of years is
            // enough to change the statement.
            QVERIFY(f->Pick(statement.list, statement.years));
            Save("SaveStatementPdf");
            // Save accepts the proposed path as it is, so the three files stay apart only because
            // the proposals differ in the kind of payment and the years.
            QCOMPARE(f->platform.saveDialogs.constLast(),
                     (SaveFileRequest{.title = "حفظ بصيغة PDF",
                                      .proposedPath = Exported(statement.file),
                                      .filter = "ملفات PDF (*.pdf)",
                                      .defaultSuffix = "pdf",
                                      .confirmReplace = true}));
            QCOMPARE(f->platform.TakeMessages(),
                     (QList<Message>{{"تم حفظ ملف PDF باسم \u2066" + statement.file +
                                          "\u2069 في مجلد المستندات",
                                      "Nuvaro"}}));
        }
        QCOMPARE(QDir(f->platform.ExportFolder()).entryList(QDir::Files).size(), 3);
        for (const auto& statement : statements) {
            const QString sheet = PdfPages(Exported(statement.file)).value(0);
            for (const auto& other : statements) {
                // Both loops refer to elements of the same array, so equal addresses mean the same
                // statement. Of the nine comparisons three expect the result's caption and six
                // expect it to be missing.
                QVERIFY2(sheet.contains(other.result) == (&other == &statement),
                         qPrintable(statement.file + "\n" + sheet));
            }
            QVERIFY2(InOrder(sheet, {"طريقة الحساب", QString::fromLatin1(statement.years),
                                     "سنوات الخدمة"}),
                     qPrintable(sheet));
        }
    }

    void aCancelledSaveWritesNothing() {
        QVERIFY(OpenTeachersOfLevelOne());
        f->platform.saveAnswers << RecordingPlatform::kCancelSave;
        Action("SaveListPdf")->trigger();
        // Exactly one call: after the cancelled dialog the platform is not asked to do anything
        // more.
        QCOMPARE(f->platform.calls, QStringList{"save dialog"});
        // Hidden entries and folders count too, so a temporary file left behind would be noticed.
        QVERIFY(QDir(f->platform.ExportFolder())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    }

    // A file of the chosen name is replaced only after the dialog's own question; the file
    // saved elsewhere is said with its folder.
    void aSaveOverAFileIsAskedAndAnotherFolderIsSaid() {
        QVERIFY(OpenTeachersOfLevelOne());
        const QString path = Exported("معلمي المستوى الأول.pdf");
        WriteFile(path, "an older file");
        Save("SaveListPdf");
        QCOMPARE(f->platform.saveDialogs.size(), 1);
        QCOMPARE(f->platform.saveDialogs[0].proposedPath, path);
        QVERIFY(f->platform.saveDialogs[0].confirmReplace);
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        // "%PDF" opens every PDF file, so the older text is gone and not merely added to.
        QVERIFY(ReadFile(path).startsWith("%PDF"));

        const QString elsewhere = f->folder.path() + "/تقارير/سلم.pdf";
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
        f->platform.saveAnswers << elsewhere;
        // Triggered directly, because Save would queue the proposed path as a further answer
        // behind this one.
        Action("SaveListPdf")->trigger();
        const QString folder = QDir::toNativeSeparators(QFileInfo(elsewhere).absolutePath());
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{"تم حفظ ملف PDF باسم \u2066سلم.pdf\u2069 في المجلد \u2066" +
                                      folder + "\u2069",
                                  "Nuvaro"}}));
        // The last entry, as the first save has already opened its own file.
        QCOMPARE(f->platform.opened.constLast(), QUrl::fromLocalFile(elsewhere));
        QVERIFY(PdfPages(elsewhere).value(0).contains("هذا هو سلم رواتب معلمي المستوى الأول"));

        // A folder that is not there is named in the refusal, with its reason.
        f->platform.saveAnswers << f->folder.path() + "/gone/سلم.pdf";
        Action("SaveListPdf")->trigger();
        // The refusal has the title "عفوا" in place of the program's name, and the folder is shown
        // with the separators of the system.
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{"لم يحفظ الملف \u2066سلم.pdf\u2069 في المجلد \u2066" +
                                      QDir::toNativeSeparators(f->folder.path() + "/gone") +
                                      "\u2069: المجلد غير موجود",
                                  "عفوا"}}));
    }

    void printingGoesThroughThePlatform() {
        f->WriteScale(StandardScale());
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        // Printing follows the rule of saving: a list needs both picks before the action is
        // enabled.
        QVERIFY(!Action("PrintList")->isEnabled());
        QVERIFY(f->Pick("Combo1", "الأول"));
        QVERIFY(Action("PrintList")->isEnabled());
        Action("PrintList")->trigger();
        // The platform is given the list's heading as the title and a finished PDF as the content.
        // Unlike a saved file, a printed one is not opened.
        QCOMPARE(f->platform.printed, QStringList{"هذا هو سلم رواتب معلمي المستوى الأول"});
        QVERIFY(f->platform.printedPdf.startsWith("%PDF"));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void withoutAPrinterPrintingSaysSoAndWritesNothing() {
        f->WriteScale(StandardScale());
        f->platform.hasPrinter = false;
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        // A disabled action ignores trigger(), so the message below also shows that printing stays
        // enabled without a printer.
        Action("PrintList")->trigger();
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {"لا توجد طابعة معرفة على هذا الجهاز، ويمكنك الحفظ بصيغة PDF", "عفوا"}}));
        QVERIFY(QDir(f->platform.ExportFolder()).isEmpty());
        QVERIFY(f->platform.opened.isEmpty());
    }

    // Opens the context menu of four widgets twice each and reads it through Qt's accessibility
    // interfaces.
    void eachOpeningOfAMenuReachesTheAccessibilityTree() {
        QVERIFY(OpenTeachersOfLevelOne());
        f->Choose("Option4");
        QVERIFY(f->Pick("Combo2", "2"));
        QVERIFY(f->Pick("Combo7", "20"));
        for (const char* owner : {"List1", "Label17", "Label28", "Label29"}) {
            QWidget* widget = f->Get<QWidget>(owner);
            QList<QAccessible::Id> menus;
            for (int opening = 1; opening <= 2; ++opening) {
                // The entries are read while the menu is open, as a screen reader would.
                QStringList entries;
                // Queued before the menu is asked for, so it runs from the event loop once the
                // popup is up, even if showing the menu blocks until it closes.
                QTimer::singleShot(0, [&] {
                    QWidget* popup = QApplication::activePopupWidget();
                    // With no popup nothing is recorded, and the wait below runs out and fails the
                    // test.
                    if (!popup) return;
                    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
                    menus << QAccessible::uniqueId(menu);
                    for (int i = 0; i < menu->childCount(); ++i) {
                        const QAccessibleInterface* entry = menu->child(i);
                        // Disabled entries are left out: the comparison is with what the user can
                        // choose.
                        if (!entry->state().disabled) entries << entry->text(QAccessible::Name);
                    }
                    popup->close();
                });
                emit widget->customContextMenuRequested(widget->rect().center());
                // Waits until the popup has closed and the timer has added its id, one for each
                // opening. The entries are complete by then.
                QTRY_VERIFY(!QApplication::activePopupWidget() && menus.size() == opening);
                QCOMPARE(entries, (QStringList{"طباعة…", "حفظ بصيغة PDF"}));
            }
            // The second opening shows the very menu the reader met at the first.
            QCOMPARE(menus[1], menus[0]);
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the file moc makes for it has to be
// included after it.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
