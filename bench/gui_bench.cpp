// What tools/run-gui-benchmarks.sh measures, one mode a run:
//   minimal     a plain Qt Widgets program: one empty window, ended at its first paint
//   program     the program's own start-up (scale file beside this binary), ended at the
//               first paint of its main window
//   level-pick  the time a level pick takes in the real main window on a generated scale file
//               of 10,000 records, against two raw passes over the same file
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/generated_scale.h"
#include "scale/scale_file.h"
#include "tests/support/fake_navigator.h"
#include "tests/support/recording_platform.h"
#include "ui/common/desktop_platform.h"
#include "ui/common/program_state.h"
#include "ui/main/form1.h"
#include "ui/windows/program.h"

namespace {

// Ends the program at the first paint of the window with this name.
class FirstPaint final : public QObject {
  public:
    explicit FirstPaint(QString window) : m_window(std::move(window)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == m_window) {
            QCoreApplication::exit(0);
        }
        return false;
    }

  private:
    QString m_window;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int LevelPick() {
    QTemporaryDir folder;
    const auto file = nuvaro::ScaleFilePath(folder.path().toStdString());
    nuvaro::bench::WriteGeneratedScale(file, 10000, 6);  // the teacher's six levels
    nuvaro::testing::RecordingPlatform platform(folder.path());
    nuvaro::ProgramState program;
    nuvaro::testing::FakeNavigator navigator;
    nuvaro::Form1 window(platform, program, navigator);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    auto* jobs = window.findChild<QComboBox*>("Combo3");
    auto* levels = window.findChild<QComboBox*>("Combo1");
    QTest::keyClick(jobs, Qt::Key_Down);
    QTest::keyClick(jobs, Qt::Key_Up);  // the teacher

    std::vector<double> picks, passes;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(levels, run % 2 ? Qt::Key_Up : Qt::Key_Down);  // another level each time
        picks.push_back(static_cast<double>(timer.nsecsElapsed()));
        timer.restart();
        for (int pass = 0; pass < 2; ++pass) nuvaro::bench::RawPass(file);
        passes.push_back(static_cast<double>(timer.nsecsElapsed()));
    }
    std::printf("level pick %.2f ms, two raw passes %.2f ms, ratio %.2f\n", Median(picks) / 1e6,
                Median(passes) / 1e6, Median(picks) / Median(passes));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    QApplication application(argc, argv);
    if (mode == "minimal") {
        FirstPaint firstPaint("empty");
        application.installEventFilter(&firstPaint);
        QWidget window;
        window.setObjectName("empty");
        window.resize(652, 409);
        window.show();
        return QApplication::exec();
    }
    if (mode == "program") {
        FirstPaint firstPaint("Form1");
        application.installEventFilter(&firstPaint);
        const nuvaro::ProgramLook look;
        nuvaro::DesktopPlatform platform;
        return nuvaro::RunProgram(platform);
    }
    if (mode == "level-pick") return LevelPick();
    std::fprintf(stderr, "usage: gui_bench minimal|program|level-pick\n");
    return 2;
}
