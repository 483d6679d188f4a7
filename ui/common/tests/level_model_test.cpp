#include "ui/common/level_model.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <memory>

#include "scale/queries.h"
#include "tests/support/scale_fixture.h"
#include "tests/support/temp_folder.h"

using namespace nuvaro;

namespace {

// The rows of job 1, level 1 of a small scale file: three of its four records.
std::shared_ptr<LevelRows> ThreeRows() {
    const testing::TempFolder folder;
    const auto file = folder.path() / "awa";
    testing::WriteBytes(file, testing::Record("1", "1", "1", "4300", "3940") +
                                  testing::Record("1", "2", "1", "5100", "4700") +
                                  testing::Record("1", "1", "2", "4400", "4030") +
                                  testing::Record("1", "1", "3", "4500", "4120"));
    auto rows = LevelRecords(file, 1, 1);
    if (rows.error) qFatal("the scale file of the test did not read");
    return std::make_shared<LevelRows>(std::move(rows.value));
}

}  // namespace

class LevelModelTest : public QObject {
    Q_OBJECT

  private slots:
    // The model answers as a list model must, whole rows or one column, through a change of
    // level and the emptying a combo box does: Qt's model tester checks every answer.
    void answersAsAListModelMust() {
        for (const std::optional<Field> column :
             {std::optional<Field>(), std::optional(Field::Degree)}) {
            LevelModel model(column);
            const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(model.rowCount(), 0);
            model.SetRows(ThreeRows());
            QCOMPARE(model.rowCount(), 3);
            model.ReleaseRows();
            model.SetRows(ThreeRows());
            QVERIFY(model.removeRows(0, 3));
            QCOMPARE(model.rowCount(), 0);
        }
    }

    // An index stands for a row of the level in the one column, under no parent; any other
    // place has none.
    void indexesStandForTheLevelsRowsAlone() {
        LevelModel model(Field::Degree);
        model.SetRows(ThreeRows());
        const QModelIndex row = model.index(1, 0);
        struct Case {
            int row;
            int column;
            QModelIndex parent;
            bool valid;
        };
        for (const Case& each : {Case{0, 0, {}, true}, Case{2, 0, {}, true}, Case{3, 0, {}, false},
                                 Case{-1, 0, {}, false}, Case{0, 1, {}, false},
                                 Case{0, -1, {}, false}, Case{0, 0, row, false}}) {
            const QModelIndex index = model.index(each.row, each.column, each.parent);
            QCOMPARE(index.isValid(), each.valid);
            if (each.valid) {
                QCOMPARE(index.row(), each.row);
                QCOMPARE(index.model(), &model);
            }
        }
        QCOMPARE(model.data(row, Qt::DisplayRole).toString(), QStringLiteral("2"));
    }
};

QTEST_MAIN(LevelModelTest)
#include "level_model_test.moc"
