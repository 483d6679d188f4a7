/*
 * Works the about window by mouse, focus and keys, and checks what it shows and what it asks of
 * the world outside. The window is given the fixture's platform and navigator, whose lists of
 * opened addresses and calls are read in place of a browser or another window. Those lists are
 * compared whole, so the tests count on finding nothing in them from an earlier one.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "tests/support/gui_driver.h"
#include "tests/support/window_fixture.h"
#include "ui/about/form3.h"
#include "ui/common/colours.h"
#include "ui/common/settings.h"

using namespace nuvaro;
using namespace nuvaro::testing;

// QObject has to come first among the bases, since moc takes the first one as the QObject parent.
class AboutTest : public QObject, private WindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // The addresses an administration builds the program with are the ones a clerk sees and
    // the links open, whatever they are.
    void theAboutWindowShowsTheConfiguredAddresses() {
        const QString mail = QStringLiteral(NUVARO_CONFIGURED_MAIL_ADDRESS);
        const QString site = QStringLiteral(NUVARO_CONFIGURED_WEB_SITE_ADDRESS);
        // Checks the build's own values first, so that a malformed address fails here and not as a
        // puzzling mismatch further down.
        QVERIFY(mail.contains('@'));
        QVERIFY(QUrl(site).isValid() && !QUrl(site).host().isEmpty());
        Form3 about(m_platform, m_navigator);
        // This window lives on the stack, so closing it must not delete it.
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        about.show();
        QCOMPARE(Child<QLabel>(&about, "Label4")->text(), mail);
        // The line break in the comparison makes the address the whole last line of Label2, not
        // just the end of one.
        QVERIFY(Child<QLabel>(&about, "Label2")->text().endsWith('\n' + mail));
        QTest::mouseClick(Child<QLabel>(&about, "Label3"), Qt::LeftButton);
        QTest::mouseClick(Child<QLabel>(&about, "Label4"), Qt::LeftButton);
        // Comparing the whole list also fixes the order, site before mail, and shows that each
        // click opened one address.
        QCOMPARE(m_platform.opened, (QList<QUrl>{QUrl(site), QUrl("mailto:" + mail)}));
    }

    void aboutLinksSwapColoursAndOpenThroughTheShell() {
        // The QPointer turns null once the window is deleted, which the last check waits for.
        QPointer<Form3> about = new Form3(m_platform, m_navigator);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(about->testAttribute(Qt::WA_QuitOnClose));  // the program lives on while it shows
        auto* web = Child<QLabel>(about, "Label3");
        auto* mail = Child<QLabel>(about, "Label4");
        auto* box = Child<QLabel>(about, "Label2");
        QCOMPARE(web->text(), settings::WebSiteTitle());
        QCOMPARE(Child<QLabel>(about, "Label1")->text().count('\n'), 9);
        QTest::mouseMove(web, web->rect().center());
        QCOMPARE(web->cursor().shape(), Qt::BitmapCursor);  // the hand, pointing from 5, 0
        QCOMPARE(web->cursor().hotSpot(), QPoint(5, 0));
        QCOMPARE(web->palette().color(QPalette::WindowText), colours::kBrightGreen);
        QCOMPARE(mail->palette().color(QPalette::WindowText), colours::kMediumGreen);
        // Going straight from one link to the other must light the second and put the first back
        // to medium green.
        QTest::mouseMove(mail, mail->rect().center());
        QCOMPARE(web->palette().color(QPalette::WindowText), colours::kMediumGreen);
        QCOMPARE(mail->palette().color(QPalette::WindowText), colours::kBrightGreen);
        QTest::mouseMove(box, QPoint(4, 4));
        QCOMPARE(mail->palette().color(QPalette::WindowText), colours::kMediumGreen);
        QTest::mouseClick(web, Qt::LeftButton);
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(m_platform.opened,
                 (QList<QUrl>{QUrl(settings::WebSiteAddress()),
                              QUrl("mailto:" + settings::ContactMailAddress())}));
        QVERIFY(about->isVisible());  // whatever the shell did, the window stays
        // By keyboard and by screen reader: the links take focus and act on Enter and Space;
        // the window is named by its greeting; Label2 no longer paints the links' words twice.
        QTest::keyClick(web, Qt::Key_Space);
        QTest::keyClick(mail, Qt::Key_Enter);
        // Two mouse clicks and two key presses make four.
        QCOMPARE(m_platform.opened.size(), 4);
        QCOMPARE(QAccessible::queryAccessibleInterface(web)->role(), QAccessible::Link);
        QCOMPARE(QAccessible::queryAccessibleInterface(about.data())->text(QAccessible::Name),
                 QStringLiteral("بسم الله الرحمن الرحيم"));
        QCOMPARE(about->windowTitle(), QStringLiteral("Nuvaro"));
        // With alpha 0 the letters are not seen, while text() still returns them.
        QCOMPARE(box->palette().color(QPalette::WindowText).alpha(), 0);
        QTest::mouseClick(Child<QPushButton>(about, "Command1"), Qt::LeftButton);
        // The deletion needs the event loop, so the check is repeated while events are processed.
        QTRY_VERIFY(about.isNull());
    }

    // QTest finds this function by its _data ending and runs the test once for each row. Return is
    // the main keyboard's key and Enter the keypad's.
    void theAboutWindowIsWorkedByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void theAboutWindowIsWorkedByKeyboard() {
        QFETCH(int, key);
        QPointer<Form3> about = new Form3(m_platform, m_navigator);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(TabWalk(about), (QStringList{"Command1", "Label3", "Label4"}));
        // The key goes to whichever control has the focus after the walk, so the walk has to end
        // on the one that leads back to the main window.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(m_navigator.calls, QStringList{"main"});
        QTRY_VERIFY(about.isNull());
    }
};

// The class is declared in a .cpp file, so moc's output for it has to be included below.
QTEST_MAIN(AboutTest)
#include "about_test.moc"
