/*
 * Checks how records are read from the scale file, either as the rows of one level or as a single
 * record looked up by degree, base salary or net salary. Each test writes a small file and passes
 * its path to the queries, which take job and level as numbers. Results carry a value and an
 * error: no match is an empty value without an error, and a fault in the file leaves the value
 * empty. The later tests cover how rows are joined, and how the room of an earlier result is used
 * again.
 */
#include "scale/queries.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::Record;
using testing::RecordLines;
using testing::TempFolder;
using testing::WriteBytes;

class QueriesTest : public ::testing::Test {
  protected:
    // Called again within a test, it puts new contents in place of the old, and the next query
    // reads those.
    void Write(const std::string& bytes) { WriteBytes(scaleFile(), bytes); }
    std::filesystem::path scaleFile() const { return ScaleFilePath(m_folder.path()); }

  private:
    TempFolder m_folder;
};

TEST_F(QueriesTest, LevelRecordsKeepsFileOrderAndDuplicates) {
    // Keys match by value, so "01" and " 1" count as job 1, level 1. The records tagged a, b and c
    // remain, with degrees 2, 1 and 2, which shows that nothing is sorted or merged.
    Write(Record("1", "1", "2", "110", "99", "a") + Record("2", "1", "1", "500", "450") +
          Record("01", " 1", "1", "100", "90", "b") + Record("1", "2", "1", "200", "180") +
          Record("1", "1", "2", "110", "99", "c"));
    const auto result = LevelRecords(scaleFile(), 1, 1);
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.value.size(), 3u);
    EXPECT_EQ(result.value.Text(0, Field::GrossTotal), "Ga");
    EXPECT_EQ(result.value.Text(1, Field::GrossTotal), "Gb");
    EXPECT_EQ(result.value.Text(2, Field::GrossTotal), "Gc");
}

TEST_F(QueriesTest, ALevelWithoutRecordsGivesNone) {
    Write(Record("1", "1", "1", "100", "90"));
    EXPECT_TRUE(LevelRecords(scaleFile(), 4, 1).value.empty());
    Write("");
    EXPECT_TRUE(LevelRecords(scaleFile(), 1, 1).value.empty());
}

TEST_F(QueriesTest, LookupsTakeTheLastMatchInFileOrder) {
    Write(Record("1", "1", "2", "110", "99", "first") + Record("1", "1", "3", "120", "99", "x") +
          Record("1", "1", "2", "110", "98", "last") + Record("2", "1", "2", "110", "99", "other"));
    EXPECT_EQ(LookupByDegree(scaleFile(), 1, 1, 2).value.value()[Field::GrossTotal], "Glast");
    EXPECT_EQ(LookupByBaseSalary(scaleFile(), 1, 1, 110).value.value()[Field::GrossTotal], "Glast");
    // Net salary 99 is held by "first" and "x" in this level. "last" has 98 and "other" belongs to
    // job 2, so the answer is "x", though the other two lookups give "last".
    EXPECT_EQ(LookupByNetSalary(scaleFile(), 1, 1, 99).value.value()[Field::GrossTotal], "Gx");
    EXPECT_FALSE(LookupByDegree(scaleFile(), 1, 1, 9).value);
    // Not finding a degree is an ordinary outcome, told apart from a fault by the missing error.
    EXPECT_FALSE(LookupByDegree(scaleFile(), 1, 1, 9).error);
}

TEST_F(QueriesTest, ASalaryFieldMatchesByValue) {
    // The leading space and zero do not matter to the number, nor does the final zero of 4250.50.
    // The value is not rounded to match, though: 123456.8 fails to find 123456.78.
    Write(Record("1", "1", "1", " 0123456.78", "4250.50"));
    EXPECT_TRUE(LookupByBaseSalary(scaleFile(), 1, 1, 123456.78).value);
    EXPECT_FALSE(LookupByBaseSalary(scaleFile(), 1, 1, 123456.8).value);
    EXPECT_TRUE(LookupByNetSalary(scaleFile(), 1, 1, 4250.5).value);
}

TEST_F(QueriesTest, AFaultDeliversNoPartialResult) {
    Write(Record("1", "1", "1", "100", "90") + Record("1", "1", "x", "100", "90"));
    const auto level = LevelRecords(scaleFile(), 1, 1);
    EXPECT_TRUE(level.value.empty());
    ASSERT_TRUE(level.error);
    EXPECT_EQ(level.error->line, 14u);
    // The first record does match degree 1, but the fault after it still takes the result away, so
    // a lookup reads on past a match.
    const auto lookup = LookupByDegree(scaleFile(), 1, 1, 1);
    EXPECT_FALSE(lookup.value);
    EXPECT_TRUE(lookup.error);
}

