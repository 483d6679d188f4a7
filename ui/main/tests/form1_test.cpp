#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "tests/support/main_window_fixture.h"
#include "ui/common/colours.h"
#include "ui/common/settings.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

// Qt Test runs init and cleanup around each test function, and around each data row of a function
// that has a matching _data slot. It calls as tests only slots that return void and take no
// arguments, so TabStops can stand among the slots as a plain helper.
class Form1Test : public QObject {
    Q_OBJECT

  private:
    // Rebuilt for each run, so the scale file, the message log and the call logs start afresh. Its
    // window member is a guarded pointer that turns null when the window is deleted, which several
    // tests wait for.
    std::unique_ptr<MainWindowFixture> f;

    // Builds the text of one list row: nine fields joined by tabs, six of them made from a letter
    // and the record's tag. For example, Row("2", "4150", "3940", "b") gives 2, 4150, Ib, Tb, Gb,
    // Rb, 3940, Mb, Xb. The letters differ by field, so a value that lands in the wrong box is
    // noticed.
    static QString Row(const QString& degree, const QString& base, const QString& net,
                       const QString& tag) {
        return QStringList{degree,    base, "I" + tag, "T" + tag, "G" + tag,
                           "R" + tag, net,  "M" + tag, "X" + tag}
            .join('\t');
    }

