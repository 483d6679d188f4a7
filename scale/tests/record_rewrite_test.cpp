/*
 * Checks the rewriting of records in the scale file: those matching a job, level and degree get
 * new values, and the others keep their bytes. Each test writes a file, runs
 * testing::ProgramRewrite on its folder and compares the whole file afterwards. An empty result
 * means success; otherwise the error holds either a fault found while reading or a refusal to
 * write. After a failure the scale file must be as it was, and 2.txt, the temporary file beside
 * it, must not be left behind.
 */
#include "scale/record_rewrite.h"

#include <gtest/gtest.h>

#include "scale/file_io.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::ReadBytes;
using testing::Record;
using testing::TempFolder;
using testing::WriteBytes;
const NewFieldValues kValues = testing::NewValues();

// What a record of job 1, level 1 looks like after a rewrite with kValues. Its eight values must
// agree with testing::NewValues, or the comparisons fail.
std::string RewrittenRecord(const std::string& degree) {
    return testing::RecordLines(
        {"1", "1", degree, "3100", "310", "3410", "160", "279", "3131", "210", "420"});
}

class RecordRewriteTest : public ::testing::Test {
  protected:
    std::filesystem::path scaleFile() const { return ScaleFilePath(m_folder.path()); }
    // The tests depend on this name: they look for a leftover under it, and one puts a folder
    // there to block the rewrite.
    std::filesystem::path temporaryFile() const { return m_folder.path() / "2.txt"; }
    const std::filesystem::path& folder() const { return m_folder.path(); }

  private:
    TempFolder m_folder;
};

TEST_F(RecordRewriteTest, ReplacesEveryMatchAndKeepsTheRestByteForByte) {
    // Bytes outside ASCII and spaces at the ends of a field would change if untouched records were
    // trimmed or converted on the way through.
    const std::string other = Record("1", "1", "3", "120", "99", "\xE3\xDA") +
                              Record("2", "1", "2", "110", "99", " \x81\xFF ");
    WriteBytes(scaleFile(),
               Record("1", "1", "2", "110", "99") + other + Record("01", "1", " 2", "110", "99"));
    ASSERT_FALSE(testing::ProgramRewrite(folder(), 1, 1, 2, kValues));
    // The three key fields keep their spelling, "01" and " 2" included; the eight fields after
    // them are replaced.
    const std::string expectedLast = testing::RecordLines(
        {"01", "1", " 2", "3100", "310", "3410", "160", "279", "3131", "210", "420"});
    EXPECT_EQ(ReadBytes(scaleFile()), RewrittenRecord("2") + other + expectedLast);
    EXPECT_FALSE(std::filesystem::exists(temporaryFile()));
}

// Blocks of records of many levels, some codes written another way: the records of other
// levels pass as they stand, and every match is rewritten wherever it lies.
TEST_F(RecordRewriteTest, ALargeFileKeepsEveryOtherRecordByteForByte) {
    std::string bytes;
    std::string expected;
    // Five spellings of three levels: "02" is level 2 and must match, while "1.0" must be passed
    // over.
    const std::string levels[] = {"1", "2", "3", "02", "1.0"};
    for (int i = 0; i < 12000; ++i) {
        const std::string& level = levels[static_cast<std::size_t>(i) % std::size(levels)];
        // Seven degrees against five levels give each pair once in 35 records. Two of those pairs
        // match, degree 2 with "2" or "02", which makes 686 matches spread over the 12000 records.
        const std::string degree = std::to_string(i % 7);
        const std::string record = Record("1", level, degree, "110", "99");
        bytes += record;
        const bool matches = degree == "2" && (level == "2" || level == "02");
        expected += matches ? testing::RecordLines({"1", level, "2", "3100", "310", "3410", "160",
                                                    "279", "3131", "210", "420"})
                            : record;
    }
    WriteBytes(scaleFile(), bytes);
    ASSERT_FALSE(testing::ProgramRewrite(folder(), 1, 2, 2, kValues));
    // A plain comparison, because EXPECT_EQ would print both large texts on a failure.
    EXPECT_TRUE(ReadBytes(scaleFile()) == expected);
}

TEST_F(RecordRewriteTest, NoMatchOnlyMendsLineEnds) {
    const std::string bytes =
        Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "110", "99");
    // Without its LFs the file has a lone CR at each line end. The list below also cuts off the
    // last one.
    std::string loneCr = bytes;
    std::erase(loneCr, '\n');
    // A lone line end inside a record, one ending a record, and a last line without one.
    const std::string loneInside = std::string(bytes).replace(bytes.find("\r\nT"), 2, "\n");
    // The text searched for is the line end before job 1, level 1, degree 2, which is the one
    // closing the first record.
    const std::string loneLast = std::string(bytes).replace(bytes.find("\r\n1\r\n1\r\n2"), 2, "\r");
    for (const std::string& mended : {loneCr.substr(0, loneCr.size() - 1), loneInside, loneLast,
                                      bytes.substr(0, bytes.size() - 2)}) {
        WriteBytes(scaleFile(), mended);
        // No record has job 4, so any change to the file comes from the line ends being written as
        // CR LF.
        ASSERT_FALSE(testing::ProgramRewrite(folder(), 4, 1, 1, kValues));
        EXPECT_EQ(ReadBytes(scaleFile()), bytes);
    }
}

TEST_F(RecordRewriteTest, WritesArabicValuesInWindows1256) {
    WriteBytes(scaleFile(), Record("1", "1", "1", "100", "90"));
    NewFieldValues values = kValues;
    values.Set(Field::InternalMandate, "معلم");
    ASSERT_FALSE(testing::ProgramRewrite(folder(), 1, 1, 1, values));
    // The CR LF on both sides shows that the four letters, one byte each, make up a whole line.
    EXPECT_NE(ReadBytes(scaleFile()).find("\r\n\xE3\xDA\xE1\xE3\r\n"), std::string::npos);
}

