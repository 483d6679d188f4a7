#include "scale/scale_diff.h"

#include <gtest/gtest.h>

#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::Record;
using testing::TempFolder;
using testing::WriteBytes;

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and sees
// no files of another test.
class ScaleDiffTest : public ::testing::Test {
  protected:
    // Both files are written anew under the same two names on each call, so one test may call this
    // several times. The variant is returned as it is, for tests that expect faults.
    std::variant<ScaleDiff, DiffFaults> Diff(const std::string& oldBytes,
                                             const std::string& newBytes) {
        WriteBytes(m_folder.path() / "old", oldBytes);
        WriteBytes(m_folder.path() / "new", newBytes);
        return DiffScaleFiles(m_folder.path() / "old", m_folder.path() / "new");
    }
    // For inputs that must scan without faults. The expectation alone would not stop the test;
    // std::get then throws on DiffFaults, so no caller goes on with a diff that does not exist.
    ScaleDiff DiffOf(const std::string& oldBytes, const std::string& newBytes) {
        auto result = Diff(oldBytes, newBytes);
        EXPECT_TRUE(std::holds_alternative<ScaleDiff>(result));
        return std::get<ScaleDiff>(std::move(result));
    }
    // Writes under a third name, leaving the files of the last Diff as they were.
    CheckReport CheckOf(const std::string& bytes) {
        WriteBytes(m_folder.path() / "alone", bytes);
        return CheckScaleFile(m_folder.path() / "alone");
    }

  private:
    TempFolder m_folder;
};

TEST_F(ScaleDiffTest, TheSameRecordsInAnotherOrderAreTheSame) {
    const std::string a = Record("1", "1", "1", "100", "90");
    const std::string b = Record("1", "1", "2", "200", "180");
    const ScaleDiff diff = DiffOf(a + b, b + a);
    EXPECT_TRUE(diff.Same());
    // The counts are unsigned and cannot cancel out, so a sum of 0 means that each is 0.
    EXPECT_EQ(diff.added + diff.removed + diff.changed, 0U);
}

TEST_F(ScaleDiffTest, AChangedRecordNamesEachFieldWithItsDifference) {
    const ScaleDiff diff = DiffOf(Record("1", "1", "2", "4200", "3900", "a"),
                                  Record("1", "1", "2", "4350.5", "3900", "b"));
    ASSERT_EQ(diff.levels.size(), 1U);
    EXPECT_EQ(diff.changed, 1U);
    const RecordDifference& record = diff.levels[0].records.at(0);
    EXPECT_EQ(record.change, RecordChange::Changed);
    EXPECT_EQ(record.degree, 2);
    EXPECT_EQ(record.oldLine, 1U);
    EXPECT_EQ(record.newLine, 1U);
    // The base salary and the six tagged display fields; the net is unchanged.
    ASSERT_EQ(record.fields.size(), 7U);
    EXPECT_EQ(record.fields[0].field, Field::BaseSalary);
    EXPECT_EQ(record.fields[0].oldText, "4200");
    EXPECT_EQ(record.fields[0].newText, "4350.5");
    // 4350.5 - 4200 is 150.5, which a double holds exactly, so comparing for equality is sound
    // here.
    EXPECT_EQ(record.fields[0].difference, 150.5);
    EXPECT_EQ(record.fields[1].field, Field::TransportAllowance);
    EXPECT_EQ(record.fields[1].oldText, "Ta");
    EXPECT_EQ(record.fields[1].difference, std::nullopt);  // not numbers
}

TEST_F(ScaleDiffTest, RecordsWithoutAMatchAreRemovedOrAddedByLevelAndDegree) {
    const ScaleDiff diff =
        DiffOf(Record("2", "1", "5", "100", "90") + Record("1", "3", "9", "100", "90") +
                   Record("1", "3", "1", "100", "90"),
               Record("1", "3", "1", "100", "90") + Record("1", "3", "4", "100", "90") +
                   Record("2", "1", "6", "100", "90"));
    EXPECT_EQ(diff.added, 2U);
    EXPECT_EQ(diff.removed, 2U);
    EXPECT_EQ(diff.changed, 0U);
    ASSERT_EQ(diff.levels.size(), 2U);
    EXPECT_EQ(diff.levels[0].job, 1);  // by job, then level
    EXPECT_EQ(diff.levels[0].level, 3);
    ASSERT_EQ(diff.levels[0].records.size(), 2U);
    EXPECT_EQ(diff.levels[0].records[0].change, RecordChange::Added);  // degree 4 before 9
    EXPECT_EQ(diff.levels[0].records[0].degree, 4);
    EXPECT_EQ(diff.levels[0].records[0].newLine, 12U);
    EXPECT_EQ(diff.levels[0].records[1].change, RecordChange::Removed);
    EXPECT_EQ(diff.levels[0].records[1].oldLine, 12U);
    EXPECT_EQ(diff.levels[1].job, 2);
    EXPECT_EQ(diff.levels[1].records[0].change, RecordChange::Removed);
    EXPECT_EQ(diff.levels[1].records[0].degree, 5);
    EXPECT_EQ(diff.levels[1].records[1].change, RecordChange::Added);
}