TEST_F(QueriesTest, LevelRowsJoinTheNineColumnsByTabs) {
    // The arguments follow the order of the file, not of the list: 150 comes seventh here, yet Row
    // puts it third, ahead of 300 and 3300.
    Write(RecordLines({"1", "1", "5", "3000", "300", "3300", "150", "270", "3030", "200", "400"}) +
          RecordLines({"1", "1", "6", "3100", "", "", "", "", "3131", "", ""}) +
          // A TAB inside a field, and Arabic in Windows-1256.
          RecordLines({"1", "1", "7\t", " 3200", "a\tb", "", "", "", "3232", "\xE3\xDA", ""}));
    const auto rows = LevelRecords(scaleFile(), 1, 1).value;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.Row(0), "5\t3000\t150\t300\t3300\t270\t3030\t200\t400");
    EXPECT_EQ(rows.Row(1), "6\t3100\t\t\t\t\t3131\t\t");  // all eight TABs
    // The row alone cannot be split back at its TABs, because two fields hold one. Text must
    // therefore know where each column begins, which the checks below show.
    EXPECT_EQ(rows.Row(2), "7\t\t 3200\t\ta\tb\t\t\t3232\tمع\t");
    EXPECT_EQ(rows.Text(2, Field::Degree), "7\t");
    EXPECT_EQ(rows.Text(2, Field::BaseSalary), " 3200");
    EXPECT_EQ(rows.Text(2, Field::TransportAllowance), "a\tb");
    EXPECT_EQ(rows.Text(2, Field::NetSalary), "3232");
    EXPECT_EQ(rows.Text(2, Field::InternalMandate), "مع");
    EXPECT_EQ(rows.Text(2, Field::ExternalMandate), "");
    // The key codes are no columns of the list.
    for (const Field notShown : {Field::JobCode, Field::LevelCode}) {
        // Asking for a key code is a caller's mistake and throws, instead of giving an empty text
        // that would look like an empty field.
        EXPECT_THROW(static_cast<void>(rows.Text(0, notShown)), std::invalid_argument);
    }
}

TEST_F(QueriesTest, ALevelReadIntoTheRoomOfAnotherHoldsItsOwnRowsAlone) {
    Write(RecordLines({"1", "1", "1", "3000", "300", "3300", "150", "270", "3030", "200", "400"}) +
          RecordLines({"1", "2", "1", "4000", "a", "", "", "", "4040", "", ""}) +
          RecordLines({"1", "1", "2", "3100", "", "", "", "", "3131", "", ""}) +
          RecordLines({"1", "2", "2", "4100", "b", "", "", "", "4141", "", ""}) +
          // A TAB inside a field, and Arabic in Windows-1256, in the first level's last row.
          RecordLines({"1", "1", "3", "3200", "c\td", "", "", "", "3232", "\xE3\xDA", ""}) +
          RecordLines({"1", "2", "3", "4200", "e", "", "", "", "4242", "", ""}));
    const auto alone = LevelRecords(scaleFile(), 1, 2).value;
    // The fourth argument hands over an earlier result whose storage is used again. Its rows are
    // of other lengths than the new ones, so text or column bounds left from it would show against
    // the result read alone.
    const auto intoRoom =
        LevelRecords(scaleFile(), 1, 2, LevelRecords(scaleFile(), 1, 1).value).value;
    ASSERT_EQ(intoRoom.size(), 3u);
    for (std::size_t row = 0; row < intoRoom.size(); ++row) {
        EXPECT_EQ(intoRoom.Row(row), alone.Row(row));
        for (const Field column : kListColumns) {
            EXPECT_EQ(intoRoom.Text(row, column), alone.Text(row, column));
        }
    }
    EXPECT_EQ(intoRoom.Text(2, Field::TransportAllowance), "e");
    // A fault leaves none of the rows before it, nor of those whose room it had.
    Write(Record("1", "1", "1", "100", "90") + Record("1", "1", "x", "100", "90"));
    EXPECT_TRUE(
        LevelRecords(scaleFile(), 1, 1, LevelRecords(scaleFile(), 1, 2).value).value.empty());
}

TEST_F(QueriesTest, ALevelOfMostOfALargeFileReadsWhole) {
    // Room made from the first record's size must not cut short a level of longer ones.
    std::string bytes = Record("1", "1", "1", "1", "1");
    // Six fields of each later record carry 40 more characters, so an estimate from the short
    // first record is far too small. With the first, there are 3000 records, and index 2999 holds
    // degree 3000.
    for (int degree = 2; degree <= 3000; ++degree) {
        bytes +=
            Record("1", "1", std::to_string(degree), "3000.25", "2900.5", std::string(40, 'z'));
    }
    Write(bytes);
    const auto rows = LevelRecords(scaleFile(), 1, 1).value;
    ASSERT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows.Text(2999, Field::Degree), "3000");
    EXPECT_EQ(rows.Text(2999, Field::ExternalMandate), "X" + std::string(40, 'z'));
}

}  // namespace
}  // namespace nuvaro