  private slots:
    // The scale must be on disk before a test opens the window, because a window opened without it
    // locks its lists. Tests that need other records write the file again after this.
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->WriteScale(StandardScale());
    }
    void cleanup() {
        // A test that provokes a message has to take it with TakeMessages, or it fails here. The
        // check is left out when no window exists, as after a link has closed it.
        if (f->window) QCOMPARE(f->platform.TakeMessages(), QList<Message>{});
        f.reset();
    }

    void startsInTheListViewWithItsPrompts() {
        // Open must succeed before any widget is looked up, so it stands inside QVERIFY, which
        // ends the test on failure.
        QVERIFY(f->Open());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Nuvaro"));
        QCOMPARE(f->window->size(), QSize(652, 409));
        QCOMPARE(f->Text("Combo3"), QStringLiteral("حدد العمل"));
        QCOMPARE(f->Text("Combo1"), QStringLiteral("حدد المستوى"));
        // The jobs are there from the start, while the levels stay empty until a job is picked,
        // since each job has its own set of levels.
        QCOMPARE(f->Get<QComboBox>("Combo3")->count(), 4);
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), 0);
        QCOMPARE(f->Text("Label14"), QStringLiteral("حدد العمل"));
        QVERIFY(f->Get<QWidget>("Frame3")->isVisible());
        QVERIFY(!f->Get<QWidget>("Frame2")->isVisible());
        QVERIFY(!f->Get<QWidget>("Frame1")->isVisible());
        QVERIFY(f->Get<QWidget>("Image1")->isVisible());
        // Writing a file and naming it make sense only for a picked level, so both controls start
        // disabled. picksJobsAndLevels checks that a level pick enables them.
        QVERIFY(!f->Get<QWidget>("Command3")->isEnabled());
        QVERIFY(!f->Get<QWidget>("Text7")->isEnabled());
        QVERIFY(f->Get<QWidget>("Combo3")->isEnabled());
        QCOMPARE(f->Get<QWidget>("List1")->layoutDirection(), Qt::RightToLeft);
        // Label17 belongs to the details view, so that view is chosen before the label is looked
        // up. Its layout runs left to right, unlike that of the list.
        f->Choose("Option4");
        QCOMPARE(f->Get<QWidget>("Label17")->layoutDirection(), Qt::LeftToRight);
    }

    // Every pick list shows its prompt before anything is picked, in either view and whichever
    // search type is chosen.
    void everyPickListShowsItsPromptAtStart() {
        QVERIFY(f->Open());
        const std::pair<const char*, const char*> prompts[] = {{"Combo3", "حدد العمل"},
                                                               {"Combo1", "حدد المستوى"},
                                                               {"Combo2", "حدد الدرجة"},
                                                               {"Combo4", "حدد الراتب"},
                                                               {"Combo5", "حدد الصافي"}};
        for (const auto& [combo, prompt] : prompts) {
            // QVERIFY2 prints the name of the list when the comparison fails, which a plain
            // QVERIFY in a loop would not tell.
            QVERIFY2(f->Text(combo) == QString::fromUtf8(prompt), combo);
        }
        f->Choose("Option4");
        for (const char* years : {"Combo6", "Combo7", "Combo8"}) {
            QVERIFY2(f->Text(years) == QStringLiteral("عدد السنوات"), years);
        }
        QVERIFY(f->Get<QWidget>("Combo2")->isVisible());
        // Reads the edit field itself once the box is on show, so the prompt is checked where the
        // user sees it and not just as a value held by the box.
        QCOMPARE(f->Get<QComboBox>("Combo2")->lineEdit()->text(), QStringLiteral("حدد الدرجة"));
        f->Choose("Option2");
        QCOMPARE(f->Get<QComboBox>("Combo4")->lineEdit()->text(), QStringLiteral("حدد الراتب"));
        f->Choose("Option5");
        QCOMPARE(f->Get<QComboBox>("Combo5")->lineEdit()->text(), QStringLiteral("حدد الصافي"));
    }

    // The pick lists are the layout's editable boxes wherever the user meets them: the prompt in
    // a right-to-left edit field on lavender, that the box itself takes the focus for, nothing
    // to complete typed text, and a drop-down list of the box's items, which is built only
    // when it is first opened.
    void thePickListsBuildTheirDropDownListsWhenOpened() {
        QVERIFY(f->Open());
        const char* const boxes[] = {"Combo3", "Combo1", "Combo2", "Combo4", "Combo5"};
        for (const char* name : boxes) {
            auto* box = f->Get<QComboBox>(name);
            // The lookup goes through findChild because QComboBox::view() would itself build the
            // drop-down list and so spoil the check.
            QVERIFY2(box->findChild<QAbstractItemView*>() == nullptr, name);
            // Qt gives an editable combo box a completer by default, so a null one here means that
            // it was taken away on purpose.
            QVERIFY2(box->isEditable() && box->completer() == nullptr, name);
            QLineEdit* edit = box->lineEdit();
            QCOMPARE(edit->layoutDirection(), Qt::RightToLeft);
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(192, 192, 255));
            // The edit field passes the focus on to its box. TabStops relies on the same thing
            // when it skips widgets that have a focus proxy, so a box counts once and not twice.
            QCOMPARE(edit->focusProxy(), box);
            QVERIFY2(!edit->hasFrame(), name);
        }
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        for (const auto& [option, name] :
             {std::pair{"Option1", "Combo2"}, std::pair{"Option2", "Combo4"},
              std::pair{"Option5", "Combo5"}}) {
            // The search type comes first because it decides which of the three lists is on show.
            // A popup can only be opened sensibly from a visible box.
            f->Choose(option);
            auto* box = f->Get<QComboBox>(name);
            box->showPopup();
            QVERIFY2(box->view()->isVisible(), name);
            // Teacher at the first level has three records in the standard scale, so each of the
            // three lists offers three items.
            QCOMPARE(box->view()->model()->rowCount(), 3);
            QCOMPARE(box->view()->layoutDirection(), Qt::RightToLeft);
            box->hidePopup();
        }
        // Opening and closing the list without a pick must leave the prompt standing and not
        // select an item.
        QCOMPARE(f->Text("Combo2"), QStringLiteral("حدد الدرجة"));
    }

    // The pick list on show is always the one Label7 names, and the only one of the three the
    // Tab key reaches: for each search type, in both views, after every switch, before and
    // after a level is picked.
    void thePickListOnShowIsTheOneItsCaptionNames_data() {
        // Each row ties a search type's option button to the one pick list it should bring up and
        // to the caption that Label7 should then carry.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("caption");
        QTest::newRow("by degree") << "Option1"
                                   << "Combo2"
                                   << "الدرجة";
        QTest::newRow("by base salary") << "Option2"
                                        << "Combo4"
                                        << "أصل الراتب";
        QTest::newRow("by net") << "Option5"
                                << "Combo5"
                                << "الصافي";
    }
    void thePickListOnShowIsTheOneItsCaptionNames() {
        QFETCH(QString, option);
        QFETCH(QString, list);
        QFETCH(QString, caption);
        QVERIFY(f->Open());
        // Checks the three lists against one expectation: in the details view just the list under
        // test is visible and reached by Tab, and in the list view none is. A failed macro in here
        // returns from the lambda alone, so the steps after it still run, with the failure already
        // recorded.
        const auto check = [&](const char* when, bool details) {
            QStringList ignored;
            const QStringList stops = TabStops(ignored);
            for (const char* combo : {"Combo2", "Combo4", "Combo5"}) {
                const bool shown = details && list == QLatin1String(combo);
                const QString where = QStringLiteral("%1, %2").arg(when, combo);
                QVERIFY2(f->Get<QWidget>(combo)->isVisible() == shown, qPrintable(where));
                QVERIFY2(stops.contains(QLatin1String(combo)) == shown, qPrintable(where));
            }
            QCOMPARE(f->Get<QWidget>("Label7")->isVisible(), details);
            QCOMPARE(f->Text("Label7"), caption);
            // The buddy link ties the caption to its list for the keyboard and for screen readers,
            // so it has to move along with the caption at each switch.
            QCOMPARE(f->Get<QLabel>("Label7")->buddy(), f->Get<QWidget>(list.toLatin1()));
        };
        f->Choose("Option4");
        f->Choose(option.toLatin1());
        check("chosen in the details view", true);
        f->Choose("Option3");
        check("list view", false);
        f->Choose("Option4");
        check("back in the details view", true);
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        check("after a level pick", true);
        QCOMPARE(f->Text("Label17"), "حدد " + caption);
        f->Choose("Option3");
        // The level changes while the details frame is hidden. The next check shows that the
        // hidden frame has kept its search type through that.
        QVERIFY(f->Pick("Combo1", "الثاني"));
        f->Choose("Option4");
        check("after a level pick in the list view", true);
        // The second level has a single record, with degree 1, base 4600 and net 4350. The first
        // item of any of the three lists therefore leads to the same record, and one expected
        // title serves all data rows.
        QVERIFY(f->Pick(list.toLatin1(), f->Get<QComboBox>(list.toLatin1())->itemText(0)));
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الثاني الدرجة 1"));
    }

    // Goes once through the whole path: job, level, list rows, details view, degree, and at last
    // the years of a pension. The list view is read before the switch, so both views are seen to
    // show the same three records.
    void walksTheTypicalRoadToAPension() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), 6);
        QCOMPARE(f->Text("Combo1"), QStringLiteral("حدد المستوى"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        QCOMPARE(f->ListRows(),
                 (QStringList{Row("1", "4000", "3800", "a"), Row("2", "4150", "3940", "b"),
                              Row("3", "4300", "4080", "c")}));
        f->Choose("Option4");
        QVERIFY(f->Get<QWidget>("Frame2")->isVisible());
        // Degree 2 finds the record tagged b. The nine comparisons that follow place each of its
        // fields in its own box, with the letter before the tag telling the fields apart.
        QVERIFY(f->Pick("Combo2", "2"));
        QCOMPARE(f->Text("Text1"), QStringLiteral("4150"));
        QCOMPARE(f->Text("Text2"), QStringLiteral("Tb"));
        QCOMPARE(f->Text("Text3"), QStringLiteral("Gb"));
        QCOMPARE(f->Text("Text9"), QStringLiteral("Ib"));
        QCOMPARE(f->Text("Text4"), QStringLiteral("Rb"));
        QCOMPARE(f->Text("Text5"), QStringLiteral("3940"));
        QCOMPARE(f->Text("Text12"), QStringLiteral("Mb"));
        QCOMPARE(f->Text("Text13"), QStringLiteral("Xb"));
        // The base salary appears a second time in this box, which the Tab key does not reach, as
        // tabReachesOnlyControlsThatAreSeen checks.
        QCOMPARE(f->Text("Text14"), QStringLiteral("4150"));
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 2"));
        QVERIFY(f->Pick("Combo7", "23"));
        // The pension agrees with base × years / 40: 4150 × 23 = 95450, and 95450 / 40 = 2386.25.
        QCOMPARE(f->Text("Text10"), QStringLiteral("2386.25"));
        QCOMPARE(f->Text("Label28"), QStringLiteral("التقاعد"));
        QCOMPARE(
            f->Text("Label29"),
            QStringLiteral("2386.25 ريال الراتب الشهري لـمعلم خدم  23 سنة  وأصل راتبه 4150 ريال"));
        // One colour marks the kind of calculation. It fills the background of the heading and
        // colours the words of the sentence.
        QCOMPARE(f->Get<QWidget>("Label28")->palette().color(QPalette::Window), colours::kMagenta);
        QCOMPARE(f->Get<QWidget>("Label29")->palette().color(QPalette::WindowText),
                 colours::kMagenta);
    }

    void picksJobsAndLevels_data() {
        // The columns hold what to pick, then what must follow from it: the word for a level in
        // that job, the number of levels, the proposed export name and the rows of the list. The
        // export name is built from a plural of the job, the level word and the level.
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("teacher") << "معلم"
                                 << "الثاني"
                                 << "المستوى" << 6 << "معلمي المستوى الثاني"
                                 << QStringList{Row("1", "4600", "4350", "d")};
        QTest::newRow("employee") << "موظف"
                                  << "الأولى"
                                  << "المرتبة" << 15 << "موظفي المرتبة الأولى"
                                  << QStringList{Row("1", "2500", "2400", "e")};
        QTest::newRow("staff 31") << "مستخدم"
                                  << "الواحدة والثلاثون"
                                  << "المرتبة" << 3 << "مستخدمي المرتبة الواحدة والثلاثون"
                                  << QStringList{Row("1", "2200", "2100", "s1")};
        // A second level of the same job, with a tag of its own. If a level were matched to the
        // wrong record, s1 and s3 would change places and one of the two data rows would fail.
        QTest::newRow("staff 33") << "مستخدم"
                                  << "الثالثة والثلاثون"
                                  << "المرتبة" << 3 << "مستخدمي المرتبة الثالثة والثلاثون"
                                  << QStringList{Row("1", "2400", "2300", "s3")};
        QTest::newRow("worker") << "عامل"
                                << "( ب )"
                                << "الفئة" << 4 << "عاملي الفئة ( ب )"
                                << QStringList{Row("1", "1800", "1700", "w")};
        // A level that can be picked but has no records. The list and the pick lists must then be
        // empty, yet the caption, the export name and the enabled write button come out as for any
        // other level.
        QTest::newRow("no records") << "عامل"
                                    << "( أ )"
                                    << "الفئة" << 4 << "عاملي الفئة ( أ )" << QStringList{};
    }
    void picksJobsAndLevels() {
        QFETCH(QString, job);
        QFETCH(QString, level);
        QFETCH(QString, caption);
        QFETCH(int, levels);
        QFETCH(QString, exportName);
        QFETCH(QStringList, rows);
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", job));
        QCOMPARE(f->Text("Label6"), caption);
        // The number of levels is the job's own, so a list left over from another job or filled
        // twice would show here.
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), levels);
        // Until a level is picked, both titles repeat the prompt of the level list, whose wording
        // changes with the job.
        QCOMPARE(f->Text("Label14"), f->Text("Combo1"));
        QCOMPARE(f->Text("Label17"), f->Text("Combo1"));
        QVERIFY(f->Pick("Combo1", level));
        QCOMPARE(f->Text("Text7"), exportName);
        QCOMPARE(f->Text("Label14"), QStringLiteral("هذا هو سلم رواتب ") + exportName);
        // The default search type is by degree, so the title asks for a degree next.
        // searchTypesRelabelTheBoxes covers the wording of the other two types.
        QCOMPARE(f->Text("Label17"), QStringLiteral("حدد الدرجة"));
        QCOMPARE(f->ListRows(), rows);
        QCOMPARE(f->Get<QComboBox>("Combo2")->count(), rows.size());
        QCOMPARE(f->Get<QComboBox>("Combo4")->count(), rows.size());
        // New items must not select themselves: after a level pick all three lists go back to
        // their prompts, even when there is just one item to choose.
        QCOMPARE(f->Text("Combo2"), QStringLiteral("حدد الدرجة"));
        QCOMPARE(f->Text("Combo4"), QStringLiteral("حدد الراتب"));
        QCOMPARE(f->Text("Combo5"), QStringLiteral("حدد الصافي"));
        QVERIFY(f->Get<QWidget>("Command3")->isEnabled());
        QVERIFY(f->Get<QWidget>("Text7")->isEnabled());
        // isVisibleTo asks whether the image would show if the window did, so the answer does not
        // depend on the state of the window itself.
        QVERIFY(!f->Get<QWidget>("Image1")->isVisibleTo(f->window));
        QVERIFY(f->Get<QWidget>("Image2")->isVisibleTo(f->window));
    }

    void aNewJobResetsTheLevelAndFillsTheYearsOnce() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        QVERIFY(f->Pick("Combo3", "موظف"));
        // The same job is picked twice on purpose. Lists of years that were filled at each pick
        // would grow, for example from 21 entries to 42.
        QVERIFY(f->Pick("Combo3", "موظف"));
        QCOMPARE(f->Get<QComboBox>("Combo8")->count(), 24);
        QCOMPARE(f->Get<QComboBox>("Combo7")->count(), 21);
        QCOMPARE(f->Get<QComboBox>("Combo6")->count(), 41);
        QCOMPARE(f->Text("Combo7"), QStringLiteral("عدد السنوات"));
        // The end-of-service award is not offered to an employee, so its list of years and its
        // result box are both disabled. tabWalksInReadingOrder relies on this, as disabled
        // controls drop out of the walk.
        QVERIFY(!f->Get<QWidget>("Combo6")->isEnabled());
        QVERIFY(!f->Get<QWidget>("Text8")->isEnabled());
        QCOMPARE(f->Text("Label6"), QStringLiteral("المرتبة"));
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), 15);
        QCOMPARE(f->Text("Combo1"), QStringLiteral("حدد المرتبة"));
        QCOMPARE(f->Text("Label14"), QStringLiteral("حدد المرتبة"));
        QCOMPARE(f->Text("Label17"), QStringLiteral("حدد المرتبة"));
        // The three teacher rows belonged to the level that the new job has just reset, so they
        // must go, and the write button with them.
        QVERIFY(f->ListRows().isEmpty());
        QVERIFY(!f->Get<QWidget>("Command3")->isEnabled());
        QCOMPARE(f->Get<QWidget>("Image1")->y(), 40);
        QVERIFY(f->Get<QWidget>("Image1")->isVisibleTo(f->window));
    }

    void typingOrTurningTheWheelStartsNothing() {
        QVERIFY(f->Open());
        auto* jobs = f->Get<QComboBox>("Combo3");
        jobs->lineEdit()->selectAll();
        // The typed text is the name of a real job. That makes the test strict, since the text
        // alone would be enough to find an item if typing counted as a pick.
        TypeText(jobs->lineEdit(), QStringLiteral("موظف"));
        QCOMPARE(jobs->currentText(), QStringLiteral("موظف"));
        // By default, Return in an editable combo box selects a matching item or adds the text as
        // a new one. Here it must do neither.
        QTest::keyClick(jobs->lineEdit(), Qt::Key_Return);
        emit jobs->lineEdit()->editingFinished();  // as when the box loses the focus
        // An angle of 120 is one notch of an ordinary wheel, and the minus sign turns it down. A
        // stock combo box would move to its next item.
        QWheelEvent wheel(QPointF(5, 5), jobs->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(jobs, &wheel);
        // An empty level list proves that the job handler did not run, and the job count of 4
        // proves that the typed text was not added as an item.
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), 0);
        QCOMPARE(jobs->count(), 4);
    }

    // The box captions depend on the search type: the value searched by is in the pick list, and
    // the boxes show the other values instead. Text1 and Text5 therefore change their meaning from
    // type to type, and the captions must change with them.
    void searchTypesRelabelTheBoxes() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        f->Choose("Option4");
        f->Choose("Option2");
        QVERIFY(f->Pick("Combo1", "الأول"));
        QCOMPARE(f->Text("Label17"), QStringLiteral("حدد أصل الراتب"));
        QVERIFY(f->Get<QWidget>("Combo4")->isVisible());
        QVERIFY(!f->Get<QWidget>("Combo2")->isVisible());
        // Base 4300 belongs to degree 3 with net 4080. Text1 holds the degree here, where a search
        // by degree would put the base salary.
        QVERIFY(f->Pick("Combo4", "4300"));
        QCOMPARE(f->Text("Text1"), QStringLiteral("3"));
        QCOMPARE(f->Text("Text5"), QStringLiteral("4080"));
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 3"));
        f->Choose("Option5");
        QCOMPARE(f->Text("Label12"), QStringLiteral("الدرجة"));
        QCOMPARE(f->Text("Label8"), QStringLiteral("أصل الراتب"));
        QCOMPARE(f->Text("Label7"), QStringLiteral("الصافي"));
        QCOMPARE(f->Text("Label17"), QStringLiteral("حدد الصافي"));
        // Switching the search type empties the boxes, because the old row would otherwise stand
        // under captions that no longer fit it.
        QCOMPARE(f->Text("Text1"), QString());
        // Net 3940 belongs to degree 2 with base 4150. In this search type Text5 holds the base
        // salary, since the net is what was picked.
        QVERIFY(f->Pick("Combo5", "3940"));
        QCOMPARE(f->Text("Text1"), QStringLiteral("2"));
        QCOMPARE(f->Text("Text5"), QStringLiteral("4150"));
        // After the list view and back, a search-type click leaves the title alone.
        f->Choose("Option3");
        QVERIFY(!f->Get<QWidget>("Image2")->isVisibleTo(f->window));
        f->Choose("Option4");
        f->Choose("Option1");
        QCOMPARE(f->Text("Label12"), QStringLiteral("الراتب"));
        QCOMPARE(f->Text("Label8"), QStringLiteral("الصافي"));
        // The title still names degree 2, found through the net of 3940. Before the trip to the
        // list view, a search-type click replaced the title with a prompt.
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 2"));
        QVERIFY(f->Get<QWidget>("Combo2")->isVisible());
    }

    void tiesShowTheLastRecordAndMissesKeepTheBoxes() {
        // A record here gives job, level, degree, base, net and tag. The first two share degree 5
        // and differ in net and tag, so the box shows which of them the lookup settled on.
        f->WriteScale({{"1", "1", "5", "4000", "3800", "first"},
                       {"1", "1", "5", "4000", "3801", "last"},
                       {"1", "1", "6", "123456.78", "3900", "long"}});
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        // The first item of the list is the degree that occurs twice, so the pick cannot depend on
        // where the duplicate stands.
        QCOMPARE(f->Get<QComboBox>("Combo2")->findText("5"), 0);
        QVERIFY(f->Pick("Combo2", "5"));
        // The G field is the letter followed by the tag, so Glast means that the second of the two
        // records won.
        QCOMPARE(f->Text("Text3"), QStringLiteral("Glast"));
        // A base salary of eight significant digits is searched rounded to seven: no match.
        f->Choose("Option2");
        // The list by degree is off show while the search is by base salary, and Pick is expected
        // to fail on it.
        QVERIFY(f->Pick("Combo2", "5") == false);
        // At seven significant digits 123456.78 becomes 123456.8, which differs from the value in
        // the file. The boxes stay empty, as the change of search type left them, and the title
        // ends without a degree.
        QVERIFY(f->Pick("Combo4", "123456.78"));
        QCOMPARE(f->Text("Text3"), QString());
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة "));
        // The file changes after the level pick: the boxes keep what they held.
        f->Choose("Option1");
        QVERIFY(f->Pick("Combo2", "5"));
        f->WriteScale({{"1", "1", "9", "1", "1", "z"}});
        // Degree 6 is still offered from the last level pick, but the file now holds degree 9
        // alone. The lookup misses, so the boxes keep the values of degree 5 while the title
        // already takes the picked 6.
        QVERIFY(f->Pick("Combo2", "6"));
        QCOMPARE(f->Text("Text3"), QStringLiteral("Glast"));
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 6"));
    }

    void aFaultyScaleFileIsReportedByLine() {
        QVERIFY(f->Open());
        // The bad line is added after the window has opened, so the fault can first be met by the
        // read that the level pick makes.
        WriteFile(f->ScaleFile(), ScaleBytes(StandardScale()) + "1\r\n");
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{"في ملف البيانات \u2066awa\u2069، السطر 100: السجل الأخير ناقص، "
                                  "فيه سطر واحد من 11",
                                  "عفوا"}}));
        // The whole records before the fault are not shown either: a file with a broken end gives
        // no rows at all.
        QVERIFY(f->ListRows().isEmpty());
        QCOMPARE(f->Get<QComboBox>("Combo2")->count(), 0);
        // The fault must not stick. Once the file is whole again, the next level pick reads it in
        // the same window without a restart.
        f->WriteScale(StandardScale());
        QVERIFY(f->Pick("Combo1", "الثاني"));
        QCOMPARE(f->ListRows().size(), 1);
    }

    void calculatorsRefuseWithoutARow() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        f->Choose("Option4");
        // Without a level the calculator asks for one under the program's own title and writes no
        // sentence. Further on, with a level but no row, the message and its title are different
        // and a prompt takes the place of the sentence.
        QVERIFY(f->Pick("Combo6", "12"));
        QCOMPARE(f->platform.TakeMessages(), (QList<Message>{{"حدد المستوى", "Nuvaro"}}));
        QCOMPARE(f->Text("Label29"), QString());
        QVERIFY(f->Pick("Combo1", "الأول"));
        QVERIFY(f->Pick("Combo6", "12"));
        QCOMPARE(f->platform.TakeMessages(), (QList<Message>{{" اختر الدرجة  ", "عفوا"}}));
        const QString prompt = QStringLiteral(" اختر المستوى ثم الدرجة ");
        QCOMPARE(f->Text("Label29"), prompt);
        QVERIFY(f->Pick("Combo7", "20"));
        QVERIFY(f->Pick("Combo8", "3"));
        // There is one message for each of the two picks. TakeMessages has emptied the log before
        // them, so the refusal of Combo6 is not counted again.
        QCOMPARE(f->platform.TakeMessages(), (QList<Message>{{prompt, "عفوا"}, {prompt, "عفوا"}}));
        QCOMPARE(f->Text("Text8"), QString());
        QCOMPARE(f->Text("Label28"), QString());
    }

    void calculatorsWriteTheirSentences_data() {
        // All rows use teacher, first level, degree 1, with a base salary of 4000. They vary the
        // list of years, the box that takes the amount, and the heading, colour and sentence that
        // go with it.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("sentence");
        // The award does not grow in step with the years: 7000 over 10 years is 700 a year, and
        // 93000 over 31 years is 3000 a year. The two rows therefore test different rates.
        QTest::newRow("award 10") << "Combo6"
                                  << "10"
                                  << "Text8"
                                  << "7000"
                                  << "نهاية الخدمة" << colours::kTeal
                                  << "7000 ريال مكافأة لـمعلم خدم  10 سنوات";
        QTest::newRow("award 31") << "Combo6"
                                  << "31"
                                  << "Text8"
                                  << "93000"
                                  << "نهاية الخدمة" << colours::kTeal
                                  << "93000 ريال مكافأة لـمعلم خدم  31 سنة";
        // Up to 10 years the amounts agree with base × years × 12 / 11: 4000 × 2 × 12 / 11 =
        // 8727.27, rounded to two decimals.
        QTest::newRow("liquidation 2")
            << "Combo8"
            << "2"
            << "Text11"
            << "8727.27"
            << "التصفية" << colours::kDarkBlue
            << "8727.27 ريال إجمالي مبلغ التصفية لـمعلم خدم  2 سنوات  وأصل راتبه 4000 ريال";
        // The last number of years at the lower rate: 4000 × 10 × 12 / 11 = 43636.36. The word for
        // years is still the plural here, and changes in the next row.
        QTest::newRow("liquidation 10")
            << "Combo8"
            << "10"
            << "Text11"
            << "43636.36"
            << "التصفية" << colours::kDarkBlue
            << "43636.36 ريال إجمالي مبلغ التصفية لـمعلم خدم  10 سنوات  وأصل راتبه 4000 ريال";
        // The rate changes at 11 years to 12 / 10: 4000 × 11 × 1.2 = 52800, where the lower rate
        // would give 48000. The word for years turns singular at the same number, as Arabic
        // counting requires.
        QTest::newRow("liquidation 11")
            << "Combo8"
            << "11"
            << "Text11"
            << "52800"
            << "التصفية" << colours::kDarkBlue
            << "52800 ريال إجمالي مبلغ التصفية لـمعلم خدم  11 سنة  وأصل راتبه 4000 ريال";
    }
    void calculatorsWriteTheirSentences() {
        QFETCH(QString, list);
        QFETCH(QString, years);
        QFETCH(QString, box);
        QFETCH(QString, amount);
        QFETCH(QString, heading);
        QFETCH(QColor, colour);
        QFETCH(QString, sentence);
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        // The row must be picked before the years, because the calculators refuse to work without
        // one.
        QVERIFY(f->Pick("Combo2", "1"));
        // The byte array made by toLatin1 lives until the end of the full statement, so the
        // pointer handed to Pick stays valid for the call.
        QVERIFY(f->Pick(list.toLatin1().constData(), years));
        QCOMPARE(f->Text(box.toLatin1().constData()), amount);
        QCOMPARE(f->Text("Label28"), heading);
        QCOMPARE(f->Text("Label29"), sentence);
        QCOMPARE(f->Get<QWidget>("Label28")->palette().color(QPalette::Window), colour);
        // The heading's words are white on the colour of the calculation, so background and text
        // have to be set together to stay readable.
        QCOMPARE(f->Get<QWidget>("Label28")->palette().color(QPalette::WindowText),
                 QColor(Qt::white));
        QCOMPARE(f->Get<QWidget>("Label29")->palette().color(QPalette::WindowText), colour);
    }

    void anAmountTooLargeToHoldIsNeverShown() {
        // 308 digits still read as a number; the liquidation of 11 years goes beyond a double.
        const QString huge = "14" + QString(306, '0');
        // The base salary is 1.4E+307, just under the largest double of about 1.8E+308, so the
        // outcome depends on the years alone.
        f->WriteScale({{"1", "1", "1", huge, "90", "h"}});
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        QVERIFY(f->Pick("Combo2", "1"));
        QVERIFY(f->Pick("Combo8", "2"));  // 2 years: a large number, but one that can be shown
        // 1.4E+307 × 2 × 12 / 11 = 3.0545E+307, which still fits. It is shown with 15 significant
        // digits and an exponent.
        QCOMPARE(f->Text("Text11"), QString("3.05454545454545E+307"));
        // 1.4E+307 × 11 × 1.2 = 1.848E+308, which is more than a double can hold. At the lower
        // rate the amount would be 1.68E+308 and still fit, so 11 is the number that brings on the
        // overflow.
        QVERIFY(f->Pick("Combo8", "11"));
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{"الراتب أكبر من أن يحسب منه مبلغ، فتأكد من الرقم", "عفوا"}}));
        // The box must also lose the amount from the 2-year calculation, or it would stand there
        // as if it were the result for 11 years.
        QCOMPARE(f->Text("Text11"), QString());
        QVERIFY(!f->Text("Label29").contains("inf"));
        QCOMPARE(f->Text("Label29"), QStringLiteral(" اختر المستوى ثم الدرجة "));
    }

    // The controls the Tab key stops at, in order; each must lie on top at its own middle,
    // inside the window, or it is named in `hidden`.
    QStringList TabStops(QStringList& hidden) const {
        // The names are returned in the order of the focus chain, which is also the order of the
        // Tab key.
        QStringList names;
        QWidget* widget = f->window;
        // The focus chain is a ring through the window, so the walk starts behind the window and
        // ends when it comes round to it again.
        while ((widget = widget->nextInFocusChain()) != f->window) {
            // A stop must accept Tab, be visible within the window and be enabled. A widget with a
            // focus proxy is left out because the focus goes to another widget, as from the edit
            // field of a pick list to its box.
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(f->window) ||
                !widget->isEnabled() || widget->focusProxy()) {
                continue;
            }
            names << widget->objectName();
            const QPoint middle = widget->mapTo(f->window, widget->rect().center());
            // childAt returns the topmost visible child at that point, or null when there is none.
            // A widget covered by another is found out this way.
            const QWidget* seen = f->window->childAt(middle);
            // A child of the widget may lie on top of it without harm, such as the viewport of a
            // list or the edit field of a box. Names are only added to hidden, so a caller can
            // pass the same list to several calls and check it once at the end.
            if (!f->window->rect().contains(middle) || !seen ||
                (seen != widget && !widget->isAncestorOf(seen))) {
                hidden << widget->objectName();
            }
        }
        return names;
    }

    void tabReachesOnlyControlsThatAreSeen() {
        QVERIFY(f->Open());
        QStringList hidden;
        const QStringList start = TabStops(hidden);
        // These controls must not be Tab stops in the opening state, either because they do not
        // show or because the user has nothing to do with them.
        for (const char* unseen : {"Text6", "Text14", "Command1", "Command2", "Command5"}) {
            QVERIFY2(!start.contains(QLatin1String(unseen)), unseen);
        }
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        const QStringList details = TabStops(hidden);
        QVERIFY(details.contains("Combo2") && details.contains("Combo7"));
        QVERIFY(!details.contains("Combo4") && !details.contains("Combo5"));
        QVERIFY(f->Pick("Combo2", "2"));
        QVERIFY(!TabStops(hidden).contains("Text14"));  // nothing reachable changes 4150
        f->Choose("Option5");
        const QStringList byNet = TabStops(hidden);
        QVERIFY(byNet.contains("Combo5") && !byNet.contains("Combo2"));
        // All four walks above have added to the same list, so this one comparison covers the
        // opening state and the details view in each of its states.
        QCOMPARE(hidden, QStringList());
    }

    // The details frame is built when it is first needed, whichever handler asks first: from
    // then on it is the same panel, and what needs no panel works without it.
    void theDetailsPanelIsWholeWhicheverHandlerAsksFirst_data() {
        // The column names the control that is used first. Each data row starts with a new window,
        // so the panel is built afresh by a different handler every time.
        QTest::addColumn<QString>("first");
        QTest::newRow("the list's menu") << "List1";
        QTest::newRow("a search type") << "Option2";
        QTest::newRow("a job") << "Combo3";
        QTest::newRow("the details view") << "Option4";
    }
    void theDetailsPanelIsWholeWhicheverHandlerAsksFirst() {
        QFETCH(QString, first);
        QVERIFY(f->Open());
        if (first == QStringLiteral("List1")) {
            // Before a level is chosen the list's menu offers nothing to do.
            QWidget* list = f->Get<QWidget>("List1");
            QString menu;
            // The placeholder makes the test fail if the menu was not read. An empty list at the
            // start would look the same as a menu with nothing enabled.
            QStringList enabled{"not read"};
            // Queued before the signal is emitted, so it still runs if the menu waits in an event
            // loop of its own. It notes the menu's name and its enabled actions, then closes it so
            // that the test can go on.
            QTimer::singleShot(0, [&] {
                QWidget* popup = QApplication::activePopupWidget();
                if (!popup) return;
                menu = popup->objectName();
                enabled.clear();
                for (const QAction* action : popup->actions()) {
                    if (action->isEnabled()) enabled << action->objectName();
                }
                popup->close();
            });
            emit list->customContextMenuRequested(list->rect().center());
            QTRY_COMPARE(menu, QStringLiteral("List1Menu"));
            QCOMPARE(enabled, QStringList());
        } else if (first == QStringLiteral("Combo3")) {
            QVERIFY(f->Pick("Combo3", "معلم"));
        } else {
            f->Choose(first.toLatin1());
        }
        // Whatever came first, the details view is chosen now, so the same checks can be made in
        // all four cases.
        f->Choose("Option4");
        // Of the four first steps, only the one through Option2 changes the search type. The list
        // on show and the caption of the first box are expected to follow it.
        const bool bySalary = first == QStringLiteral("Option2");
        const QString pickList = bySalary ? "Combo4" : "Combo2";
        for (const char* control : {"Label17", "Text1", "Combo7", "Label29"}) {
            QVERIFY2(f->Get<QWidget>(control)->isVisible(), control);
        }
        QCOMPARE(f->Get<QWidget>("Label17")->layoutDirection(), Qt::LeftToRight);
        for (const char* years : {"Combo6", "Combo7", "Combo8"}) {
            QVERIFY2(f->Text(years) == QStringLiteral("عدد السنوات"), years);
        }
        QCOMPARE(f->Text("Label12"),
                 bySalary ? QStringLiteral("الدرجة") : QStringLiteral("الراتب"));
        // A screen reader hears the caption as the name of the box, so the name must change when
        // the search type gives the box a new caption.
        QCOMPARE(f->Get<QWidget>("Text1")->accessibleName(), f->Text("Label12"));
        f->Get<QWidget>("Combo3")->setFocus();
        const QStringList stops = TabWalk(f->window);
        // The pick list on show must come directly before the years of the liquidation. A panel
        // put together in another order would still look right but break the walk.
        QVERIFY2(stops.indexOf("Combo8") == stops.indexOf(pickList) + 1,
                 qPrintable(stops.join(' ')));
        // There is no statement to print before a row has been picked, so the action starts
        // disabled, however the panel came about.
        QVERIFY(!f->Get<QAction>("PrintStatement")->isEnabled());
    }

    // A pick can come before the window has painted.
    void picksBeforeTheFirstPaintFindTheWholeWindow() {
        // The window is made and shown by hand in place of Open, and the picks follow without a
        // wait for it to appear on the screen.
        f->window = new Form1(f->platform, f->program, f->navigator);
        f->window->show();
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        QVERIFY(f->Get<QWidget>("Combo6")->isVisible());
        QVERIFY(f->Pick("Combo2", "2"));
        QCOMPARE(f->Text("Text1"), QStringLiteral("4150"));
        QCOMPARE(f->Text("Label17"),
                 QStringLiteral("هذا راتب شهري لـمعلم بـالمستوى الأول الدرجة 2"));
    }

    // The details view chosen first shows its frame before the controls in it are built.
    void theDetailsViewChosenBeforeTheFirstPaintShowsItsControls() {
        f->window = new Form1(f->platform, f->program, f->navigator);
        f->window->show();
        f->Choose("Option4");
        for (const char* control : {"Label17", "Text1", "Combo7", "Label29"}) {
            QVERIFY2(f->Get<QWidget>(control)->isVisible(), control);
        }
        // Only now is the window given time to appear. The controls must still be there
        // afterwards, so that nothing done at the first paint hides them again.
        QVERIFY(QTest::qWaitForWindowExposed(f->window));
        QVERIFY(f->Get<QWidget>("Combo7")->isVisible());
    }

    void refusesATemporaryFolder() {
        // A fixture of its own, because the platform has to be replaced before the window is made.
        // The shared fixture opens no window in this test.
        MainWindowFixture temp;
        // The folder's last part, Contemporary, contains the letters temp inside a longer word,
        // and the test expects a folder with this path to be refused.
        temp.platform = RecordingPlatform(temp.folder.path() + "/Contemporary", {});
        auto* window = new Form1(temp.platform, temp.program, temp.navigator);
        QVERIFY(!window->Load());
        // The test made this window itself and deletes it while the platform, program and
        // navigator handed to it still exist.
        delete window;
        QCOMPARE(temp.platform.TakeMessages(), (QList<Message>{{" لابد من فك الضغط", "عفوا"}}));
    }

    void aMissingScaleFileLocksTheBrowserOncePerRun() {
        // Removed before Open, undoing what init wrote, so the window meets the missing file as it
        // starts.
        QFile::remove(f->ScaleFile());
        QVERIFY(f->Open());
        const QString expected = QStringLiteral("البرنامج لم يجد البيانات \r\n\r\n      ") +
                                 settings::ContactMailAddress() +
                                 QStringLiteral("   أرسل للمبرمج    ");
        QCOMPARE(f->platform.TakeMessages(), (QList<Message>{{expected, "عفوا"}}));
        // The count is kept in the program object and not in the window. This is how a second
        // window knows that the file was missing earlier in the same run.
        QCOMPARE(f->program.DataMissing, 1);
        for (const char* name : {"Frame4", "Combo3", "Combo1"}) {
            QVERIFY2(!f->Get<QWidget>(name)->isEnabled(), name);
        }
        // The frame with the links stays usable, so the user can still leave the program or go to
        // another window.
        QVERIFY(f->Get<QWidget>("Frame5")->isEnabled());
        // A new main window, even with the file back, locks again without a message.
        f->WriteScale(StandardScale());
        // Nothing here compares messages again. If the second window did report, the message would
        // be left in the log and cleanup would fail the test.
        QVERIFY(f->Open());
        QVERIFY(!f->Get<QWidget>("Combo3")->isEnabled());
    }

    void linkLabelsLightUpAndHandOver() {
        QVERIFY(f->Open());
        auto* contractors = f->Get<QLabel>("Label38");
        // The pointer alone lights a link, without a click: the words turn magenta and are
        // underlined.
        QTest::mouseMove(contractors, contractors->rect().center());
        QCOMPARE(contractors->palette().color(QPalette::WindowText), colours::kMagenta);
        QVERIFY(contractors->font().underline());
        // Straight onto another link: both stay lit until the bare frame is reached.
        auto* exit = f->Get<QLabel>("Label37");
        QTest::mouseMove(exit, exit->rect().center());
        for (QLabel* lit : {contractors, exit}) {
            QCOMPARE(lit->palette().color(QPalette::WindowText), colours::kMagenta);
            QVERIFY(lit->font().underline());
        }
        auto* about = f->Get<QLabel>("Label39");
        QCOMPARE(about->palette().color(QPalette::WindowText), colours::kDarkBlue);
        auto* frame = f->Get<QWidget>("Frame5");
        // The point (5, 5) lies on the bare frame, clear of the links. It is the pointer's move
        // there that puts the links out, so both lit ones go dark together.
        QTest::mouseMove(frame, QPoint(5, 5));
        for (QLabel* link : {contractors, exit, about}) {
            QCOMPARE(link->palette().color(QPalette::WindowText), colours::kDarkBlue);
            QVERIFY(!link->font().underline());
        }
        QTest::mouseClick(f->Get<QLabel>("Label37"), Qt::LeftButton);
        // The recording platform only notes the request to end, so the program keeps running and
        // the test can go on to the next link.
        QCOMPARE(f->platform.calls, QStringList{"end"});
        QTest::mouseClick(contractors, Qt::LeftButton);
        QCOMPARE(f->navigator.calls, QStringList{"contractors"});
        // The window goes away some time after the click and not within it, so the test waits for
        // the guarded pointer to turn null.
        QTRY_VERIFY(f->window.isNull());
    }

    void downOnAPromptPicksTheFirstItemAndUpNothing() {
        QVERIFY(f->Open());
        auto* jobs = f->Get<QComboBox>("Combo3");
        // With a prompt on show no item is current, so Up has nowhere to go and must neither
        // change the text nor start a pick.
        QTest::keyClick(jobs, Qt::Key_Up);
        QCOMPARE(f->Text("Combo3"), QStringLiteral("حدد العمل"));
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), 0);
        QTest::keyClick(jobs, Qt::Key_Down);
        QCOMPARE(f->Text("Combo3"), QStringLiteral("معلم"));
        QCOMPARE(f->Get<QComboBox>("Combo1")->count(), 6);  // the job pick ran
        QTest::keyClick(f->Get<QComboBox>("Combo1"), Qt::Key_Down);
        QCOMPARE(f->Text("Combo1"), QStringLiteral("الأول"));
        QCOMPARE(f->ListRows().size(), 3);
        f->Choose("Option4");
        // The lists of years follow the same rule, though a pick in one of them would start a
        // calculation.
        for (const char* years : {"Combo6", "Combo7", "Combo8"}) {
            const QString prompt = f->Text(years);
            QTest::keyClick(f->Get<QComboBox>(years), Qt::Key_Up);
            QCOMPARE(f->Text(years), prompt);
        }
        QTest::keyClick(f->Get<QComboBox>("Combo2"), Qt::Key_Down);
        QCOMPARE(f->Text("Combo2"), QStringLiteral("1"));
        QCOMPARE(f->Text("Text1"), QStringLiteral("4000"));  // the lookup of degree 1
        QTest::keyClick(f->Get<QComboBox>("Combo7"), Qt::Key_Down);
        QCOMPARE(f->Text("Combo7"), QStringLiteral("20"));
        // The years begin at 20 in this list, and 4000 × 20 / 40 = 2000. The amount proves that
        // the key made a real pick and did not merely change the text.
        QCOMPARE(f->Text("Text10"), QStringLiteral("2000"));
    }

    // While a drop-down list is open, the window's picture settles with the display: a list
    // left open a while and closed, or picked from, leaves the window as a list closed or picked
    // from at once does.
    void aDropDownListLeftOpenLeavesThePictureAsItWas() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        auto* levels = f->Get<QComboBox>("Combo1");
        // Opens the list of levels, moves to one and closes it by key, then returns a picture of
        // the window. F4 closes without a pick and Return picks. With a wait of 0 the key follows
        // at once, otherwise the list is first left open for that many milliseconds.
        const auto pick = [&](const QString& level, Qt::Key key, int wait) {
            levels->showPopup();
            QAbstractItemView* dropDown = levels->view();
            dropDown->setCurrentIndex(dropDown->model()->index(levels->findText(level), 0));
            if (wait > 0) {
                // A list that never appears gives a null image, which differs from the pictures it
                // is compared with and so fails the test.
                if (!QTest::qWaitForWindowExposed(dropDown->window())) return QImage();
                QTest::qWait(wait);  // the list drawn, and what comes after it
            }
            QTest::keyClick(dropDown, key);
            // Lets the closing of the list and the repainting of the window finish before the
            // picture is taken.
            QCoreApplication::processEvents();
            return f->window->screen()->grabWindow(f->window->winId()).toImage();
        };
        pick(QStringLiteral("الأول"), Qt::Key_F4, 0);  // the first list opened moves the focus
        const QImage closed = pick(QStringLiteral("الأول"), Qt::Key_F4, 0);
        QCOMPARE(pick(QStringLiteral("الأول"), Qt::Key_F4, 20), closed);
        const QImage picked = pick(QStringLiteral("الأول"), Qt::Key_Return, 20);
        QCOMPARE(f->ListRows().size(), 3);
        // Guards the comparisons themselves: if a pick made no visible difference, the equal
        // pictures would prove nothing.
        QVERIFY(picked != closed);
        // Goes to another level in between, so the next pick of the first level has to draw its
        // rows anew to match the earlier picture.
        pick(QStringLiteral("الثاني"), Qt::Key_Return, 0);
        QCOMPARE(pick(QStringLiteral("الأول"), Qt::Key_Return, 0), picked);
    }

    void linksActOnEnterAndSpaceAndAreLinksToAScreenReader() {
        QVERIFY(f->Open());
        auto* about = f->Get<QLabel>("Label39");
        // StrongFocus takes the focus by Tab as well as by click. A plain label takes none, so
        // this has to be set for a link.
        QCOMPARE(about->focusPolicy(), Qt::StrongFocus);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about);
        QVERIFY(link);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("حول"));
        // Without an action interface, assistive software could read the link but not follow it,
        // so its presence is checked before its one action is.
        QVERIFY(link->actionInterface());
        QCOMPARE(link->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(QAccessible::queryAccessibleInterface(f->window.data())->role(),
                 QAccessible::Window);
        QTest::keyClick(f->Get<QLabel>("Label38"), Qt::Key_Space);
        QCOMPARE(f->navigator.calls, QStringList{"contractors"});
        QTRY_VERIFY(f->window.isNull());
        // Following a link has closed the window, so a new one is opened. The fixture stays the
        // same, so the navigator's log still holds the first call when the second is compared.
        QVERIFY(f->Open());
        QTest::keyClick(f->Get<QLabel>("Label39"), Qt::Key_Return);
        QCOMPARE(f->navigator.calls, (QStringList{"contractors", "about"}));
        QTRY_VERIFY(f->window.isNull());
        QVERIFY(f->Open());
        link = QAccessible::queryAccessibleInterface(f->Get<QLabel>("Label37"));
        // Presses the link through the accessibility interface, with no mouse or key event, and
        // must have the same effect as a click.
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f->platform.calls, QStringList{"end"});
    }

    // A link draws its words alike whether the keyboard has reached it or not.
    void aLinkLooksTheSameWithTheFocus() {
        QVERIFY(f->Open());
        f->window->activateWindow();
        // A widget has the focus only while its window is active, so the test waits for that
        // before it gives the focus to a link.
        QVERIFY(QTest::qWaitForWindowActive(f->window));
        for (const char* name : {"Label38", "Label39", "Label37"}) {
            auto* link = f->Get<QLabel>(name);
            // Taken without the focus. A focus frame or a changed background would make the later
            // picture differ from this one.
            const QImage before = link->grab().toImage();
            link->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(link->hasFocus());
            QCOMPARE(link->grab().toImage(), before);
        }
    }

    void theSentenceAndTheCaptionCanBeCopied() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        QVERIFY(f->Pick("Combo2", "1"));
        QVERIFY(f->Pick("Combo7", "20"));
        for (const char* name : {"Label29", "Label17"}) {
            auto* label = f->Get<QLabel>(name);
            QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            // First four characters are selected, and then none. The log must therefore hold the
            // short text followed by the whole one.
            label->setSelection(0, 4);
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            label->setSelection(0, 0);
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);  // nothing selected: all
            QCOMPARE(f->platform.clipboard, (QStringList{label->text().left(4), label->text()}));
            // Emptied for the next label, so that the log again holds two entries when it is
            // compared.
            f->platform.clipboard.clear();
        }
    }

    // The Tab key goes in reading order, right to left and top to bottom, through what the
    // user works with; the boxes that only show values come last.
    void tabWalksInReadingOrder_data() {
        // A teacher in the details view is shown degree 2.
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("searchType");
        QTest::addColumn<bool>("rowAndResult");
        QTest::addColumn<QStringList>("stops");
        // The links and the value boxes keep their order wherever they occur, so the rows below
        // are put together from these two lists.
        const QStringList links{"Label38", "Label39", "Label37"};
        const QStringList values{"Text1", "Text2",  "Text3",  "Text9",  "Text4",
                                 "Text5", "Text12", "Text13", "Text11", "Text10"};
        // Nothing has been picked, so the export name and the write button are disabled and
        // missing from the walk. Of the view buttons just the checked one is expected.
        QTest::newRow("start") << QString() << false << "Option1" << false
                               << QStringList{"Combo3", "Combo1", "Option3", "List1"} + links;
        QTest::newRow("level picked")
            << "معلم" << false << "Option1" << false
            << QStringList{"Combo3", "Combo1", "Option3", "List1", "Text7", "Command3"} + links;
        // With a row and a result on show, the caption, heading and sentence of the statement
        // become stops, before the links.
        QTest::newRow("details, a row and a pension")
            << "معلم" << true << "Option1" << true
            << QStringList{"Combo3", "Combo1", "Option4", "Option1", "Combo2", "Combo8",
                           "Combo7", "Combo6", "Label17", "Label28", "Label29"} +
                   links + values + QStringList{"Text8"};
        // With a row but no result, the caption is the only line of the statement to visit. The
        // heading and the sentence are still empty.
        QTest::newRow("details, a row and no result yet")
            << "معلم" << true << "Option1" << false
            << QStringList{"Combo3", "Combo1", "Option4", "Option1", "Combo2",
                           "Combo8", "Combo7", "Combo6",  "Label17"} +
                   links + values + QStringList{"Text8"};
        // An employee has no award, so Combo6 and Text8 are missing. No row is picked either, and
        // so no line of the statement is a stop.
        QTest::newRow("details by net, no row, an employee")
            << "موظف" << true << "Option5" << false
            << QStringList{"Combo3", "Combo1", "Option4", "Option5", "Combo5", "Combo8", "Combo7"} +
                   links + values;
    }
    void tabWalksInReadingOrder() {
        QFETCH(QString, job);
        QFETCH(bool, details);
        QFETCH(QString, searchType);
        QFETCH(bool, rowAndResult);
        QFETCH(QStringList, stops);
        QVERIFY(f->Open());
        if (!job.isEmpty()) {
            QVERIFY(f->Pick("Combo3", job));
            // Takes the first level, whatever it is called, since the wording differs between the
            // jobs.
            QVERIFY(f->Pick("Combo1", f->Get<QComboBox>("Combo1")->itemText(0)));
        }
        if (details) {
            f->Choose("Option4");
            f->Choose(searchType.toLatin1());
        }
        if (job == QStringLiteral("معلم") && details) QVERIFY(f->Pick("Combo2", "2"));
        if (rowAndResult) QVERIFY(f->Pick("Combo7", "20"));
        // The walk starts from the focused widget, so the focus is put on the first stop to make
        // the result comparable.
        f->Get<QWidget>("Combo3")->setFocus();
        QCOMPARE(TabWalk(f->window), stops);
    }

    void enterPressesTheWriteButton_data() {
        // Qt reports the main key and the one on the number pad as different keys, so each gets a
        // data row of its own.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterPressesTheWriteButton() {
        QFETCH(int, key);
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        auto* write = f->Get<QWidget>("Command3");
        write->setFocus();
        QTest::keyClick(write, static_cast<Qt::Key>(key));
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {"تم الكتابة إلى ملف باسم \u2066معلمي المستوى الأول\u2069 في مجلد المستندات",
                      "Nuvaro"}}));
        // One file is handed to the platform to be opened after it has been written, so a single
        // key press must not write twice.
        QCOMPARE(f->platform.opened.size(), 1);
    }

    // While a row is on show, the caption, the heading and the sentence of the statement are
    // reached by Tab, open their menu by the Menu key or Shift+F10, and copy by Ctrl+C.
    void theStatementIsWorkedByKeyboard() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        f->Choose("Option4");
        const QStringList lines{"Label17", "Label28", "Label29"};
        // A level alone does not make a statement. Its three lines stay out of the Tab order until
        // a row is picked.
        for (const QString& line : lines) {
            QVERIFY(!(f->Get<QWidget>(line.toLatin1())->focusPolicy() & Qt::TabFocus));
        }
        QVERIFY(f->Pick("Combo2", "2"));
        QVERIFY(f->Pick("Combo7", "20"));
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window));
        // Combo6 is the stop just before Label17, so the first Tab in the loop lands on the
        // caption and the next two on the heading and the sentence.
        f->Get<QWidget>("Combo6")->setFocus();
        for (const QString& line : lines) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(FocusName(), line);
            for (const bool menuKey : {true, false}) {
                if (menuKey) {
                    // The Menu key as the desktop hands it on: a context menu asked by keyboard.
                    QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
                    // Sent to the window and not to the label, so it has to find its own way to
                    // the widget that has the focus.
                    QApplication::sendEvent(f->window->windowHandle(), &asked);
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
                }
                QTRY_VERIFY(QApplication::activePopupWidget());
                QCOMPARE(QApplication::activePopupWidget()->objectName(), line + "Menu");
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                QTRY_VERIFY(!QApplication::activePopupWidget());
                // Closing the menu must give the focus back to the same line, or the next Tab
                // would start from the wrong place.
                QCOMPARE(FocusName(), line);
            }
        }
        // The sentence's menu, by keyboard alone: down to the PDF and Enter, and Enter in the
        // save dialog.
        f->platform.saveAnswers << RecordingPlatform::kSaveProposed;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget* menu = QApplication::activePopupWidget();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // Waits on the size of the log and takes the messages afterwards. TakeMessages empties the
        // log, so it is no use for repeated checks.
        QTRY_COMPARE(f->platform.messages.size(), 1);
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{"تم حفظ ملف PDF باسم \u2066معاش معلمي المستوى الأول الدرجة 2، "
                                  "20 سنة.pdf\u2069 في مجلد المستندات",
                                  "Nuvaro"}}));
        QVERIFY(QFile::exists(f->platform.ExportFolder() +
                              "/معاش معلمي المستوى الأول الدرجة 2، 20 سنة.pdf"));
        // Nothing is selected in the sentence, which still has the focus, so the whole of it is
        // copied.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f->platform.clipboard, QStringList{f->Text("Label29")});
        // A new job takes the row off the screen, and the statement out of the Tab chain.
        QVERIFY(f->Pick("Combo3", "موظف"));
        for (const QString& line : lines) {
            QVERIFY(!(f->Get<QWidget>(line.toLatin1())->focusPolicy() & Qt::TabFocus));
        }
    }

    void aListRowIsReadWithItsCaptions() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        // The model gives two texts for one row. The display text is the nine fields with tabs
        // between them, while the text for screen readers puts a caption before each field and
        // commas between.
        const QModelIndex first = f->Get<QListView>("List1")->model()->index(0, 0);
        QCOMPARE(first.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("الدرجة 1، الراتب 4000، العلاوة Ia، النقل Ta، المجموع Ga، "
                                "التقاعد Ra، الصافي 3800، داخلي Ma، خارجي Xa"));
        QCOMPARE(first.data().toString(), Row("1", "4000", "3800", "a"));
    }

    // A pick tells each list of the new level once, so that each lays out and paints once.
    void aLevelPickResetsEachListOnce() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        // A first level is loaded before the spies are attached, so they count the change from one
        // level to another and not the first filling.
        QVERIFY(f->Pick("Combo1", "الأول"));
        // A signal spy is a QObject and cannot be copied or moved, so the vector holds pointers to
        // them.
        std::vector<std::unique_ptr<QSignalSpy>> resets;
        for (const QAbstractItemModel* model :
             {f->Get<QListView>("List1")->model(), f->Get<QComboBox>("Combo2")->model(),
              f->Get<QComboBox>("Combo4")->model(), f->Get<QComboBox>("Combo5")->model()}) {
            resets.push_back(
                std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelAboutToBeReset));
            resets.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset));
        }
        QVERIFY(f->Pick("Combo1", "الثاني"));
        // Both signals are counted for each of the four models. Filling a list item by item, or
        // resetting it twice, would give another number here.
        for (const auto& spy : resets) QCOMPARE(spy->count(), 1);
        QCOMPARE(f->ListRows(), QStringList{Row("1", "4600", "4350", "d")});
        QCOMPARE(f->Get<QComboBox>("Combo2")->count(), 1);
        QCOMPARE(f->Text("Combo2"), QStringLiteral("حدد الدرجة"));
    }

    // A level whose rows are wider than the list brings the list's horizontal scroll bar with
    // the rows, and one whose rows fit takes it away with them: the list and its scroll bars
    // are drawn once a pick, and not again when the scroll bar comes or goes.
    void aLevelPickDrawsTheListAndItsScrollBarsOnce() {
        // Both levels get thirty records, which differ in the tag: forty digits make the rows of
        // the first level wider than the list, and the second level keeps short ones.
        std::string scale;
        for (int degree = 1; degree <= 30; ++degree) {
            const std::string number = std::to_string(degree);
            scale += Record("1", "1", number, "4000", "3800", std::string(40, '9'));
            scale += Record("1", "2", number, "4600", "4350");
        }
        WriteFile(f->ScaleFile(), QByteArray::fromStdString(scale));
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        auto* list = f->Get<QListView>("List1");
        // Counts the paint events of the widget it is installed on. It returns false, so the
        // events go on to the widget and the drawing itself is not disturbed.
        struct PaintCount final : QObject {
            bool eventFilter(QObject* /*watched*/, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++paints;
                return false;
            }
            int paints = 0;
        };
        // Wide, narrow, wide: the horizontal scroll bar has to come, go and come again, and each
        // change must do with one drawing.
        for (const auto& [level, wide] :
             {std::pair{"الأول", true}, std::pair{"الثاني", false}, std::pair{"الأول", true}}) {
            // Paints still waiting from the previous step are worked off before the counters are
            // attached, or they would be counted for this pick.
            QCoreApplication::processEvents();
            // The counters live for one turn of the loop. Qt removes an event filter when its
            // object is destroyed, so none is left on the widgets for the next turn.
            PaintCount rows;
            PaintCount scrollBar;
            list->viewport()->installEventFilter(&rows);
            list->verticalScrollBar()->installEventFilter(&scrollBar);
            QVERIFY(f->Pick("Combo1", QString::fromUtf8(level)));
            QCOMPARE(list->horizontalScrollBar()->isVisible(), wide);
            QTRY_COMPARE(rows.paints, 1);
            // The wait above ends with the first paint. A further one would come a moment later,
            // so the test stays for 50 ms and then counts again.
            QTest::qWait(50);
            QCOMPARE(rows.paints, 1);
            QCOMPARE(scrollBar.paints, 1);
        }
    }

    // A pick reads the scale file as it is when the level is picked, with the keyboard or with
    // the mouse, and again when the same level is picked after the file changed.
    void aLevelPickReadsTheFileAsItIsAtThePick() {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        QCOMPARE(f->ListRows().size(), 3);
        // The file now holds one record in place of the standard scale, so rows remembered from
        // the first pick would show up as three instead of one.
        WriteFile(f->ScaleFile(),
                  QByteArray::fromStdString(Record("1", "1", "7", "4700", "4500", "n")));
        auto* levels = f->Get<QComboBox>("Combo1");
        levels->showPopup();
        QAbstractItemView* dropDown = levels->view();
        // The list must really be on the screen before its items have a place to click at.
        QVERIFY(QTest::qWaitForWindowExposed(dropDown->window()));
        const QModelIndex first = dropDown->model()->index(levels->findText("الأول"), 0);
        // visualRect gives a position within the viewport, so the mouse events are sent to the
        // viewport and not to the list around it.
        const QPoint item = dropDown->visualRect(first).center();
        QTest::mouseMove(dropDown->viewport(), item);
        QTest::mouseClick(dropDown->viewport(), Qt::LeftButton, {}, item);
        QTRY_VERIFY(!dropDown->isVisible());
        QCOMPARE(f->ListRows(), QStringList{Row("7", "4700", "4500", "n")});
        WriteFile(f->ScaleFile(),
                  QByteArray::fromStdString(Record("1", "1", "8", "4800", "4600", "m")));
        // Picks the level that is already current. The index does not change, yet the pick must
        // still read the file again.
        QVERIFY(f->Pick("Combo1", "الأول"));
        QCOMPARE(f->ListRows(), QStringList{Row("8", "4800", "4600", "m")});
    }

    // A list row is measured as its text laid out whole would be: as high as the style makes a
    // line of it, as wide as its fields at their columns, 72 pixels apart, and 12 of margins.
    // A row of plain numbers is drawn and measured without text shaping, and must come out so.
    void listRowsAreMeasuredAsTheirShapedText() {
        // Three kinds of row: plain numbers, some with a bare decimal point; a record whose tag
        // has bytes beyond ASCII, so it cannot count as plain numbers; and numbers of very
        // different lengths, which test the columns. RecordLines takes all 11 lines of a record,
        // with job and level first.
        WriteFile(f->ScaleFile(),
                  QByteArray::fromStdString(RecordLines({"1", "1", "1", "4000", "400", "4400",
                                                         "150", "360.5", "4040", "175", ".5"}) +
                                            Record("1", "1", "2", "4150", "3940", "\xC7\xE1") +
                                            RecordLines({"1", "1", "3", "11111", "7777777", "0",
                                                         "19.", "1", "4.4", "1234567890", "99"})));
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", "معلم"));
        QVERIFY(f->Pick("Combo1", "الأول"));
        auto* list = f->Get<QListView>("List1");
        QStyleOptionViewItem option;
        option.initFrom(list);
        // initFrom does not set the font of the item option, so it is copied from the list.
        // Otherwise the heights could be compared in different fonts.
        option.font = list->font();
        const QFontMetrics shaped(list->font());
        // A stock delegate with no changes serves as the measure for the height of a line.
        const QStyledItemDelegate plain;
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QSize size = list->itemDelegate()->sizeHint(option, index);
            QCOMPARE(size.height(), plain.sizeHint(option, index).height());
            // The reference width lets Qt lay out the whole text with tab stops 72 pixels apart
            // and adds the margins. The faster measuring of the list's own delegate has to agree
            // with it to the pixel.
            QCOMPARE(size.width(),
                     shaped.size(Qt::TextExpandTabs, index.data().toString(), 72).width() + 12);
        }
    }
};

// Supplies the main function, with the application object that widgets need. The included moc file
// is required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