TEST_F(ScaleDiffTest, DuplicatesOfAKeyAreMatchedInFileOrder) {
    // Old holds degree 1 twice; new keeps the first, changes the second and adds a third.
    const ScaleDiff diff =
        DiffOf(Record("1", "1", "1", "100", "90", "a") + Record("1", "1", "1", "200", "90", "b"),
               Record("1", "1", "1", "100", "90", "a") + Record("1", "1", "1", "250", "90", "b") +
                   Record("1", "1", "1", "300", "90", "c"));
    EXPECT_EQ(diff.changed, 1U);
    EXPECT_EQ(diff.added, 1U);
    EXPECT_EQ(diff.removed, 0U);
    const auto& records = diff.levels.at(0).records;
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].change, RecordChange::Changed);
    EXPECT_EQ(records[0].oldLine, 12U);
    EXPECT_EQ(records[0].newLine, 12U);
    EXPECT_EQ(records[0].fields.at(0).difference, 50);
    EXPECT_EQ(records[1].change, RecordChange::Added);
    EXPECT_EQ(records[1].newLine, 23U);
    EXPECT_EQ(records[1].record[Field::BaseSalary], "300");
}

TEST_F(ScaleDiffTest, TheFaultsOfEitherFileAreThoseCheckFinds) {
    const std::string good = Record("1", "1", "1", "100", "90");
    const auto faultyNew = Diff(good, good + Record("1", "1", "x", "100", "90"));
    ASSERT_TRUE(std::holds_alternative<DiffFaults>(faultyNew));
    EXPECT_TRUE(std::get<DiffFaults>(faultyNew).oldFile.empty());
    const auto& newFaults = std::get<DiffFaults>(faultyNew).newFile;
    ASSERT_EQ(newFaults.size(), 1U);
    EXPECT_EQ(newFaults[0].line, 14U);
    const auto faultyOld = Diff("1\r\n", good);
    ASSERT_TRUE(std::holds_alternative<DiffFaults>(faultyOld));
    const auto& oldFaults = std::get<DiffFaults>(faultyOld).oldFile;
    ASSERT_EQ(oldFaults.size(), 1U);
    EXPECT_EQ(std::get<finding::Scan>(oldFaults[0].what).error.fault, ScanFault::IncompleteRecord);
    EXPECT_TRUE(std::get<DiffFaults>(faultyOld).newFile.empty());

    // Both files are read to their ends, whatever the other holds; the faults of each are
    // those check finds, in its order.
    for (const std::string& bytes :
         {good + Record("1", "1", "\xD9\x85", "1", "1") + Record("1", "1", "2", "1", "1", "\t") +
              "1\r\n",
          std::string("1\r\n1\r\n"), Record("1", "1", "1", "1", "1") + std::string(2 << 20, '7')}) {
        // Two good records put 22 lines before the bytes in the new file. Its faults must then be
        // the same ones 22 lines further down, and the good records must add none.
        std::string twiceGood = good;
        twiceGood += good;
        const auto both = Diff(bytes, twiceGood + bytes);
        ASSERT_TRUE(std::holds_alternative<DiffFaults>(both));
        const CheckReport check = CheckOf(bytes);
        // Reduces findings to line and text so that the lists can be compared. The shift is taken
        // off only where the line is above 0, as 0 - 22 would wrap around in std::size_t.
        const auto lines = [](const std::vector<Finding>& findings, std::size_t shift) {
            std::vector<std::pair<std::size_t, std::string>> seen;
            seen.reserve(findings.size());
            for (const Finding& finding : findings) {
                seen.emplace_back(finding.line - (finding.line > 0 ? shift : 0),
                                  FindingText(finding.what, Language::English));
            }
            return seen;
        };
        EXPECT_EQ(lines(std::get<DiffFaults>(both).oldFile, 0), lines(check.faults, 0));
        EXPECT_EQ(lines(std::get<DiffFaults>(both).newFile, 22), lines(check.faults, 0));
    }
}

}  // namespace
}  // namespace nuvaro
