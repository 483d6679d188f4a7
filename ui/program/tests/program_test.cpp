/*
 * Runs the windows through the navigator with a recording platform and checks what must hold
 * across them: that leftover windows are deleted, that the missing scale file is remembered from
 * one main window to the next, and that the icon grows after the first paint. Windows are found by
 * object name among the application's top-level widgets.
 */
#include "ui/program/program.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "tests/support/gui_driver.h"
#include "tests/support/program_folder.h"
#include "tests/support/recording_platform.h"
#include "tests/support/window_fixture.h"
#include "ui/about/form3.h"
#include "ui/common/program_state.h"
#include "ui/program/program_navigator.h"

using namespace nuvaro;
using namespace nuvaro::testing;

namespace {

// Hidden windows are passed over, so null also means that the window has closed but may not be
// deleted yet.
QWidget* ShownWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
    }
    return nullptr;
}

// The prefix leaves out popups such as a combo box's list.
int ShownWindowCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName().startsWith("Form")) ++count;
    }
    return count;
}

}  // namespace

class ProgramTest : public QObject, private WindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void windowsLeftAtTheEndAreDeletedOnce() {
        ProgramFolder folder;
        RecordingPlatform platform(folder.path());
        ProgramState program;
        ProgramNavigator windows(platform, program);
        QVERIFY(windows.ShowMainWindow());
        QWidget* main = ShownWindow("Form1");
        QVERIFY(main);
        QVERIFY(PickItem(Child<QComboBox>(main, "Combo3"), "معلم"));  // its drop-down is a window
        QTRY_COMPARE(platform.messages.size(), 1);                    // the scale file is missing
        platform.TakeMessages();
        DeleteRemainingWindows();
        QCOMPARE(ShownWindowCount(), 0);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void roundTripKeepsDataMissing() {
        ProgramFolder folder;  // no scale file in it
        RecordingPlatform platform(folder.path());
        ProgramState program;
        ProgramNavigator windows(platform, program);
        QVERIFY(windows.ShowMainWindow());
        QTRY_COMPARE(platform.messages.size(), 1);
        const auto go = [](const char* window, const char* control) {
            QWidget* shown = ShownWindow(window);
            QVERIFY2(shown, window);
            QTest::mouseClick(Child<QWidget>(shown, control), Qt::LeftButton);
            // Waits for the old window to go before the next step looks for its successor.
            QTRY_VERIFY(!ShownWindow(window));
        };
        go("Form1", "Label38");
        QVERIFY(ShownWindow("Form4"));
        QCOMPARE(Child<QComboBox>(ShownWindow("Form4"), "Combo1")->count(), 48);
        go("Form4", "Command5");
        go("Form1", "Label38");
        // The window is a new one, and 48 again shows that its list is not filled twice.
        QCOMPARE(Child<QComboBox>(ShownWindow("Form4"), "Combo1")->count(), 48);
        go("Form4", "Command5");
        go("Form1", "Label39");
        QVERIFY(ShownWindow("Form3"));
        go("Form3", "Command1");
        QWidget* main = ShownWindow("Form1");
        QVERIFY(main);
        // Lets a message that the new main window may have queued arrive before they are counted.
        QCoreApplication::processEvents();
        QVERIFY(!Child<QWidget>(main, "Combo3")->isEnabled());
        QCOMPARE(program.DataMissing, 1);
        QCOMPARE(ShownWindowCount(), 1);
        // The message from the start was not taken, so one in all means that the later main
        // windows did not repeat it.
        QCOMPARE(platform.TakeMessages().size(), 1);
        // Deleted before the navigator and the state it was given go out of scope.
        delete main;
    }

    // A window first shows the icon's small sizes; the large ones follow once it has painted.
    void theIconGetsItsLargeSizesAfterTheFirstPaint() {
        // The icon belongs to the application and outlives ProgramLook, so it is put back for the
        // other tests.
        const QIcon before = QApplication::windowIcon();
        {
            const ProgramLook look;
            const QList<QSize> small{{16, 16}, {32, 32}, {48, 48}};
            QCOMPARE(QApplication::windowIcon().availableSizes(), small);
            Form3 about(m_platform, m_navigator);
            // This window is on the stack and must not delete itself.
            about.setAttribute(Qt::WA_DeleteOnClose, false);
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            QTRY_COMPARE(QApplication::windowIcon().availableSizes().size(), 6);
            QCOMPARE(about.windowIcon().availableSizes().last(), QSize(256, 256));
        }
        QApplication::setWindowIcon(before);
    }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
