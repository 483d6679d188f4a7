/*
 * Drives a real Form4 with simulated clicks, keys, input-method text and clipboard pastes, then
 * checks its result lines, messages, saved PDF and navigation. Each test, and each row of a
 * table-driven one, runs between init, which builds a new window, and cleanup, which deletes it. A
 * recording platform and a fake navigator take the place of dialogs and other windows. The salary
 * has to go in first, because the window keeps its buttons and years list disabled while that box
 * is empty. A test that provokes a message must take it from the platform, or cleanup fails.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "calc/contract_allowances.h"
#include "calc/numbers.h"
#include "tests/support/fake_navigator.h"
#include "tests/support/gui_driver.h"
#include "tests/support/pdf_text.h"
#include "tests/support/recording_platform.h"
#include "ui/common/qt_text.h"
#include "ui/contractors/form4.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

namespace {

// The title over a refused character or a salary too large to hold. Missing years come under the
// program's name instead, so those tests spell out "Nuvaro".
const QString kSorry = QStringLiteral("عفوا");

}  // namespace

class ContractorsTest : public QObject {
    Q_OBJECT

  private:
    // Form4 keeps references to the platform and the navigator, so both must outlive the window.
    // Assigning a new RecordingPlatform to this member reaches a window that is already open,
    // since the object stays in place.
    RecordingPlatform m_platform;
    FakeNavigator m_navigator;
    // A QPointer, because the window goes away by itself after the way back: the pointer then
    // turns null, which the tests can wait for, and the delete in cleanup does nothing.
    QPointer<Form4> m_contractors;

    // Looks the widget up at each call rather than keeping it, so the helpers still work after a
    // test has replaced the window.
    QLabel* Line(const char* name) { return Child<QLabel>(m_contractors, name); }
    QLineEdit* Salary() { return Child<QLineEdit>(m_contractors, "Text1"); }
    // A disabled button ignores the click without any error, so a salary must be in the box before
    // this is called.
    void Press(const char* button) {
        QTest::mouseClick(Child<QPushButton>(m_contractors, button), Qt::LeftButton);
    }

  private slots:
    // Qt Test calls this before each test and each data row. When a check in it fails, the test
    // itself is not run.
    void init() {
        // Drops the messages, dialogs and printed pages recorded so far, before the new window
        // takes its reference.
        m_platform = RecordingPlatform();
        m_navigator.calls.clear();
        m_contractors = new Form4(m_platform, m_navigator);
        m_contractors->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_contractors));
    }
    void cleanup() {
        delete m_contractors;
        // A message that no test expected fails here. TakeMessages hands over what was recorded,
        // so tests that do expect a message have already emptied the list.
        QCOMPARE(m_platform.TakeMessages(), QList<Message>{});
    }

    // The state before any input: bare prefixes in the result lines, the second contract type
    // chosen and everything that needs a salary disabled.
    void contractorsWindowOpensWithPrefixes() {
        QCOMPARE(m_contractors->windowTitle(), QStringLiteral("شؤون المتعاقدين"));
        auto* years = Child<QComboBox>(m_contractors, "Combo1");
        // 48 items beginning with 3 make the list run from 3 to 50 years. The prompt is the text
        // shown while nothing is picked and is not one of the items.
        QCOMPARE(years->count(), 48);
        QCOMPARE(years->itemText(0), QStringLiteral("3"));
        QCOMPARE(years->currentText(), QStringLiteral("عدد سنوات الخدمة"));
        QCOMPARE(Line("Label2")->text(), ToQString(kMandatePrefix));
        QCOMPARE(Line("Label3")->text(), ToQString(kHousingPrefix));
        QCOMPARE(Line("Label4")->text(), ToQString(kTransportPrefix));
        QCOMPARE(Line("Label5")->text(), ToQString(kEndOfServicePrefix));
        QVERIFY(Child<QRadioButton>(m_contractors, "Option2")->isChecked());
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Combo1"}) {
            QVERIFY2(!Child<QWidget>(m_contractors, name)->isEnabled(), name);
        }
    }

    // Each row types a text, then presses one key, and gives the text left in the box, whether a
    // message came and whether the buttons are enabled afterwards.
    void salaryBoxTakesOnlyDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("letter after 12") << "12" << int(Qt::Key_A) << "12" << true << true;
        // Escape carries character 27, one above the last control character that passes (26), so
        // it is refused with the same message as a letter.
        QTest::newRow("escape") << "12" << int(Qt::Key_Escape) << "12" << true << true;
        // Backspace is character 8 and passes. It empties the box, and the empty text disables the
        // buttons again.
        QTest::newRow("backspace") << "1" << int(Qt::Key_Backspace) << "" << false << false;
        QTest::newRow("digit") << "1" << int(Qt::Key_5) << "15" << false << true;
        // Keys that type no character are never a refused character.
        for (const auto& [name, key] : {std::pair{"left", Qt::Key_Left},
                                        {"right", Qt::Key_Right},
                                        {"home", Qt::Key_Home},
                                        {"end", Qt::Key_End},
                                        {"f5", Qt::Key_F5},
                                        {"shift", Qt::Key_Shift},
                                        {"up", Qt::Key_Up}}) {
            // These keys carry no text, and the check for allowed characters holds for an empty
            // string, so no message may come.
            QTest::newRow(name) << "12" << int(key) << "12" << false << true;
        }
        // The cursor stands after "12", so Delete has nothing to remove. Its character 127 is
        // neither a digit nor within 0 to 26; only the test for the key itself in eventFilter
        // keeps it from being refused.
        QTest::newRow("delete") << "12" << int(Qt::Key_Delete) << "12" << false << true;
    }
    void salaryBoxTakesOnlyDigits() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(bool, enabled);
        TypeText(Salary(), typed);
        // Delete as a keyboard may send it: with the DEL character.
        if (key == Qt::Key_Delete) {
            QTest::sendKeyEvent(QTest::Click, Salary(), Qt::Key_Delete, QString(QChar(0x7f)),
                                Qt::NoModifier);
        } else {
            QTest::keyClick(Salary(), static_cast<Qt::Key>(key));
        }
        QCOMPARE(Salary()->text(), text);
        const QList<Message> refusal{{"اكتب أرقاما فقط", kSorry}};
        // Accepted keys are checked for an empty list as well, so a needless message fails the row
        // here.
        QCOMPARE(m_platform.TakeMessages(), refused ? refusal : QList<Message>{});
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Combo1"}) {
            QCOMPARE(Child<QWidget>(m_contractors, name)->isEnabled(), enabled);
        }
    }

    // The digits of an Arabic keyboard are digits: the box keeps them as typed and every amount
    // is that of the same salary in "0" to "9". QTest::keyClicks types Latin-1 only, so the
    // keys are sent with their characters as a keyboard sends them.
    void arabicKeyboardDigitsGiveTheAmountsOfTheSameSalary_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Arabic-Indic") << QStringLiteral("٥٠٠٠");
        QTest::newRow("extended Arabic-Indic") << QStringLiteral("۵۰۰۰");
        QTest::newRow("mixed with ASCII") << QStringLiteral("٥0٠0");
    }
    void arabicKeyboardDigitsGiveTheAmountsOfTheSameSalary() {
        QFETCH(QString, typed);
        // Enters a salary and fills all four lines. The contract type is clicked before the years
        // are picked, because the pick computes the end of service at once with the type chosen at
        // that moment; that is why Command4 is not pressed. A failing check in here leaves only
        // the lambda, not the test.
        const auto amounts = [this](const QString& salary) {
            Salary()->clear();
            TypeText(Salary(), salary);
            QCOMPARE(Salary()->text(), salary);
            QTest::mouseClick(Child<QRadioButton>(m_contractors, "Option1"), Qt::LeftButton);
            QVERIFY(PickItem(Child<QComboBox>(m_contractors, "Combo1"), "10"));
            for (const char* button : {"Command1", "Command2", "Command3"}) Press(button);
        };
        amounts("5000");
        const QStringList ascii{Line("Label2")->text(), Line("Label3")->text(),
                                Line("Label4")->text(), Line("Label5")->text()};
        // For 5000: housing is 3 × 5000 = 15000, and ten years under the personal contract give
        // 5000 ÷ 2 × 10 = 25000.
        QCOMPARE(ascii,
                 (QStringList{" مبلغ الانتداب 300 ريال ", " مبلغ بدل السكن 15000 ريال ",
                              " مبلغ بدل النقل 400 ريال ", " استحقاق نهاية الخدمة 25000 ريال "}));
        delete m_contractors;  // a fresh window, whose lines show only their prefixes
        init();
        amounts(typed);
        QCOMPARE((QStringList{Line("Label2")->text(), Line("Label3")->text(),
                              Line("Label4")->text(), Line("Label5")->text()}),
                 ascii);
        // The buttons depend on the box not being empty, so digits from an Arabic keyboard must
        // enable them just as "5000" does.
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Combo1"}) {
            QVERIFY2(Child<QWidget>(m_contractors, name)->isEnabled(), name);
        }
    }

    // Separators and signs from an Arabic keyboard are no digits, and neither are digits of other
    // scripts such as Devanagari: DigitValue decides, not a general Unicode digit test.
    void whatIsNoDigitOfAnyKeyboardIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Arabic decimal separator") << QStringLiteral("٫");  // no full stop here
        QTest::newRow("full stop") << QStringLiteral(".");
        QTest::newRow("Arabic thousands separator") << QStringLiteral("٬");
        QTest::newRow("Arabic percent sign") << QStringLiteral("٪");
        QTest::newRow("alef") << QStringLiteral("ا");
        QTest::newRow("Devanagari five") << QStringLiteral("५");
    }
    void whatIsNoDigitOfAnyKeyboardIsRefused() {
        QFETCH(QString, typed);
        TypeText(Salary(), QStringLiteral("١٢"));
        TypeText(Salary(), typed);
        QCOMPARE(Salary()->text(), QStringLiteral("١٢"));
        QCOMPARE(m_platform.TakeMessages(), (QList<Message>{{"اكتب أرقاما فقط", kSorry}}));
        // The same through an input method, which commits text without a key press.
        QInputMethodEvent composed;
        // The committed text starts with a valid digit, yet the whole commit is refused: one wrong
        // character keeps all of it out, and a single message is shown.
        composed.setCommitString(QStringLiteral("٣") + typed);
        QApplication::sendEvent(Salary(), &composed);
        QCOMPARE(Salary()->text(), QStringLiteral("١٢"));
        QCOMPARE(m_platform.TakeMessages(), (QList<Message>{{"اكتب أرقاما فقط", kSorry}}));
        QInputMethodEvent digit;
        digit.setCommitString(QStringLiteral("۳"));
        QApplication::sendEvent(Salary(), &digit);
        QCOMPARE(Salary()->text(), QStringLiteral("١٢۳"));
        // The box now mixes two Arabic digit sets and reads as 123. Three times that is 369, below
        // the lowest housing amount, so the line shows 8000.
        Press("Command3");
        QCOMPARE(Line("Label3")->text(), QStringLiteral(" مبلغ بدل السكن 8000 ريال "));
    }

    // One row for each button that needs nothing but the salary. The end of service also depends
    // on contract and years and is tested separately.
    void buttonsWriteTheirLines_data() {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        QTest::newRow("transport") << "2500"
                                   << "Command1"
                                   << "Label4"
                                   << " مبلغ بدل النقل 350 ريال ";
        // 4530 is the first salary of the 300 band; the statement test shows the band before it as
        // 2655 to under 4530, paying 150.
        QTest::newRow("mandate") << "4530"
                                 << "Command2"
                                 << "Label2"
                                 << " مبلغ الانتداب 300 ريال ";
        // 3 × 2000 = 6000 is raised to the minimum of 8000. In the next row 3 × 3001 = 9003 is
        // above it and stays as it is.
        QTest::newRow("housing floor") << "2000"
                                       << "Command3"
                                       << "Label3"
                                       << " مبلغ بدل السكن 8000 ريال ";
        QTest::newRow("housing") << "3001"
                                 << "Command3"
                                 << "Label3"
                                 << " مبلغ بدل السكن 9003 ريال ";
    }
    void buttonsWriteTheirLines() {
        QFETCH(QString, salary);
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, line);
        TypeText(Salary(), salary);
        Press(button.toLatin1().constData());
        QCOMPARE(Line(label.toLatin1().constData())->text(), line);
    }

    // Pasting gets past the key filter, so the box can hold any text and the reading has to cope.
    // "abc" counts as 0 and gives the lowest amounts; "3600 ريال" counts as 3600, hence 3 × 3600 =
    // 10800.
    void pastedSalariesReadUpToTheirFirstNonDigit_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("housing");
        QTest::newRow("letters") << "abc"
                                 << "300"
                                 << "8000";
        QTest::newRow("digits then letters") << "3600 ريال"
                                             << "400"
                                             << "10800";
        QTest::newRow("Arabic-Indic digits") << "٣٦٠٠"
                                             << "400"
                                             << "10800";
        // Forty nines are almost 1E+40 and still fit a double. Three times that, rounded to 15
        // significant digits, is written 3E+40.
        QTest::newRow("40 digits") << QString(40, '9') << "400"
                                   << "3E+40";
    }
    void pastedSalariesReadUpToTheirFirstNonDigit() {
        QFETCH(QString, pasted);
        QFETCH(QString, transport);
        QFETCH(QString, housing);
        QGuiApplication::clipboard()->setText(pasted);
        // The Ctrl modifier makes eventFilter skip its check, whatever character the key event
        // carries.
        QTest::keyClick(Salary(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Salary()->text(), pasted);  // pasting is not filtered
        Press("Command1");
        Press("Command3");
        QCOMPARE(Line("Label4")->text(), " مبلغ بدل النقل " + transport + " ريال ");
        QCOMPARE(Line("Label3")->text(), " مبلغ بدل السكن " + housing + " ريال ");
    }

    void aSalaryTooLargeToHoldIsRefusedNotShownAsInf() {
        QGuiApplication::clipboard()->setText(QString(309, '9'));  // beyond a double
        QTest::keyClick(Salary(), Qt::Key_V, Qt::ControlModifier);
        Press("Command3");
        QCOMPARE(m_platform.TakeMessages(),
                 (QList<Message>{{"الراتب أكبر من أن يحسب منه مبلغ، فتأكد من الرقم", "عفوا"}}));
        // The refused amount leaves the bare prefix in the line, not an earlier or infinite
        // figure.
        QCOMPARE(Line("Label3")->text(), ToQString(kHousingPrefix));
        Press("Command1");  // the transport allowance needs no arithmetic on the salary
        QCOMPARE(Line("Label4")->text(), " مبلغ بدل النقل 400 ريال ");
    }

    // 18 ones times 3 give 18 threes, which are written with 15 significant digits and an
    // exponent. That text is too wide at the designed size, so the font must shrink while the
    // label keeps its place.
    void aLongAmountIsReadWholeInItsLine() {
        TypeText(Salary(), QString(18, '1'));
        Press("Command3");
        auto* line = Line("Label3");
        QCOMPARE(line->text(), QStringLiteral(" مبلغ بدل السكن 3.33333333333333E+17 ريال "));
        QVERIFY(QFontMetrics(line->font()).horizontalAdvance(line->text()) <=
                line->contentsRect().width());
        QVERIFY(line->geometry() == QRect(24, 179, 265, 22));  // in its place
        Salary()->clear();
        TypeText(Salary(), "4000");
        Press("Command3");
        // Label5 has not been written by a button in this test, so its font serves as the designed
        // one. A short amount after a long one must not stay in the small font.
        QCOMPARE(line->font(), Line("Label5")->font());  // back to the designed size
    }

    void theResultLinesCanBeSelectedAndCopied() {
        TypeText(Salary(), "4000");
        Press("Command3");
        auto* line = Line("Label3");
        QVERIFY(line->textInteractionFlags() & Qt::TextSelectableByMouse);
        line->setSelection(0, static_cast<int>(line->text().size()));
        QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
        // The blanks at both ends belong to the line's text and are copied with it.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(" مبلغ بدل السكن 12000 ريال "));
    }

    // The years box accepts typed text, so the value can be something other than a list item. A
    // word gives no amount: the message appears and the line keeps its prefix.
    void typedYearsThatAreNoNumberAreRefused() {
        TypeText(Salary(), "4000");
        auto* years = Child<QComboBox>(m_contractors, "Combo1");
        years->lineEdit()->selectAll();
        TypeText(years->lineEdit(), QStringLiteral("عشر"));
        Press("Command4");
        QCOMPARE(m_platform.TakeMessages(), (QList<Message>{{"حدد سنوات الخدمة", "Nuvaro"}}));
        QCOMPARE(Line("Label5")->text(), ToQString(kEndOfServicePrefix));
    }

    void theResultLinesOfferAStatementInFiguresAndWords() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir exports;
        // Makes the temporary folder the documents folder. The window from init sees this at once,
        // because it refers to the member itself.
        m_platform = RecordingPlatform({}, exports.path());
        auto* save = m_contractors->findChild<QAction*>("SaveStatementPdf");
        // SetUpStatement applies the state of the empty salary box to the new actions, so saving
        // starts out disabled.
        QVERIFY(save && !save->isEnabled());
        TypeText(Salary(), "3000");
        QVERIFY(save->isEnabled());
        QTest::mouseClick(Child<QRadioButton>(m_contractors, "Option1"), Qt::LeftButton);
        QVERIFY(PickItem(Child<QComboBox>(m_contractors, "Combo1"), "12"));
        // Each result line has the menu, with printing and the PDF.
        for (const char* line : {"Label2", "Label3", "Label4", "Label5"}) {
            const auto* menu = Line(line)->findChild<QMenu*>();
            QVERIFY(menu && menu->actions() ==
                                (QList<QAction*>{
                                    m_contractors->findChild<QAction*>("PrintStatement"), save}));
            QCOMPARE(Line(line)->contextMenuPolicy(), Qt::CustomContextMenu);
        }
        // The answer has to be queued before the action is triggered, since the save dialog is
        // answered from this list while trigger runs.
        m_platform.saveAnswers << RecordingPlatform::kSaveProposed;
        save->trigger();
        // The dialog proposes a name of its own to the statement, in the documents folder.
        const QString path = exports.filePath("المتعاقدين عقد شخصي 3000، 12 سنة.pdf");
        QCOMPARE(m_platform.saveDialogs.size(), 1);
        QCOMPARE(m_platform.saveDialogs[0].proposedPath, path);
        // U+2066 and U+2069 isolate the file name as left-to-right text inside the Arabic
        // sentence; they are part of the expected message.
        QCOMPARE(m_platform.TakeMessages(),
                 (QList<Message>{{"تم حفظ ملف PDF باسم \u2066المتعاقدين عقد شخصي 3000، 12 "
                                  "سنة.pdf\u2069 في مجلد المستندات",
                                  "Nuvaro"}}));
        QCOMPARE(m_platform.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        // pdftotext lays each line out left to right, so a line's figures read from its end,
        // and sets its own blanks beside numbers.
        const QString bare = QString(page).remove(QRegularExpression(QStringLiteral("\\s")));
        // For 3000 and 12 years: 3000 lies in the 150 mandate band and the 350 transport band,
        // housing is 3 × 3000 = 9000, and the end of service is 3000 ÷ 2 × 12 = 18000. Blanks are
        // removed from each piece as they were from the page, so spacing cannot decide the result.
        for (const char* piece :
             {"بيان مستحقات المتعاقد", "الراتب الشهري", "فقط ثلاثة آلاف ريال لا غير", "عقد شخصي",
              "مبلغ الانتداب", "فقط مائة وخمسون ريال لا غير", "لراتب من 2655 إلى أقل من 4530 ريال",
              "مبلغ بدل السكن", "فقط تسعة آلاف ريال لا غير", "9000 = 3000 × 3", "مبلغ بدل النقل",
              "فقط ثلاثمائة وخمسون ريال لا غير", "لراتب من 2000 إلى 3500 ريال", "سنوات الخدمة",
              "استحقاق نهاية الخدمة", "فقط ثمانية عشر ألفا ريال لا غير", "نصف الراتب عن كل سنة",
              "18000 = 12 × 2 ÷ 3000"}) {
            QVERIFY2(bare.contains(QString::fromUtf8(piece).remove(u' ')),
                     qPrintable(piece + ("\n" + page)));
        }
        // The window's own lines are as they were: nothing ran but the years' pick.
        QCOMPARE(Line("Label4")->text(), ToQString(kTransportPrefix));
        // Picking 12 years had already written this line, whereas the statement works out its
        // amounts without touching the labels.
        QCOMPARE(Line("Label5")->text(), QStringLiteral(" استحقاق نهاية الخدمة 18000 ريال "));

        // Printing goes through the platform's dialog; emptying the salary takes the menu away.
        m_contractors->findChild<QAction*>("PrintStatement")->trigger();
        QCOMPARE(m_platform.printed, QStringList{"بيان مستحقات المتعاقد"});
        QVERIFY(m_platform.printedPdf.startsWith("%PDF"));
        // A pasted salary whose allowances cannot be held is refused, and nothing is saved.
        Salary()->setText("1" + QString(308, u'0'));
        save->trigger();
        QCOMPARE(m_platform.TakeMessages(), (QList<Message>{{ToQString(kAmountTooLarge), kSorry}}));
        // The one file is the PDF saved earlier: the refusal comes before the save dialog and
        // before anything is written.
        QCOMPARE(QDir(exports.path()).entryList(QDir::Files).size(), 1);
        Salary()->selectAll();
        QTest::keyClick(Salary(), Qt::Key_Backspace);
        QVERIFY(!save->isEnabled());
    }

    void endOfServiceNeedsYearsAndIsCapped() {
        TypeText(Salary(), "4000");
        // With nothing picked, the years box still shows its prompt, which is no number, so the
        // button asks for the years.
        Press("Command4");
        QCOMPARE(m_platform.TakeMessages(), (QList<Message>{{"حدد سنوات الخدمة", "Nuvaro"}}));
        QCOMPARE(Line("Label5")->text(), ToQString(kEndOfServicePrefix));
        QTest::mouseClick(Child<QRadioButton>(m_contractors, "Option1"), Qt::LeftButton);
        // The pick alone writes the line: 4000 ÷ 2 × 20 = 40000.
        QVERIFY(PickItem(Child<QComboBox>(m_contractors, "Combo1"), "20"));
        QCOMPARE(Line("Label5")->text(), QStringLiteral(" استحقاق نهاية الخدمة 40000 ريال "));
        // 4000 ÷ 2 × 26 would be 52000; the amount stops at 50000.
        QVERIFY(PickItem(Child<QComboBox>(m_contractors, "Combo1"), "26"));
        QCOMPARE(Line("Label5")->text(), QStringLiteral(" استحقاق نهاية الخدمة 50000 ريال "));
        // Emptying the salary disables the buttons and keeps the lines.
        Salary()->selectAll();
        QTest::keyClick(Salary(), Qt::Key_Backspace);
        QVERIFY(!Child<QWidget>(m_contractors, "Command4")->isEnabled());
        QCOMPARE(Line("Label5")->text(), QStringLiteral(" استحقاق نهاية الخدمة 50000 ريال "));
    }

    // Typing goes to the salary box as the window opens; Tab goes on to the contract type (one
    // stop, on the chosen one), the buttons in reading order, the years and the way back.
    void contractorsAreWorkedByKeyboard() {
        // Typing into whatever has the focus shows that the window opens on the salary box. It
        // also enables the buttons and the years list, which Tab would otherwise skip as disabled.
        TypeText(QApplication::focusWidget(), "4000");
        QCOMPARE(Salary()->text(), QStringLiteral("4000"));
        const QStringList chain{"Text1",    "Option2",  "Command2", "Command3",
                                "Command1", "Command4", "Combo1",   "Command5"};
        QCOMPARE(TabWalk(m_contractors), chain);
        Child<QWidget>(m_contractors, "Option2")->setFocus();
        // An arrow key moves within the two contract types and chooses the one it reaches; Tab
        // does not step between them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(Child<QRadioButton>(m_contractors, "Option1")->isChecked());
        Salary()->setFocus();
        // The single stop has moved with the choice: Option1 now follows the salary, and Option2
        // is no longer a stop of its own.
        QCOMPARE(TabWalk(m_contractors).mid(1, 2), (QStringList{"Option1", "Command2"}));
    }

    // Return is the key of the main keyboard and Enter that of the number pad; Qt reports them as
    // different keys, so the rows use both.
    void enterAndReturnPressTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        QTest::newRow("transport") << "Command1" << int(Qt::Key_Return) << "Label4"
                                   << " مبلغ بدل النقل 400 ريال ";
        QTest::newRow("mandate") << "Command2" << int(Qt::Key_Enter) << "Label2"
                                 << " مبلغ الانتداب 150 ريال ";
        QTest::newRow("housing") << "Command3" << int(Qt::Key_Return) << "Label3"
                                 << " مبلغ بدل السكن 12000 ريال ";
        // The contract type is left at Option2, as the window opens, where ten years at 4000 give
        // 10000, half of what the personal contract pays.
        QTest::newRow("end of service") << "Command4" << int(Qt::Key_Enter) << "Label5"
                                        << " استحقاق نهاية الخدمة 10000 ريال ";
    }
    void enterAndReturnPressTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, label);
        QFETCH(QString, line);
        TypeText(Salary(), "4000");
        QVERIFY(PickItem(Child<QComboBox>(m_contractors, "Combo1"), "10"));
        // The pick has just written the end of service. Restoring the prefix makes sure that the
        // amount checked below comes from the key press on Command4.
        Line("Label5")->setText(ToQString(kEndOfServicePrefix));
        auto* pressed = Child<QWidget>(m_contractors, button.toLatin1());
        pressed->setFocus();
        QTest::keyClick(pressed, static_cast<Qt::Key>(key));
        QCOMPARE(Line(label.toLatin1())->text(), line);
        // And the way back.
        auto* back = Child<QWidget>(m_contractors, "Command5");
        back->setFocus();
        QTest::keyClick(back, static_cast<Qt::Key>(key));
        QCOMPARE(m_navigator.calls, QStringList{"main"});
        // The window is deleted only once the event loop runs again after close, so the check is
        // retried for a while rather than made once.
        QTRY_VERIFY(m_contractors.isNull());
    }

    // The main window is asked for exactly once, and the contractors window then goes away by
    // itself. The cleanup that follows finds a null pointer, which is harmless to delete.
    void backShowsTheMainWindow() {
        Press("Command5");
        QCOMPARE(m_navigator.calls, QStringList{"main"});
        QTRY_VERIFY(m_contractors.isNull());
    }
};

// Supplies main with a QApplication, which widgets need, and runs the private slots as tests. The
// moc include after it is needed because a class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(ContractorsTest)
#include "contractors_test.moc"
