// What tools/run-gui-benchmarks.sh measures, one mode a run:
//   minimal        a plain Qt Widgets program: one empty window, ended at its first paint
//   form           the main window built from form1.ui alone, with the program's fonts and
//                  texts but none of its logic, ended at its first paint
//   program        the program's own start-up (scale file beside this binary), ended at the
//                  first paint of its main window
//   level-pick     level picks in the real main window on a generated scale file of 10,000
//                  records, each paired with one memchr split of the same file
//   million        one level pick of 1,000,000 records, all in one level: its time, and the
//                  memory it adds against the size of the file
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "bench/generated_scale.h"
#include "scale/scale_file.h"
#include "tests/support/fake_navigator.h"
#include "tests/support/gui_driver.h"
#include "tests/support/recording_platform.h"
#include "tests/support/temp_folder.h"
#include "ui/common/desktop_platform.h"
#include "ui/common/program_state.h"
#include "ui/main/form1.h"
#include "ui/windows/program.h"
#include "ui_form1.h"

namespace {

using nuvaro::bench::Seconds;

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

// A kilobyte figure of this process from /proc/self/status ("VmRSS", "VmHWM").
double Kilobytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key)) + 1)
                .trimmed()
                .split(' ')
                .first()
                .toDouble();
    }
    return 0;
}

// A main window on a generated scale file, the teacher picked.
struct PickWindow {
    explicit PickWindow(int records, int levels)
        : platform(QString::fromStdString(folder.path().string())),
          file(nuvaro::ScaleFilePath(folder.path())) {
        nuvaro::bench::WriteGeneratedScale(file, records, levels);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        jobs = window.findChild<QComboBox*>(QStringLiteral("Combo3"));
        levels_ = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
        nuvaro::testing::PickItem(jobs, QStringLiteral("معلم"));
    }
    // The first level, or the second.
    void PickLevel(bool first) {
        nuvaro::testing::PickItem(levels_,
                                  first ? QStringLiteral("الأول") : QStringLiteral("الثاني"));
    }

    nuvaro::testing::TempFolder folder;
    nuvaro::testing::RecordingPlatform platform;
    std::filesystem::path file;
    nuvaro::ProgramState program;
    nuvaro::testing::FakeNavigator navigator;
    nuvaro::Form1 window{platform, program, navigator};
    QComboBox* jobs = nullptr;
    QComboBox* levels_ = nullptr;
};

int LevelPick() {
    PickWindow pick(10000, 6);  // the teacher's six levels
    pick.PickLevel(true);
    std::vector<double> picks, splits;
    for (int run = 0; run < 30; ++run) {
        picks.push_back(Seconds([&] { pick.PickLevel(run % 2 == 1); }));  // another level
        splits.push_back(Seconds([&] { nuvaro::bench::MemchrSplit(pick.file); }));
    }
    std::printf(
        "level pick, 10,000 records: %.2f ms, one memchr split %.2f ms, ratio %.2f (goal 3)\n",
        Median(picks) * 1e3, Median(splits) * 1e3, Median(picks) / Median(splits));
    return 0;
}

int MillionPick() {
    PickWindow pick(1000000, 1);
    const double fileKilobytes = static_cast<double>(std::filesystem::file_size(pick.file)) / 1024;
    QCoreApplication::processEvents();
    const double before = Kilobytes("VmRSS:");
    const double seconds = Seconds([&] { pick.PickLevel(true); });
    if (pick.window.findChild<QComboBox*>(QStringLiteral("Combo2"))->count() != 1000000) return 1;
    QCoreApplication::processEvents();  // the list and the pick lists as painted
    const double added = Kilobytes("VmHWM:") - before;
    std::printf(
        "level pick, 1,000,000 records in one level: %.2f s (goal 2); memory added %.1f MB, "
        "%.2f times the file of %.1f MB (goal 3)\n",
        seconds, added / 1024, added / fileKilobytes, fileKilobytes / 1024);
    return 0;
}

int Run(int argc, char* argv[]) {
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    QApplication application(argc, argv);
    if (mode == QLatin1String("minimal")) {
        FirstPaint firstPaint(QStringLiteral("empty"));
        application.installEventFilter(&firstPaint);
        QWidget window;
        window.setObjectName(QStringLiteral("empty"));
        window.resize(652, 409);
        window.show();
        return QApplication::exec();
    }
    if (mode == QLatin1String("form")) {
        FirstPaint firstPaint(QStringLiteral("Form1"));
        application.installEventFilter(&firstPaint);
        const nuvaro::ProgramLook look;
        QWidget window;
        Ui::Form1 form;
        form.setupUi(&window);
        window.show();
        return QApplication::exec();
    }
    if (mode == QLatin1String("program")) {
        FirstPaint firstPaint(QStringLiteral("Form1"));
        application.installEventFilter(&firstPaint);
        const nuvaro::ProgramLook look;
        nuvaro::DesktopPlatform platform;
        return nuvaro::RunProgram(platform);
    }
    if (mode == QLatin1String("level-pick")) return LevelPick();
    if (mode == QLatin1String("million")) return MillionPick();
    std::fprintf(stderr, "usage: gui_bench minimal|form|program|level-pick|million\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A benchmark whose files cannot be made says why, rather than ending in std::terminate.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gui_bench: %s\n", error.what());
        return 1;
    }
}
