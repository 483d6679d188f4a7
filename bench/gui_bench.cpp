// Level picks in the real main window, timed as a clerk waits for them: from the key press that
// picks the level in its open drop-down list to the end of the first paint of the list that draws
// its rows; on an X server, from outside: from the key sent by XTEST to the last damage the
// window's drawing does over the list. One mode a run:
//   level-pick     picks on a generated scale file of 10,000 records over the teacher's six
//                  levels, in rounds with one memchr split and one SIMD count of the same file,
//                  the sides' order turning from round to round; on an X server, every other
//                  level's rows wider than the list, so that its horizontal scroll bar comes
//                  and goes
//   million        picks of 1,000,000 records, all in one level, again and again: each pick's
//                  time, and the memory it adds against the size of the file
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef NUVARO_XTEST
#include "bench/damage_watch.h"
#endif
#include "bench/generated_scale.h"
#include "bench/yardsticks.h"
#include "scale/scale_file.h"
#include "tests/support/fake_navigator.h"
#include "tests/support/gui_driver.h"
#include "tests/support/recording_platform.h"
#include "tests/support/temp_folder.h"
#include "ui/common/program_state.h"
#include "ui/main/form1.h"
#include "ui/program/program.h"

namespace {

using nuvaro::bench::Median;
using nuvaro::bench::Seconds;

// Counts the paints of a widget.
class PaintCount final : public QObject {
  public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// Hands every row to the list's own delegate and counts the rows drawn, so that a pick is
// timed until its rows are on the screen, not until a paint that may come before the list
// has laid them out.
class RowCount final : public QStyledItemDelegate {
  public:
    RowCount(QAbstractItemDelegate* drawer, QObject* parent)
        : QStyledItemDelegate(parent), m_drawer(drawer) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_drawer->paint(painter, option, index);
        ++rows;
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_drawer->sizeHint(option, index);
    }
    mutable int rows = 0;

  private:
    QAbstractItemDelegate* m_drawer;
};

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

// Lets the peak figure start again from what the process holds now.
void ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The main window on a generated scale file, in the list view, the teacher picked.
struct PickWindow {
    PickWindow(int records, const std::vector<nuvaro::bench::LevelKey>& levels, bool wide = false)
        : platform(QString::fromStdString(folder.path().string())),
          file(nuvaro::ScaleFilePath(folder.path())) {
        nuvaro::bench::WriteGeneratedScale(file, records, levels, wide);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window was never shown");
        list = window.findChild<QListView*>(QStringLiteral("List1"));
        if (!list->isVisible()) window.findChild<QRadioButton*>(QStringLiteral("Option3"))->click();
        list->viewport()->installEventFilter(&paints);
        rows = new RowCount(list->itemDelegate(), list);
        list->setItemDelegate(rows);
        nuvaro::testing::PickItem(window.findChild<QComboBox*>(QStringLiteral("Combo3")),
                                  QStringLiteral("معلم"));
        levels_ = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
        QCoreApplication::processEvents();
    }
    // Opens the drop-down list of levels on the first level, or the second.
    QAbstractItemView* OpenLevels(bool first) {
        const int index =
            levels_->findText(first ? QStringLiteral("الأول") : QStringLiteral("الثاني"));
        levels_->showPopup();
        QAbstractItemView* dropDown = levels_->view();
        dropDown->setCurrentIndex(dropDown->model()->index(index, levels_->modelColumn()));
        if (!QTest::qWaitForWindowExposed(dropDown->window())) qFatal("no drop-down list shown");
        return dropDown;
    }
    // Picks the first level, or the second, in the open drop-down list and waits for the end
    // of the list's first paint that draws rows; the seconds from the key press that picks.
    double PickLevel(bool first) {
        QAbstractItemView* dropDown = OpenLevels(first);
        const int rowsBefore = rows->rows;
        return Seconds([&] {
            QTest::keyClick(dropDown, Qt::Key_Return);
            while (rows->rows == rowsBefore) QCoreApplication::processEvents();
        });
    }