TEST_F(RecordRewriteTest, RefusesValuesThatWouldBreakTheFile) {
    const std::string original = Record("1", "1", "1", "100", "90");
    WriteBytes(scaleFile(), original);
    // Each case spoils one field and names the refusal expected. Some values break more than one
    // rule, and the table fixes which is reported: CR LF counts as a line end rather than a
    // control character, and Arabic-Indic digits as outside the code page.
    const struct {
        Field field;
        std::string value;
        RewriteRefusal refusal;
    } cases[] = {
        {Field::GrossTotal,
         "1\r\n2",
         {RewriteFault::Value, Field::GrossTotal, ValueFault::LineEnd}},
        {Field::BaseSalary, "", {RewriteFault::Value, Field::BaseSalary, ValueFault::NotANumber}},
        {Field::NetSalary,
         "5 ريال",
         {RewriteFault::Value, Field::NetSalary, ValueFault::NotANumber}},
        {Field::Increment,
         "١٥٠",
         {RewriteFault::Value, Field::Increment, ValueFault::NotInCodePage}},
        {Field::TransportAllowance,
         "4\t0",
         {RewriteFault::Value, Field::TransportAllowance, ValueFault::ControlCharacter}},
        {Field::InternalMandate,
         std::string("a\0b", 3),
         {RewriteFault::Value, Field::InternalMandate, ValueFault::ControlCharacter}},
        {Field::ExternalMandate,
         std::string(kLongestLine + 1, '1'),
         {RewriteFault::Value, Field::ExternalMandate, ValueFault::TooLong}},
        {Field::Degree, "2", {RewriteFault::KeyOfRecord, Field::Degree}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that a bad value from the case before cannot cause the
        // refusal.
        NewFieldValues values = kValues;
        values.Set(c.field, c.value);
        const auto error = testing::ProgramRewrite(folder(), 1, 1, 1, values);
        ASSERT_TRUE(error) << c.value.substr(0, 10);
        EXPECT_EQ(*error, RewriteError(c.refusal)) << c.value.substr(0, 10);
        // Refused values must leave the file alone, although its one record matches the key.
        EXPECT_EQ(ReadBytes(scaleFile()), original);
        EXPECT_FALSE(std::filesystem::exists(temporaryFile()));
    }
}

TEST_F(RecordRewriteTest, WorksInAFolderWithAnArabicName) {
    // A char8_t literal is taken as UTF-8 on each platform, where a plain one would be read in the
    // native encoding on Windows. The local name hides the fixture's method, hence this->.
    const auto folder = this->folder() / std::filesystem::path(u8"سلم الرواتب");
    std::filesystem::create_directory(folder);
    WriteBytes(ScaleFilePath(folder), Record("1", "1", "1", "100", "90"));
    ASSERT_FALSE(testing::ProgramRewrite(folder, 1, 1, 1, kValues));
    EXPECT_EQ(ReadBytes(ScaleFilePath(folder)), RewrittenRecord("1"));
}

TEST_F(RecordRewriteTest, AMissingScaleFileCreatesNothing) {
    const auto error = testing::ProgramRewrite(folder(), 1, 1, 1, kValues);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, RewriteError(ScanError{.fault = ScanFault::Missing}));
    // Neither an empty scale file nor a temporary file may appear in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(RecordRewriteTest, AFaultyScaleFileStaysAsItWas) {
    // A record cut short, and faulty records of another level among sound ones: those are read
    // in full however plainly their codes differ.
    const std::string sound = Record("1", "1", "1", "100", "90");
    const struct {
        std::string bytes;
        ScanError error;
    } cases[] = {
        {sound + "1\r\n",
         {.fault = ScanFault::IncompleteRecord,
          .line = 12,
          .field = Field::LevelCode,
          .linesRead = 1}},
        {sound + Record("2", "3", "1", "1x0", "90") + sound,
         {.fault = ScanFault::NotANumber, .line = 15, .field = Field::BaseSalary}},
        {sound + Record("2", "3", "40000", "100", "90"),
         {.fault = ScanFault::DegreeOutOfRange, .line = 14, .field = Field::Degree}},
    };
    for (const auto& c : cases) {
        WriteBytes(scaleFile(), c.bytes);
        const auto error = testing::ProgramRewrite(folder(), 1, 1, 1, kValues);
        ASSERT_TRUE(error);
        // std::get throws if the error is a refusal instead, which also fails the test.
        EXPECT_EQ(std::get<ScanError>(*error), c.error);
        EXPECT_EQ(ReadBytes(scaleFile()), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(temporaryFile()));
    }
}

TEST_F(RecordRewriteTest, ATemporaryFileThatCannotBeCreatedLeavesTheScaleFileWhole) {
    const std::string original = Record("1", "1", "1", "100", "90");
    WriteBytes(scaleFile(), original);
    // A folder under the temporary file's name cannot be opened for writing, whatever rights the
    // user has.
    std::filesystem::create_directory(temporaryFile());
    const auto error = testing::ProgramRewrite(folder(), 1, 1, 1, kValues);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, RewriteError(RewriteRefusal{RewriteFault::CannotWrite}));
    EXPECT_EQ(ReadBytes(scaleFile()), original);
    std::filesystem::remove(temporaryFile());
    // The same call works once the name is free, so the failed attempt left nothing that blocks
    // later ones.
    EXPECT_FALSE(testing::ProgramRewrite(folder(), 1, 1, 1, kValues));  // the next rewrite succeeds
    EXPECT_EQ(ReadBytes(scaleFile()), RewrittenRecord("1"));
}

}  // namespace
}  // namespace nuvaro