    nuvaro::testing::TempFolder folder;
    nuvaro::testing::RecordingPlatform platform;
    std::filesystem::path file;
    nuvaro::ProgramState program;
    nuvaro::testing::FakeNavigator navigator;
    nuvaro::Form1 window{platform, program, navigator};
    PaintCount paints;
    RowCount* rows = nullptr;
    QListView* list = nullptr;
    QComboBox* levels_ = nullptr;
};

// Rounds of a pick against one memchr split and one SIMD count of the file, the sides' order
// turning from round to round: each side's seconds, and the pick's ratio to either yardstick in
// each round.
struct PickRounds {
    std::array<std::vector<double>, 3> seconds;
    std::vector<double> toSplit;
    std::vector<double> toSimd;
};

PickRounds RunRounds(const std::filesystem::path& file, int count,
                     const std::function<double(int round)>& pick) {
    PickRounds rounds;
    for (int round = 0; round < count; ++round) {
        std::array<double, 3> times{};
        for (int k = 0; k < 3; ++k) {
            switch ((round + k) % 3) {
                case 0:
                    times[0] = pick(round);
                    break;
                case 1:
                    times[1] = Seconds([&] { nuvaro::bench::MemchrSplit(file); });
                    break;
                default:
                    times[2] = Seconds([&] { nuvaro::bench::SimdCount(file); });
            }
        }
        for (std::size_t side = 0; side < 3; ++side) rounds.seconds[side].push_back(times[side]);
        rounds.toSplit.push_back(times[0] / times[1]);
        rounds.toSimd.push_back(times[0] / times[2]);
    }
    return rounds;
}

// The ratio of every round, in the order the rounds ran.
std::string RoundsText(const std::vector<double>& ratios) {
    std::string text;
    for (const double ratio : ratios) {
        std::array<char, 16> one{};
        std::snprintf(one.data(), one.size(), " %.2f", ratio);
        text += one.data();
    }
    return text;
}

int LevelPick() {
    PickWindow pick(10000, nuvaro::bench::TeacherLevels());
    pick.PickLevel(true);
    int paints = 0;
    const PickRounds rounds = RunRounds(pick.file, 30, [&](int round) {
        const int before = pick.paints.paints;
        const double seconds = pick.PickLevel(round % 2 == 1);  // another level each round
        QCoreApplication::processEvents();                      // any paint the pick left
        paints = pick.paints.paints - before;
        return seconds;
    });
    const auto& [seconds, toSplit, toSimd] = rounds;
    std::printf(
        "level pick, 10,000 records, key press to the list painted (%s): %.2f ms against one "
        "memchr split %.2f ms, ratio %.2f (rounds%s; goal <= 3); against one SIMD count %.2f ms, "
        "ratio %.1f; the list painted %d time(s) a pick\n",
        qPrintable(QGuiApplication::platformName()), Median(seconds[0]) * 1e3,
        Median(seconds[1]) * 1e3, Median(toSplit), RoundsText(toSplit).c_str(),
        Median(seconds[2]) * 1e3, Median(toSimd), paints);
    return 0;
}

#ifdef NUVARO_XTEST
// Picks timed from outside: the key goes through the X server, and the pick ends with the last
// damage over the list, the list's scroll bars included, after which 100 ms pass without any.
int OutsidePick() {
    PickWindow pick(10000, nuvaro::bench::TeacherLevels(), true);
    nuvaro::bench::DamageWatch watch(pick.window.winId());
    const auto pickLevel = [&](bool first) {
        // The drop-down list is drawn and holds the keyboard before the key is sent; one that
        // the X server closed again at once is opened anew.
        for (int tries = 0; tries < 10; ++tries) {
            QAbstractItemView* dropDown = pick.OpenLevels(first);
            QTest::qWait(50);
            if (dropDown->isVisible()) break;
        }
        const qreal scale = pick.window.devicePixelRatio();
        const QPoint corner = pick.list->mapTo(&pick.window, QPoint(0, 0));
        watch.PressReturn(
            {static_cast<int>(corner.x() * scale), static_cast<int>(corner.y() * scale),
             static_cast<int>(pick.list->width() * scale),
             static_cast<int>(pick.list->height() * scale)},
            [] {
                // Wakes the event loop, which waits for the program's events.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            });
        while (!watch.Finished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = watch.Seconds();
        if (seconds < 0) qFatal("the pick drew nothing over the list");
        return seconds;
    };
    pickLevel(true);
    int scrollBarChanges = 0;
    constexpr int kRounds = 30;
    const PickRounds pickRounds = RunRounds(pick.file, kRounds, [&](int round) {
        const bool before = pick.list->horizontalScrollBar()->isVisible();
        const double seconds = pickLevel(round % 2 == 1);  // another level each round
        scrollBarChanges += before != pick.list->horizontalScrollBar()->isVisible() ? 1 : 0;
        return seconds;
    });
    const auto& [seconds, toSplit, toSimd] = pickRounds;
    std::printf(
        "level pick, 10,000 records, levels of two widths, key sent by XTEST to the last damage "
        "over the list (X server): %.2f ms against one memchr split %.2f ms, ratio %.2f "
        "(rounds%s; goal <= 4); against one SIMD count %.2f ms, ratio %.1f; the horizontal "
        "scroll bar came or went in %d of %d picks\n",
        Median(seconds[0]) * 1e3, Median(seconds[1]) * 1e3, Median(toSplit),
        RoundsText(toSplit).c_str(), Median(seconds[2]) * 1e3, Median(toSimd), scrollBarChanges,
        kRounds);
    return 0;
}
#endif

int MillionPick() {
    PickWindow pick(1000000, {{1, 1}});
    const double fileKilobytes = static_cast<double>(std::filesystem::file_size(pick.file)) / 1024;
    for (int run = 1; run <= 3; ++run) {
        QCoreApplication::processEvents();
        ResetPeakMemory();
        const double before = Kilobytes("VmRSS:");
        const double seconds = pick.PickLevel(true);
        if (pick.window.findChild<QComboBox*>(QStringLiteral("Combo2"))->count() != 1000000) {
            return 1;
        }
        const double added = Kilobytes("VmHWM:") - before;
        std::printf(
            "level pick %d, 1,000,000 records in one level: %.2f s; memory added %.1f MB, %.2f "
            "times the file of %.1f MB (goal <= 1.6)\n",
            run, seconds, added / 1024, added / fileKilobytes, fileKilobytes / 1024);
    }
    return 0;
}

int Run(int argc, char* argv[]) {
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    const QApplication application(argc, argv);
    const nuvaro::ProgramLook look;
#ifdef NUVARO_XTEST
    if (mode == QLatin1String("level-pick") && QGuiApplication::platformName() == "xcb") {
        return OutsidePick();
    }
#endif
    if (mode == QLatin1String("level-pick")) return LevelPick();
    if (mode == QLatin1String("million")) return MillionPick();
    std::fprintf(stderr, "usage: gui_bench level-pick|million\n");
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
