// The scale-file tool driven as a user drives it: a process per case, arguments in; exit
// status, standard output and error, and the bytes of the files out.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "scale/field.h"
#include "scale/scale_history.h"
#include "scale/system_calls.h"
#include "tests/support/file_rights.h"
#include "tests/support/run_process.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::FinishProcess;
using testing::Process;
using testing::ReadBytes;
using testing::Record;
using testing::RecordLines;
using testing::StartProcess;
using testing::TempFolder;
using testing::WriteBytes;

// The header row as to-csv writes it, with this separator.
std::string Header(char separator = ',') {
    // The two readable columns come first, then one caption for each field of a record: 2 + 11
    // gives the 13 values a full CSV row has in these tests. The separator is a parameter because
    // from-csv is also tested with semicolons.
    std::string row = std::string("العمل") + separator + "المستوى";
    for (const FieldInfo& info : Fields()) row += separator + std::string(info.name);
    return row + "\r\n";
}

struct ToolRun {
    // No exit status is -1: it stands for a run that has not been finished, and it is also what a
    // tool ended by a signal is expected to give, as in the test with the closed pipe.
    int status = -1;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for every test, so each test has folders and a run count of its
// own. Tool is Start and Finish in one; tests that need several processes at once, a step between
// start and end, or something run in the child call the two themselves.
class ScaleToolTest : public ::testing::Test {
  protected:
    // Runs the tool with these arguments in the English or the Arabic locale.
    ToolRun Tool(const std::vector<std::string>& arguments, const char* locale = "C.UTF-8") {
        return Finish(Start(arguments, locale));
    }
    // `inChild` runs in the tool's process before it starts, on POSIX: limits, another user.
    Process Start(const std::vector<std::string>& arguments, const char* locale = "C.UTF-8",
                  const std::function<void()>& inChild = {}) {
        // The tool's program, named by the build, is the first word of the command line; the
        // test's arguments follow it.
        std::vector<std::string> words{NUVARO_SCALE_TOOL};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // Outside the folder the tool works in, so that a test sees every file the tool
        // leaves; one pair for each run, so that runs at once keep theirs.
        const std::string run = std::to_string(++m_runs);
        // The tool works in folder(), which is why tests may pass a bare "awa" and why the
        // messages then show that bare name.
        return StartProcess(words, folder(), locale, m_output.path() / ("out-" + run),
                            m_output.path() / ("err-" + run), inChild);
    }
    ToolRun Finish(Process child) const {
        // The wait comes first: the child writes to these two files until it ends, so reading them
        // earlier could give half a message.
        const int status = FinishProcess(child);
        return {status, ReadBytes(child.out), ReadBytes(child.err)};
    }
    std::string Path(const char* name) const { return (folder() / name).string(); }
    std::filesystem::path Scale() const { return folder() / "awa"; }
    const std::filesystem::path& folder() const { return m_folder.path(); }

  private:
    // The folder the tool works in. Tests count its entries to show that nothing was left behind,
    // so nothing of the fixture's own may be put here.
    TempFolder m_folder;
    TempFolder m_output;
    // Raised before it is used, so the first run writes out-1 and err-1.
    int m_runs = 0;
};

TEST_F(ScaleToolTest, CheckReportsEveryFaultAndWarningWithItsLine) {
    std::string bytes = Record("1", "1", "1", "100", "90") +      // line 1
                        Record("1", "1", "x", "100", "90") +      // 12: degree
                        Record("1", "1", "40000", "100", "90") +  // 23: range
                        Record("9", "1", "1", "100", "90") +      // 34: no such job
                        Record("1", "7", "1", "100", "90") +      // 45: no such level
                        Record("1", "1", "1", "100", "90") +      // 56: duplicate
                        RecordLines({"1", "1", "2", "100", "", "500", "", "50", "400", "", ""}) +
                        RecordLines({"1", "1", "3", "100", "\xD9\x85", "", "", "", "9", "", ""});
    bytes += "1\r\n2\n";  // an incomplete last record, with a lone LF
    WriteBytes(Scale(), bytes);
    const ToolRun run = Tool({"check", Scale().string()});
    // The faults make the status 1. Warnings alone leave it 0, as MisleadingValuesAreWarnedOf
    // expects.
    EXPECT_EQ(run.status, 1);
    const std::string name = Scale().string();
    // The net of the seventh record is wrong because 500 - 50 is 450, not 400; its ninth line is
    // 67 + 8 = 75. The summary counts the 8 whole records, the faulty ones included, and two
    // levels for the first job, since the unknown level 7 counts as one. The four faults are at
    // 14, 25, 82 and 89, the five warnings at 34, 46, 56, 75 and 90.
    for (const std::string& line :
         {name + ":14: error: the degree is not a number",
          name + ":25: error: the degree is not a whole number from -32768 to 32767",
          name + ":82: error: the transport allowance is UTF-8 text; the file must be Windows-1256",
          name + ":89: error: the last record is incomplete: 2 lines of 11",
          name + ":34: warning: the job code is not 1 to 4: no pick reaches this record",
          name + ":46: warning: the level code is not one of this job's levels: no pick "
                 "reaches this record",
          name + ":56: warning: a second record of the same job, level and degree (the first at "
                 "line 1): lookups show the last",
          name + ":75: warning: the net salary is not the total less the retirement deduction",
          name + ":90: warning: 1 line ends with a lone LF instead of CR LF; this is the first",
          std::string("records: 8; levels: معلم 2, code 9 1; faults: 4; warnings: 5")}) {
        // The newline added here pins the end of each message, so a longer one with the same start
        // does not pass. The order of the lines is left open.
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
    }
}

TEST_F(ScaleToolTest, CheckSpeaksArabicInAnArabicLocale) {
    WriteBytes(Scale(), Record("1", "1", "1", "100", "90") + Record("1", "1", "x", "100", "90"));
    const ToolRun arabic = Tool({"check", Scale().string()}, "ar_SA.UTF-8");
    // Where the system lacks the locale the tool answers in English, so an English summary means
    // that there is no Arabic text to compare. The test is then skipped instead of failed.
    if (arabic.out.find("records:") != std::string::npos) {
        GTEST_SKIP() << "the tool answers in English: no Arabic locale (ar_SA.UTF-8) here; "
                        "tools/setup.sh makes one";
    }
    EXPECT_EQ(arabic.status, 1);
    // A path reads left to right as one piece in the Arabic sentence: it is isolated.
    EXPECT_EQ(arabic.out, "\u2066" + Scale().string() + "\u2069:14: خطأ: الدرجة ليست رقما\n" +
                              "السجلات: 2؛ المستويات: معلم 1؛ الأخطاء: 1؛ التنبيهات: 0\n");
}

TEST_F(ScaleToolTest, ASoundFileChecksCleanAndAMissingOneFails) {
    const ToolRun demo = Tool({"check", NUVARO_DEMO_SCALE});
    // The demo file has to stay without faults and warnings: another test copies it and counts
    // only the warnings that its own changes cause.
    EXPECT_EQ(demo.status, 0) << demo.out;
    EXPECT_NE(demo.out.find("faults: 0; warnings: 0"), std::string::npos) << demo.out;
    const ToolRun missing = Tool({"check", Path("none")});
    EXPECT_EQ(missing.status, 1);
    // The comparison stops at the first line end; what the tool says after that is left open.
    EXPECT_EQ(missing.out.substr(0, missing.out.find('\n')),
              Path("none") + ": error: there is no such file");
}

TEST_F(ScaleToolTest, TheSpreadsheetRoundTripGivesBackTheSameBytes) {
    // These values are ones a number parser or a spreadsheet would tidy: the zero of "01", the
    // blank of " 4000", "0090", bytes above 0x7F, commas and quotes, empty values, and two records
    // of one key. They must come back byte for byte, so neither direction may treat a value as a
    // number or drop a repeated record.
    const std::string fixtures[] = {
        ReadBytes(NUVARO_DEMO_SCALE),
        Record("1", "1", "01", " 4000", "0090", "\xE3\xDA\xE1\xE3") +
            Record("1", "1", "01", "4000", "3800", "a,\"b\"") +  // a duplicate, CSV's own marks
            RecordLines({"2", "3", "1", "2500.50", "", "", "", "", "2400", "", ""}),
    };
    for (const std::string& bytes : fixtures) {
        WriteBytes(Scale(), bytes);
        const ToolRun out = Tool({"to-csv", Scale().string(), "-o", Path("scale.csv")});
        // This is an ASSERT because the from-csv run below reads the file that this run wrote;
        // after a failure the later checks would tell nothing.
        ASSERT_EQ(out.status, 0) << out.err;
        const std::string csv = ReadBytes(folder() / "scale.csv");
        // The CSV starts with the UTF-8 byte-order mark, and the captions are quoted as the values
        // are.
        EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF\"العمل\",\"المستوى\",\"رمز العمل\""));
        EXPECT_NE(csv.find("\r\n"), std::string::npos);
        const ToolRun back = Tool({"from-csv", Path("scale.csv"), "-o", Path("new")});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(ReadBytes(folder() / "new"), bytes);
    }
    // The readable columns of the second fixture.
    EXPECT_NE(
        ReadBytes(folder() / "scale.csv").find("\"معلم\",\"الأول\",\"1\",\"1\",\"01\",\" 4000\""),
        std::string::npos);
}

// A CSV of many blocks, a character cut in two where each of them ends (the blocks are 256
// KiB): it is taken whole. One byte that is no UTF-8, far past the first block, refuses it.
TEST_F(ScaleToolTest, FromCsvReadsALargeFileAsOneText) {
    // This is 262144 bytes. The cuts below are worked out from it, so it has to follow the size of
    // the blocks from-csv reads: with another size the characters would no longer lie across a
    // block's end.
    constexpr std::size_t kBlock = std::size_t{1} << 18;
    // Each cut: the UTF-8 and Windows-1256 of a character, and the bytes of it the block holds.
    const struct {
        // The letter takes two bytes in UTF-8 and the euro sign three. The table has the three
        // ways to cut them: after one byte of two, after one of three and after two of three.
        const char* utf8;
        const char* cp1256;
        std::size_t before;
    } cuts[] = {{"ع", "\xDA", 1}, {"€", "\x80", 1}, {"€", "\x80", 2}};
    std::string csv = Header();
    std::string scale;
    // The text grows past 3 x 262144 + 1000 = 787432 bytes, so three block ends fall inside it,
    // one for each cut. That takes over twenty thousand rows but fewer than 30000, so no degree
    // repeats and each stays below the limit of 32767.
    for (int row = 0; csv.size() < 3 * kBlock + 1000; ++row) {
        const std::string degree = std::to_string(row % 30000);
        const std::string before = "x,y,1,1," + degree + ",100,";
        // The quotient is 0, 1 or 2 on the way to the first, second or third block end. The min
        // keeps the index inside the table for the rows after the third.
        const auto& cut = cuts[std::min<std::size_t>(csv.size() / kBlock, 2)];
        // The character is at the end of the block where it fits, else after one blank: a row
        // is shorter than the room left for it.
        const std::size_t blockEnd = (csv.size() / kBlock + 1) * kBlock;
        // The bytes left between the end of `before` and the end of the block. The inner min makes
        // this 0 when `before` already runs past the end; the unsigned subtraction would otherwise
        // wrap to a huge number.
        const std::size_t room = blockEnd - std::min(blockEnd, csv.size() + before.size());
        // With 30 bytes of room and a cut after 1, 29 blanks are put in, and the first byte of the
        // character becomes the last of the block. A row with a single blank is under 40 bytes
        // long, so the room cannot jump from 64 or more to nothing: some row lands in this window
        // before each block end.
        const std::size_t blanks = room >= cut.before && room < 64 ? room - cut.before : 1;
        const std::string pad(blanks, ' ');
        csv += before + pad + cut.utf8 + ",G,I,R,90,M,X\r\n";
        // The expected record keeps the blanks and holds the character as its one Windows-1256
        // byte. The comparison so shows that nothing was lost or doubled where two blocks meet.
        scale +=
            RecordLines({"1", "1", degree, "100", pad + cut.cp1256, "G", "I", "R", "90", "M", "X"});
    }
    WriteBytes(folder() / "in.csv", csv);
    const ToolRun taken = Tool({"from-csv", Path("in.csv"), "-o", Path("awa")});
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(ReadBytes(Scale()), scale);

    // The wrong byte lies 100 bytes into the third block. The first two blocks are sound when they
    // are read, so the output must not be put in place before the whole text has been checked.
    csv.insert(2 * kBlock + 100, "\xFF");
    WriteBytes(folder() / "in.csv", csv);
    const ToolRun refused = Tool({"from-csv", Path("in.csv"), "-o", Path("awa")});
    EXPECT_EQ(refused.status, 1);
    // This fault belongs to the file as a whole, so the message names no row, unlike the faults of
    // single values.
    EXPECT_EQ(refused.err, Path("in.csv") +
                               ": error: the file is not UTF-8 text (save it from the spreadsheet "
                               "as CSV UTF-8)\nnothing was written\n");
    // The file written by the first run is still there, whole.
    EXPECT_EQ(ReadBytes(Scale()), scale);
}

TEST_F(ScaleToolTest, FromCsvTakesSemicolonsAndNoByteOrderMarkAndRefusesFaultyRows) {
    const std::string header = Header(';');
    // The text begins with the header at once, without a byte-order mark, and no option names the
    // separator: the tool has to find the semicolon by itself.
    WriteBytes(folder() / "in.csv", header + "x;y;1;1;2;100;T;G;I;R;90;M;X\r\n");
    const ToolRun sound = Tool({"from-csv", "in.csv", "-o", "awa"});  // names in the folder
    ASSERT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.out, "awa: 1 record written\n");
    EXPECT_EQ(ReadBytes(Scale()), Record("1", "1", "2", "100", "90"));

    // Five rows with one fault in each. The third of them holds a quoted line end and so covers
    // two lines of text, yet the row after it is called 5: the messages count rows, with the
    // header as row 1. The digits of the next row are Arabic-Indic ones, which do not count as a
    // number in the scale file.
    WriteBytes(folder() / "in.csv", header + "x;y;1;1;2;100;T;G;I;R;90;M\r\n" +  // 12 values
                                        "x;y;1;1;a;100;T;G;I;R;90;M;X\r\n" +     // degree
                                        "x;y;1;1;2;100;\"T\r\nU\";G;I;R;90;M;X\r\n" +
                                        "x;y;1;1;2;١٠٠;T;G;I;R;90;M;X\r\n" +
                                        "x;y;1;1;40000;100;T;G;I;R;90;M;X\r\n");
    const ToolRun faulty = Tool({"from-csv", Path("in.csv"), "-o", Path("awa")});
    EXPECT_EQ(faulty.status, 1);
    const std::string in = Path("in.csv");
    // The faults of all five rows are told in one run, in row order, instead of stopping at the
    // first. The summary line follows once, at the end.
    EXPECT_EQ(faulty.err, in + ":2: error: the row has 12 values, not 13\n" + in +
                              ":3: error: the degree is not a number\n" + in +
                              ":4: error: the transport allowance holds a line end\n" + in +
                              ":5: error: the base salary is not a number\n" + in +
                              ":6: error: the degree is not a whole number from -32768 to 32767\n"
                              "nothing was written\n");
    EXPECT_EQ(ReadBytes(Scale()), Record("1", "1", "2", "100", "90"));  // nothing written
}

TEST_F(ScaleToolTest, SetChangesEveryMatchAndNothingWithoutOne) {
    // A record of another level stands between the two matches. The change has to reach both
    // duplicates and leave the bytes between them alone.
    const std::string other = Record("1", "2", "1", "200", "180");
    WriteBytes(Scale(),
               Record("1", "1", "1", "100", "90") + other + Record("1", "1", "1", "100", "90"));
    // The Arabic letter of the last option arrives as UTF-8 and has to be written as the single
    // Windows-1256 byte 0xCE.
    const ToolRun set = Tool({"set", Scale().string(), "--job", "1", "--level", "1", "--degree",
                              "1", "--base", "150", "--external-mandate", "خ"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, Scale().string() + ": 2 records changed\n");
    const std::string changed =
        RecordLines({"1", "1", "1", "150", "T", "G", "I", "R", "90", "M", "\xCE"});
    EXPECT_EQ(ReadBytes(Scale()), changed + other + changed);

    // A key that no record has is a failure with status 1. The next test has the other case, where
    // the records exist and already hold the values: that is a success with 0 records changed.
    const ToolRun none = Tool(
        {"set", Scale().string(), "--job", "1", "--level", "1", "--degree", "9", "--base", "1"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, Scale().string() +
                            ": error: no record has this job, level and degree\nnothing changed\n");
    const ToolRun refused = Tool({"set", Scale().string(), "--job", "1", "--level", "1", "--degree",
                                  "1", "--net", "ninety"});
    EXPECT_EQ(refused.status, 1);
    // The message names both the option as typed and the field it sets, so the user can tell which
    // of several values was refused.
    EXPECT_EQ(refused.err, Scale().string() +
                               ": error: --net: the net salary is not a number\nnothing changed\n");
    EXPECT_EQ(ReadBytes(Scale()), changed + other + changed);
}

TEST_F(ScaleToolTest, SetOfTheValuesAlreadyThereLeavesTheFileUntouched) {
    // Lone line feeds, which a rewrite would end with CR LF, show that nothing was rewritten;
    // a second name of the same file shows that it is still the same file.
    const std::string twice =
        Record("1", "1", "1", "100", "90") + "1\n1\n1\n150\nT\nG\nI\nR\n90\nM\nX\n";
    WriteBytes(Scale(), twice);
    const auto twin = folder() / "twin";
    // A writer that puts a new file in the place of the old name leaves this second name on the
    // old file, and `equivalent` then turns false. The test uses that sign both ways: true after a
    // set that changes nothing, false after one that does.
    std::filesystem::create_hard_link(Scale(), twin);
    // Both records hold these values already: first the net alone is set, then the net together
    // with a second field.
    for (const std::vector<std::string>& same :
         {std::vector<std::string>{"--degree", "1", "--net", "90"},
          {"--degree", "1", "--net", "90", "--transport", "T"}}) {
        std::vector<std::string> arguments{"set", "awa", "--job", "1", "--level", "1"};
        arguments.insert(arguments.end(), same.begin(), same.end());
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "awa: 0 records changed\n");
        EXPECT_EQ(ReadBytes(Scale()), twice);
        EXPECT_TRUE(std::filesystem::equivalent(Scale(), twin));
    }
    // The two entries are awa and twin. No history folder was made either, since there was no
    // change to keep a version for.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 2);

    // Of two matches, the one that already holds the value is not counted.
    const ToolRun one =
        Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "150"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "awa: 1 record changed\n");
    // Both records now end their lines with CR LF, including the second, whose base of 150 was not
    // counted as a change: once one record changes, the file is written anew as a whole.
    EXPECT_EQ(ReadBytes(Scale()),
              Record("1", "1", "1", "150", "90") +
                  RecordLines({"1", "1", "1", "150", "T", "G", "I", "R", "90", "M", "X"}));
    EXPECT_FALSE(std::filesystem::equivalent(Scale(), twin));
}

TEST_F(ScaleToolTest, ShowPrintsALevelsRowsAsTheListShowsThem) {
    // Degree 2 stands before degree 1 in the file, with a record of another level between them.
    // The rows must come in file order, not sorted, and without the other level.
    WriteBytes(Scale(), Record("1", "1", "2", "110", "99", "a") + Record("1", "2", "1", "1", "1") +
                            Record("1", "1", "1", "100", "90", "b"));
    const ToolRun show = Tool({"show", Scale().string(), "--job", "1", "--level", "1"});
    EXPECT_EQ(show.status, 0);
    // The order of the columns is that of the list, not of the file: the increment comes before
    // the transport allowance and the total, though it follows both in a record. The job and level
    // codes are left out.
    EXPECT_EQ(show.out, "2\t110\tIa\tTa\tGa\tRa\t99\tMa\tXa\n1\t100\tIb\tTb\tGb\tRb\t90\tMb\tXb\n");
}

TEST_F(ScaleToolTest, EveryCommandWorksOnTheFileItIsGivenWhateverItsName) {
    // An "awa" beside the file given is never what is read or changed.
    WriteBytes(Scale(), Record("1", "1", "1", "100", "90", "old"));
    const auto edited = folder() / "out-awa";
    // Both files hold a record of the same key, but with other values, so reading or changing the
    // wrong one shows at once in what is printed or left.
    WriteBytes(edited, Record("1", "1", "1", "200", "180", "new"));
    const ToolRun show = Tool({"show", edited.string(), "--job", "1", "--level", "1"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, "1\t200\tInew\tTnew\tGnew\tRnew\t180\tMnew\tXnew\n");
    const ToolRun set = Tool(
        {"set", edited.string(), "--job", "1", "--level", "1", "--degree", "1", "--base", "250"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, edited.string() + ": 1 record changed\n");
    EXPECT_EQ(ReadBytes(edited), RecordLines({"1", "1", "1", "250", "Tnew", "Gnew", "Inew", "Rnew",
                                              "180", "Mnew", "Xnew"}));
    EXPECT_EQ(ReadBytes(Scale()), Record("1", "1", "1", "100", "90", "old"));
    const ToolRun missing = Tool({"show", Path("no-such-file"), "--job", "1", "--level", "1"});
    EXPECT_EQ(missing.status, 1);
    // What went wrong is told on standard error, so a caller that reads the rows gets none instead
    // of a message.
    EXPECT_EQ(missing.out, "");
}

// One case of a writer given a mistake: the files before, the arguments; the exit status, a
// line the tool must say, and every file of the folder after, byte for byte.
struct WriterCase {
    const char* what;
    std::map<std::string, std::string> before;
    std::vector<std::string> arguments;
    int status;
    std::string says;
    // These names are compared byte for byte. A name that is only in `before` may still be in the
    // folder afterwards, but its bytes are not compared; a name in neither map is a failure.
    std::map<std::string, std::string> after;
};

// The CSV rows of records, under the header.
std::string Csv(const std::vector<std::string>& rows) {
    // Called with no rows this gives the header alone, which from-csv is expected to refuse as a
    // file without records.
    std::string text = "\xEF\xBB\xBF" + Header();
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// kRow and kNew are one record in two forms: from-csv of kRow has to give exactly kNew. kOld
// differs from it in the degree alone, which is enough to tell a replaced file from an untouched
// one.
const std::string kOld = Record("1", "1", "1", "100", "90");
const std::string kRow = "x,y,1,1,2,100,T,G,I,R,90,M,X";
const std::string kNew = Record("1", "1", "2", "100", "90");
// The values of kOld with lone line feeds. A rewrite would end the lines with CR LF, so these
// bytes show whether the file was written at all.
const std::string kLoneLf = "1\n1\n1\n100\nT\nG\nI\nR\n90\nM\nX\n";

// Paths and file names in the Arabic messages, isolated as the check's are.
TEST_F(ScaleToolTest, ArabicMessagesHoldEachPathAsOnePiece) {
    WriteBytes(folder() / "in.csv", Csv({kRow}));
    // The cases run in this order in one folder: the first must write nothing, the second makes
    // "new", and the three after it read that file. In the first message the missing folder is
    // shown by its full path although the output was given by a relative one.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"from-csv", "in.csv", "-o", "nowhere/awa"},
         "\u2066nowhere/awa\u2069: خطأ: المجلد \u2066" + (folder() / "nowhere").string() +
             "\u2069 غير موجود\nلم يكتب شيء\n"},
        {{"from-csv", "in.csv", "-o", "new"}, "\u2066new\u2069: كتب سجل واحد\n"},
        {{"set", "new", "--job", "1", "--level", "1", "--degree", "2", "--base", "1"},
         "\u2066new\u2069: عدل سجل واحد\n"},
        {{"to-csv", "new", "-o", Path("out.csv")},
         "\u2066" + Path("out.csv") + "\u2069: كتب سجل واحد\n"},
        {{"to-csv", "new", "-o", "new"},
         "\u2066new\u2069: خطأ: ملف الإخراج هو ملف الإدخال نفسه، فلم يكتب شيء\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.arguments, "ar_SA.UTF-8");
        // Success is told on standard output and refusals on standard error. The two are joined
        // and compared whole, so a stray word on either stream fails the case.
        EXPECT_EQ(run.out + run.err, c.says) << c.arguments[0];
    }
}

TEST_F(ScaleToolTest, SetAndFromCsvTellWhatCheckWouldOfTheRecordsTheyWrote) {
    WriteBytes(Scale(), ReadBytes(NUVARO_DEMO_SCALE));
    // Degree 3 of the first level is made wrong first; only what changes next is told then.
    const ToolRun first =
        Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "3", "--net", "1"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err,
              "awa:31: warning: the net salary is not the total less the retirement "
              "deduction\n");
    const ToolRun set =
        Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "2", "--base", "9999"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.out, "awa: 1 record changed\n");
    EXPECT_EQ(set.err,
              "awa:17: warning: the total is not the base salary plus the transport "
              "allowance, as it is in most records of its level\n");
    EXPECT_NE(Tool({"check", "awa"}).out.find("faults: 0; warnings: 2"), std::string::npos);

    // The degrees 1, 2 and 4 leave a gap, and the quotes keep "373,5" together as one value with a
    // decimal comma.
    WriteBytes(folder() / "in.csv",
               Csv({"x,y,1,1,1,100,T,G,I,R,90,M,X", "x,y,1,1,2,100,\"373,5\",G,I,R,90,M,X",
                    "x,y,1,1,4,100,T,G,I,R,90,M,X"}));
    const ToolRun from = Tool({"from-csv", "in.csv", "-o", "new"});
    EXPECT_EQ(from.status, 0);
    EXPECT_EQ(from.out, "new: 3 records written\n");
    // The decimal comma once, by its row.
    EXPECT_EQ(from.err,
              "in.csv:3: warning: the transport allowance has a decimal comma, not a full stop: "
              "the program does not read it as a number\n"
              "new:25: warning: degree 3 is missing between 2 and 4\n");
}

// Every kind of warning a file from a CSV can hold, in both languages: from-csv tells of the
// file it wrote what check says of it, in the same order and at the same lines, but for the
// decimal comma, which it tells by its row.
TEST_F(ScaleToolTest, FromCsvTellsOfTheFileItWroteWhatCheckSaysOfIt) {
    std::vector<std::string> rows;
    for (int degree = 1; degree <= 12; ++degree) {
        if (degree == 6) continue;                              // a gap
        // Degree 4 breaks the rule of the total alone: 100 + 50 is 150, not 700, while its net of
        // 690 is still 700 - 10. Degree 8 below breaks the rule of the net alone: 150 - 10 is 140,
        // not 1. Each wrong value so brings one warning, and the count of seven at the end can
        // hold.
        const std::string total = degree == 4 ? "700" : "150";  // against the rule of the level
        const std::string net = degree == 4 ? "690" : degree == 8 ? "1" : "140";
        const std::string increment = degree == 5 ? "=1" : "I";  // as a formula starts
        std::string row = "x,y,1,1,";
        row.append(std::to_string(degree)).append(",100,50,").append(total).append(",");
        row.append(increment).append(",10,").append(net).append(",M,X");
        rows.push_back(row);
        if (degree == 3) rows.push_back(row);  // a second record of the degree
    }
    rows.push_back("x,y,9,1,1,100,50,150,I,10,140,M,X");         // no such job
    rows.push_back("x,y,1,7,1,100,50,150,I,10,140,M,X");         // no such level
    rows.push_back("x,y,2,1,1,100,\"373,5\",150,I,10,140,M,X");  // row 16, line 159
    WriteBytes(folder() / "in.csv", Csv(rows));
    for (const char* locale : {"C.UTF-8", "ar_SA.UTF-8"}) {
        const ToolRun from = Tool({"from-csv", "in.csv", "-o", "new"}, locale);
        ASSERT_EQ(from.status, 0) << from.err;
        const ToolRun check = Tool({"check", "new"}, locale);
        // The language is taken from what the tool answered, not from the name of the locale,
        // since the system may not have that locale.
        const bool arabic = check.out.find("records:") == std::string::npos;
        if (!arabic && locale != std::string("C.UTF-8")) {
            GTEST_SKIP() << "the tool answers in English: no Arabic locale (ar_SA.UTF-8) here";
        }
        // Arabic messages set a file name between two isolating characters, so the start of a line
        // to look for depends on the language.
        const auto named = [arabic](const std::string& file) {
            return arabic ? "\u2066" + file + "\u2069:" : file + ":";
        };
        const std::string name = named("new");
        // The lines that name the file written, but the decimal comma's.
        const auto ofTheFile = [&](const std::string& text) {
            std::vector<std::string> lines;
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = text.find('\n', start);
                // For a last line without a line end, `end` is npos and the length becomes larger
                // than what is left; substr then stops at the end of the text.
                const std::string line = text.substr(start, end - start);
                if (line.starts_with(name) && !line.starts_with(name + "159:")) {
                    lines.push_back(line);
                }
                start = end == std::string::npos ? text.size() : end + 1;
            }
            return lines;
        };
        const std::vector<std::string> told = ofTheFile(from.err);
        // The lists are compared as vectors, so the order of the warnings counts as well as their
        // text.
        EXPECT_EQ(told, ofTheFile(check.out)) << locale;
        // A gap, a total, a net, a formula, a second record, a job and a level.
        EXPECT_EQ(told.size(), 7U) << locale << "\n" << from.err;
        EXPECT_NE(from.err.find(named("in.csv") + "16: "), std::string::npos) << locale << "\n"
                                                                              << from.err;
        EXPECT_NE(check.out.find(name + "159: "), std::string::npos) << locale << "\n" << check.out;
    }
}

TEST_F(ScaleToolTest, WritersNeverLoseOrHideData) {
    // One character more than the 1048576 that the message names as the limit.
    const std::string longValue(1048577, '7');
    // The first five captions as to-csv writes them. The cases add the others renamed, repeated,
    // missing or moved, since from-csv finds a column by its caption and not by its place.
    const std::string captions = "العمل,المستوى,رمز العمل,رمز المستوى,الدرجة,";
    // Status 2 is for an output that is an input or another scale file, 1 for an input, value, key
    // or folder the tool cannot use. Where a refused run had an old output, `after` lists it again
    // with its old bytes. To-csv may replace eleven lines that are no record, but not a record
    // with a faulty value, so a count of lines alone does not make a scale file. Strings built
    // with an explicit length hold NUL bytes, which would otherwise end them.
    const WriterCase cases[] = {
        {"to-csv onto its own input",
         {{"awa", kOld}},
         {"to-csv", "awa", "-o", "awa"},
         2,
         "awa: error: the output is the input file itself; nothing was written",
         {{"awa", kOld}}},
        {"to-csv onto a hard link of its input",
         {{"awa", kOld}, {"link", kOld}},  // made a link below
         {"to-csv", "awa", "-o", "link"},
         2,
         "link: error: the output is the input file itself",
         {{"awa", kOld}, {"link", kOld}}},
        {"diff's CSV onto its new file",
         {{"old", kOld}, {"awa", kNew}},
         {"diff", "old", "awa", "--csv", "-o", "awa"},
         2,
         "awa: error: the output is the input file itself; nothing was written",
         {{"old", kOld}, {"awa", kNew}}},
        {"diff's CSV onto its old file",
         {{"awa", kOld}, {"new", kNew}},
         {"diff", "awa", "new", "--csv", "-o", "awa"},
         2,
         "awa: error: the output is the input file itself; nothing was written",
         {{"awa", kOld}, {"new", kNew}}},
        {"diff's CSV of a file with itself onto it",
         {{"awa", kOld}},
         {"diff", "awa", "awa", "--csv", "-o", "awa"},
         2,
         "awa: error: the output is the input file itself; nothing was written",
         {{"awa", kOld}}},
        {"diff's CSV onto a hard link of an input",
         {{"old", kNew}, {"awa", kOld}, {"link", kOld}},
         {"diff", "old", "awa", "--csv", "-o", "link"},
         2,
         "link: error: the output is the input file itself; nothing was written",
         {{"old", kNew}, {"awa", kOld}, {"link", kOld}}},
        {"to-csv over another scale file",
         {{"awa", kOld}, {"other", kOld + kNew}},
         {"to-csv", "awa", "-o", "other"},
         2,
         "other: error: this is a scale file of 2 records; a CSV does not replace it, and "
         "nothing was written",
         {{"awa", kOld}, {"other", kOld + kNew}}},
        {"diff's CSV over another scale file, faulty values and all",
         {{"awa", kOld},
          {"new", kNew},
          {"other", RecordLines({"1", "1", "1", "1", "\t", "G", "I", "R", "90", "M", "X"})}},
         {"diff", "awa", "new", "--csv", "-o", "other"},
         2,
         "other: error: this is a scale file of 1 record; a CSV does not replace it",
         {{"awa", kOld},
          {"new", kNew},
          {"other", RecordLines({"1", "1", "1", "1", "\t", "G", "I", "R", "90", "M", "X"})}}},
        {"to-csv over eleven lines that are no record",
         {{"awa", kOld},
          {"out.csv", RecordLines({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})}},
         {"to-csv", "awa", "-o", "out.csv"},
         0,
         "1 record written",
         {{"awa", kOld}}},
        {"to-csv of a missing file",
         {{"out.csv", "keep"}},
         {"to-csv", "none", "-o", "out.csv"},
         1,
         "none: error: there is no such file",
         {{"out.csv", "keep"}}},
        {"to-csv of a file faulty partway",
         {{"awa", kOld + "1\r\n"}, {"out.csv", "keep"}},
         {"to-csv", "awa", "-o", "out.csv"},
         1,
         "awa:12: error: the last record is incomplete: 1 line of 11",
         {{"awa", kOld + "1\r\n"}, {"out.csv", "keep"}}},
        {"to-csv over an older CSV",
         {{"awa", kOld}, {"out.csv", "old"}},
         {"to-csv", "awa", "-o", "out.csv"},
         0,
         "1 record written",
         {{"awa", kOld},
          {"out.csv",
           "\xEF\xBB\xBF\"العمل\",\"المستوى\",\"رمز العمل\",\"رمز المستوى\",\"الدرجة\","
           "\"الراتب\",\"النقل\",\"المجموع\",\"العلاوة\",\"التقاعد\",\"الصافي\","
           "\"داخلي\",\"خارجي\"\r\n\"معلم\",\"الأول\",\"1\",\"1\",\"1\",\"100\","
           "\"T\",\"G\",\"I\",\"R\",\"90\",\"M\",\"X\"\r\n"}}},
        {"from-csv of an empty file",
         {{"in.csv", ""}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv: error: the file holds no record after the header row",
         {{"in.csv", ""}, {"awa", kOld}}},
        {"from-csv of a byte-order mark alone",
         {{"in.csv", "\xEF\xBB\xBF"}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv: error: the file holds no record after the header row",
         {{"in.csv", "\xEF\xBB\xBF"}, {"awa", kOld}}},
        {"from-csv of the header alone",
         {{"in.csv", Csv({})}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:1: error: the file holds no record after the header row",
         {{"in.csv", Csv({})}, {"awa", kOld}}},
        {"from-csv without a header",
         {{"in.csv", kRow + "\r\n" + kRow + "\r\n"}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:1: error: the first row is not the header row",
         {{"in.csv", kRow + "\r\n" + kRow + "\r\n"}, {"awa", kOld}}},
        {"from-csv with a caption of another name",
         {{"in.csv", captions + "salary,النقل,المجموع,العلاوة,التقاعد,الصافي,داخلي,خارجي\r\n" +
                         kRow + "\r\n"},
          {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:1: error: a column caption that names no column: \"salary\"",
         {{"awa", kOld}}},
        {"from-csv with a caption twice",
         {{"in.csv", captions + "الراتب,الراتب,المجموع,العلاوة,التقاعد,الصافي,داخلي,خارجي\r\n" +
                         kRow + "\r\n"},
          {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:1: error: a column caption given twice: \"الراتب\"",
         {{"awa", kOld}}},
        {"from-csv without the net's column",
         {{"in.csv", captions + "الراتب,النقل,المجموع,العلاوة,التقاعد,داخلي,خارجي\r\n" +
                         "x,y,1,1,2,100,T,G,I,R,M,X\r\n"},
          {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:1: error: there is no column captioned \"net salary\"",
         {{"awa", kOld}}},
        {"from-csv with two columns moved together with their captions",
         {{"in.csv", captions + "النقل,الراتب,المجموع,العلاوة,التقاعد,الصافي,داخلي,خارجي\r\n" +
                         "x,y,1,1,2,400,4000,G,I,R,90,M,X\r\n"}},
         {"from-csv", "in.csv", "-o", "awa"},
         0,
         "1 record written",
         {{"awa", RecordLines({"1", "1", "2", "4000", "400", "G", "I", "R", "90", "M", "X"})}}},
        {"from-csv with English captions, in another order, without the readable columns",
         {{"in.csv",
           "degree,job code,level code,base salary,transport allowance,total,"
           "increment,retirement deduction,net salary,internal mandate,external "
           "mandate\r\n2,1,1,100,T,G,I,R,90,M,X\r\n"}},
         {"from-csv", "in.csv", "-o", "awa"},
         0,
         "1 record written",
         {{"awa", kNew}}},
        {"from-csv of a value longer than a line may be",
         {{"in.csv", Csv({"x,y,1,1,2,100,T,G,I,R,90," + longValue + ",X"})}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:2: error: the internal mandate is longer than 1048576 characters",
         {{"awa", kOld}}},
        {"from-csv of a value with a NUL",
         {{"in.csv", Csv({std::string("x,y,1,1,2,100,T\0U,G,I,R,90,M,X", 29)})}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv:2: error: the transport allowance holds a control character",
         {{"awa", kOld}}},
        {"from-csv of UTF-16",
         {{"in.csv", std::string("\xFF\xFE\x31\x00,\x00", 6)}, {"awa", kOld}},
         {"from-csv", "in.csv", "-o", "awa"},
         1,
         "in.csv: error: the file is not UTF-8 text",
         {{"awa", kOld}}},
        {"from-csv into a folder that is not there",
         {{"in.csv", Csv({kRow})}},
         {"from-csv", "in.csv", "-o", "nowhere/awa"},
         1,
         "nowhere/awa: error: the folder " + (folder() / "nowhere").string() + " is not there",
         {{"in.csv", Csv({kRow})}}},
        {"from-csv beside a user's own 2.txt",
         {{"in.csv", Csv({kRow})}, {"2.txt", "a letter"}},
         {"from-csv", "in.csv", "-o", "x"},
         0,
         "1 record written",
         {{"in.csv", Csv({kRow})}, {"2.txt", "a letter"}, {"x", kNew}}},
        {"set beside a user's own 2.txt",
         {{"x", kOld}, {"2.txt", "a letter"}},
         {"set", "x", "--job", "1", "--level", "1", "--degree", "1", "--base", "150"},
         0,
         "x: 1 record changed",
         {{"2.txt", "a letter"},
          {"x", RecordLines({"1", "1", "1", "150", "T", "G", "I", "R", "90", "M", "X"})}}},
        {"set of a value with a TAB",
         {{"awa", kOld}},
         {"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--transport", "4\t0"},
         1,
         "awa: error: --transport: the transport allowance holds a control character",
         {{"awa", kOld}}},
        {"set with no record of the key",
         {{"awa", kLoneLf}},
         {"set", "awa", "--job", "1", "--level", "1", "--degree", "7", "--base", "1"},
         1,
         "awa: error: no record has this job, level and degree",
         {{"awa", kLoneLf}}},
    };
    for (const WriterCase& c : cases) {
        // The cases share one folder, so it is emptied before each. A run may have left a history
        // folder there, hence remove_all.
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            std::filesystem::remove_all(entry.path());
        }
        for (const auto& [name, bytes] : c.before) WriteBytes(folder() / name, bytes);
        if (c.before.contains("link")) {
            // The map can only say that a file named "link" is wanted. Its bytes are removed again
            // here and the name is made a second name of awa, which has to exist by then.
            std::filesystem::remove(folder() / "link");
            std::filesystem::create_hard_link(folder() / "awa", folder() / "link");
        }
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        // The message is looked for in both streams, since the table holds successes as well as
        // refusals.
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << c.what << "\n"
                                                                       << run.out << run.err;
        // Only regular files are gathered, so a history folder that a successful run makes is not
        // taken for something left behind.
        std::map<std::string, std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            if (entry.is_regular_file()) {
                after[entry.path().filename().string()] = ReadBytes(entry.path());
            }
        }
        // Asking the map for a file that is not there gives an empty string, so a lost file shows
        // up as a difference in bytes.
        for (const auto& [name, bytes] : c.after) {
            EXPECT_EQ(after[name], bytes) << c.what << ": " << name;
        }
        // Nothing left behind: only the files named before and after.
        for (const auto& [name, bytes] : after) {
            EXPECT_TRUE(c.before.contains(name) || c.after.contains(name))
                << c.what << ": " << name;
        }
    }
}

TEST_F(ScaleToolTest, TheNullDeviceTakesTheOutputAsItIs) {
    WriteBytes(Scale(), kOld);
#ifdef _WIN32
    // Windows gives the name to the device in every folder, whatever its extension.
    const std::vector<std::string> nulls{"NUL", "nul.csv"};
#else
    const std::vector<std::string> nulls{"/dev/null"};
#endif
    for (const std::string& null : nulls) {
        const ToolRun run = Tool({"to-csv", "awa", "-o", null});
        EXPECT_EQ(run.status, 0) << null << "\n" << run.err;
        // The folder must still hold awa alone: no file made under the device's name and no
        // temporary one either.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"awa"}) << null;
    }
}

#ifndef _WIN32  // a device that is always full, limits and other users of POSIX
TEST_F(ScaleToolTest, AWriteFailureIsReportedAsOne) {
    WriteBytes(Scale(), kOld);
    // This device can be opened, and then fails the writes for want of room. The run so gets past
    // opening the output and has to notice the failure of the write itself.
    const ToolRun full = Tool({"to-csv", "awa", "-o", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err.substr(0, full.err.find('\n')),
              "/dev/full: error: writing failed (no room left, or the device refused it)");
}

// Run in the tool's process: bound by the modes of files and folders, even as root.
void Bound() {
    // If the right cannot be given up, the run ends with 126, which no test expects; a tool that
    // still ignored the modes would prove nothing. _exit leaves at once, without the exit handlers
    // that belong to the test program.
    if (!testing::GiveUpFileRightsOverride()) ::_exit(126);
}

TEST_F(ScaleToolTest, AFolderThatMayNotBeReadOrAFullDiskIsSaidSo) {
    // Fifty records of 36 bytes each make 1800 bytes, well over the limit of 400 set further down,
    // so the new file is sure to break off.
    std::vector<std::string> rows(50, kRow);
    WriteBytes(folder() / "in.csv", Csv(rows));
    // The folder gets the rights to write and to enter but not to read, so a file in it can be
    // reached by name while the folder itself cannot be opened for reading.
    const auto locked = folder() / "locked";
    std::filesystem::create_directory(locked);
    WriteBytes(locked / "awa", kOld);
    // Without the right to read the folder, and bound by it even as root.
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::others_write | std::filesystem::perms::others_exec);
    const ToolRun refused =
        Finish(Start({"from-csv", "in.csv", "-o", "locked/awa"}, "C.UTF-8", Bound));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
              "locked/awa: error: you may not read or write in the folder " + locked.string());
    // The rights are given back before remove_all below, which has to list the folder.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(locked / "awa"), kOld);

    // Files may not grow past 400 bytes: the new file fails halfway, even for root, and the
    // tool is not ended by the limit's signal. Each writer keeps the old file.
    const auto limited = [] {
        const rlimit limit{400, 400};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // The folder goes, so that the count at the end of the test has just three names to expect.
    std::filesystem::remove_all(locked);
    const ToolRun full = Finish(Start({"from-csv", "in.csv", "-o", "awa"}, "C.UTF-8", limited));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "awa: error: a new file could not be written in the folder " +
                            folder().string() + " (no room left, or not allowed)\n" +
                            "nothing was written\n");
    // There was no awa before this run, and the half that was written must not show under that
    // name.
    EXPECT_FALSE(std::filesystem::exists(Scale()));
    const std::string scale = ReadBytes(NUVARO_DEMO_SCALE);
    WriteBytes(Scale(), scale);
    WriteBytes(folder() / "out.csv", "keep");
    // Both writers have an old output to lose here. They must fail on the new file before they
    // touch the old one.
    for (const std::vector<std::string>& writer :
         {std::vector<std::string>{"set", "awa", "--job", "1", "--level", "1", "--degree", "1",
                                   "--base", "1"},
          {"to-csv", "awa", "-o", "out.csv"}}) {
        const ToolRun cut = Finish(Start(writer, "C.UTF-8", limited));
        EXPECT_EQ(cut.status, 1) << writer[0];
        EXPECT_NE(cut.err.find(": error: a new file could not be written in the folder " +
                               folder().string() + " (no room left, or not allowed)\n"),
                  std::string::npos)
            << cut.err;
    }
    // What the limit cuts short on standard output is told too.
    const ToolRun shown = Finish(Start({"to-csv", "awa"}, "C.UTF-8", limited));
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err,
              "standard output: error: writing failed (no room left, or the device refused "
              "it)\nwhat was written is not whole\n");
    EXPECT_EQ(ReadBytes(Scale()), scale);
    EXPECT_EQ(ReadBytes(folder() / "out.csv"), "keep");
    // The three are in.csv, awa and out.csv: no half-written file, and no history folder from the
    // set that failed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}),
              3);  // nothing left
}

// Standard output or error on a full device, or a reader that went away.
TEST_F(ScaleToolTest, EveryCommandTellsAWriteItsStreamsDidNotTake) {
    WriteBytes(Scale(), ReadBytes(NUVARO_DEMO_SCALE));
    WriteBytes(folder() / "in.csv", Csv({kRow}));
    // The second and the fifth are picked by index further down, for the reader that goes away:
    // show has to stay at 1 and to-csv at 4. To-csv is here with and without -o because with it
    // the count of records is still printed on standard output.
    const std::vector<std::string> commands[] = {
        {"check", "awa"},
        {"show", "awa", "--job", "1", "--level", "1"},
        {"diff", "awa", "awa"},
        {"diff", "awa", "awa", "--csv"},
        {"to-csv", "awa"},
        {"to-csv", "awa", "-o", "out.csv"},
        {"from-csv", "in.csv", "-o", "new"},
        {"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--increment", "1"},
        {"--version"},
        {"--help"},
    };
    const auto fullOutput = [] {
        // The device takes the place of the standard stream in the child, and the tool that starts
        // there inherits it.
        if (!std::freopen("/dev/full", "w", stdout)) ::_exit(126);
    };
    for (const auto& command : commands) {
        const ToolRun run = Finish(Start(command, "C.UTF-8", fullOutput));
        // This holds for from-csv and set as well, which put their files in place and only fail to
        // say so, and even for --help and --version.
        EXPECT_EQ(run.status, 1) << command[0] << " " << command.back();
        // The comparison starts at "standard output:"; what a command said before that, such as a
        // warning, is left open.
        EXPECT_EQ(run.err.substr(run.err.find("standard output:")),
                  "standard output: error: writing failed (no room left, or the device refused "
                  "it)\nwhat was written is not whole\n")
            << command[0] << " " << command.back() << "\n"
            << run.err;
    }
    // The other way round: the CSV arrives whole, but the count of records, which goes to standard
    // error here, is lost. That alone must make the status 1.
    const ToolRun fullErrors = Finish(Start({"to-csv", "awa"}, "C.UTF-8", [] {
        if (!std::freopen("/dev/full", "w", stderr)) ::_exit(126);
    }));
    EXPECT_EQ(fullErrors.status, 1);
    // A reader that closed its end (`| head`) ends the tool as it ends any other: quietly,
    // even where the caller ignores the signal of a broken pipe.
    for (const auto& command : {commands[1], commands[4]}) {
        // An ignored signal stays ignored in the program started next, which would then get a
        // failed write instead of ending. The -1 expected below shows that the tool ends by the
        // signal all the same. The reading end is closed before the tool starts, so its first
        // write already meets a broken pipe.
        const ToolRun closed = Finish(Start(command, "C.UTF-8", [] {
            int ends[2];
            if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) ::_exit(126);
            ::close(ends[0]);
            ::signal(SIGPIPE, SIG_IGN);
        }));
        EXPECT_EQ(closed.status, -1) << command[0];  // ended by the signal
        EXPECT_EQ(closed.err, "") << command[0];
    }
}

TEST_F(ScaleToolTest, AnOutputThatLinksToAnInputIsTheInput) {
    WriteBytes(Scale(), kOld);
    WriteBytes(folder() / "new", kNew);
    // One link holds a relative target and the other a full path. Neither name looks like its
    // input, so the tool has to compare the files behind the names.
    std::filesystem::create_symlink("awa", folder() / "to-old");
    std::filesystem::create_symlink(folder() / "new", folder() / "to-new");
    for (const std::vector<std::string>& writer :
         {std::vector<std::string>{"diff", "awa", "new", "--csv", "-o", "to-old"},
          {"diff", "awa", "new", "--csv", "-o", "to-new"},
          {"to-csv", "awa", "-o", "to-old"}}) {
        const ToolRun run = Tool(writer);
        EXPECT_EQ(run.status, 2) << writer.back();
        // The message names the link as it was typed, not the file it leads to.
        EXPECT_EQ(run.err, writer.back() +
                               ": error: the output is the input file itself; nothing was "
                               "written\n");
    }
    EXPECT_EQ(ReadBytes(Scale()), kOld);
    EXPECT_EQ(ReadBytes(folder() / "new"), kNew);
}
#endif

// Waits until a started tool waits for the lock of the folder: it then holds the folder open,
// and has read whatever it reads before. False when it never comes to that.
bool WaitsForTheLock(const Process& tool, const std::filesystem::path& folder) {
#ifdef __linux__
    // On Linux this folder has one link for each file or folder the process holds open.
    const auto held = std::filesystem::path("/proc") / std::to_string(tool.pid) / "fd";
    // Those links show resolved paths. The folder is resolved too, or a temporary folder reached
    // through a link would never compare equal.
    const auto wanted = std::filesystem::canonical(folder);
    // The wait has an end, so a tool that stops before the lock gives a failed test instead of one
    // that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // The two error codes take up what may change between two looks. A process that has ended
        // gives an empty list, and a descriptor closed after it was listed gives an empty path,
        // which is not the folder.
        std::error_code gone;
        for (const auto& entry : std::filesystem::directory_iterator(held, gone)) {
            std::error_code closed;
            if (std::filesystem::read_symlink(entry.path(), closed) == wanted) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
#else
    // Where what a process holds open is not told, a while that is mostly enough.
    static_cast<void>(tool);
    static_cast<void>(folder);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
#endif
}

TEST_F(ScaleToolTest, SetCountsWhatItChangedUnderTheLock) {
    // A from-csv that lands after set has read the file and before set holds the lock.
    WriteBytes(Scale(), kOld);
    // The test takes the lock before the tool starts, so set can read the file but has to stop
    // before it writes.
    std::optional<FolderLock> lock = FolderLock::Take(folder(), std::chrono::milliseconds(0));
    ASSERT_TRUE(lock);
    Process set =
        Start({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "150"});
    ASSERT_TRUE(WaitsForTheLock(set, folder()));
    // The new scale is written under another name and then renamed, so that it appears in one
    // step. The test needs no second lock for this, as it holds the folder's lock itself.
    WriteBytes(folder() / "landed", kNew);
    std::filesystem::rename(folder() / "landed", Scale());
    // From here on set can go on, with a file other than the one it read first.
    lock.reset();
    const ToolRun run = Finish(set);
    // Degree 1 was there when set first read the file but is gone under the lock. It has to look
    // again and report no match; writing from its first reading would bring the old record back
    // and lose the new one.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(Scale()), kNew);
}

TEST_F(ScaleToolTest, SetAndFromCsvAtOnceTakeTurns) {
    // Each side writes the same three records, set changing the base of its degree; whatever
    // the order, the file is whole, nobody is turned away and no file of theirs is left.
    std::vector<std::string> rows;
    std::string records;
    for (const char* degree : {"1", "2", "3"}) {
        rows.push_back(std::string("x,y,1,1,") + degree + ",100,T,G,I,R,90,M,X");
        records += Record("1", "1", degree, "100", "90");
    }
    WriteBytes(folder() / "in.csv", Csv(rows));
    WriteBytes(Scale(), records);
    constexpr int kRounds = 10;
    std::vector<Process> runs;
    // The twenty processes are started without waiting for one another. The remainder gives the
    // sets the degrees 1, 2 and 3 in turn, and a base of 100 is what the records hold already.
    for (int round = 0; round < kRounds; ++round) {
        runs.push_back(Start({"from-csv", "in.csv", "-o", "awa"}));
        runs.push_back(Start({"set", "awa", "--job", "1", "--level", "1", "--degree",
                              std::to_string(1 + round % 3), "--base", "100"}));
    }
    for (Process& run : runs) {
        const ToolRun finished = Finish(run);
        EXPECT_EQ(finished.status, 0) << finished.err;
        // The set finds the base it writes already there, and leaves the file as it is.
        EXPECT_TRUE(finished.out == "awa: 3 records written\n" ||
                    finished.out == "awa: 0 records changed\n")
            << finished.out;
    }
    EXPECT_EQ(ReadBytes(Scale()), records);
    // The file, the CSV and the history, which has kept one version for each change: each
    // from-csv, as no set changed the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 3);
    const History history = ReadHistory(Scale());
    // A from-csv keeps a version even when the bytes it writes equal the old ones, so ten rounds
    // give ten entries.
    ASSERT_EQ(history.entries.size(), std::size_t{kRounds});
    for (std::size_t i = 0; i < history.entries.size(); ++i) {
        // The numbers run from 1 without a gap or a repeat although the runs overlapped, and each
        // kept version is a whole file.
        EXPECT_EQ(history.entries[i].number, i + 1);
        EXPECT_EQ(ReadBytes(*history.VersionOf(i + 1)), records);
    }
    // One file for each version, and the index.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder() / "awa.history"), {}),
              kRounds + 1);

    // Sets at once that each change the file: one entry each, each keeping what the one
    // before it left.
    runs.clear();
    // The bases 200 to 209 differ from one another and from 100, so each set finds another value
    // than its own and makes a change, in whatever order they come.
    for (int round = 0; round < kRounds; ++round) {
        runs.push_back(Start({"set", "awa", "--job", "1", "--level", "1", "--degree", "2", "--base",
                              std::to_string(200 + round)}));
    }
    for (Process& run : runs) EXPECT_EQ(Finish(run).out, "awa: 1 record changed\n");
    const History raced = ReadHistory(Scale());
    ASSERT_EQ(raced.entries.size(), 2U * kRounds);
    for (std::size_t i = 0; i < raced.entries.size(); ++i) {
        EXPECT_EQ(raced.entries[i].number, i + 1);
        // AfterOf gives the file as an entry left it: the version the next entry kept or, for the
        // last one, the file itself. Its fingerprint must be the one noted when the change was
        // made. A change that was overwritten without being kept would break this chain.
        EXPECT_EQ(FingerprintOf(*raced.AfterOf(i + 1)), raced.entries[i].after);
    }
}

TEST_F(ScaleToolTest, ControlCharactersAreFaultsAndNeverReachTheTerminal) {
    // The TAB is the sign show puts between its columns, and the second value starts an escape
    // sequence that a terminal obeys by clearing the screen.
    WriteBytes(Scale(),
               RecordLines({"1", "1", "1", "100", "4\t0", "G", "I", "R", "90", "\x1B[2J", "X"}));
    const ToolRun check = Tool({"check", "awa"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("awa:5: error: the transport allowance holds a control character"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("awa:10: error: the internal mandate holds a control character"),
              std::string::npos);
    const ToolRun show = Tool({"show", "awa", "--job", "1", "--level", "1"});
    // Show goes on where check reports faults: a control character in a value does not stop it,
    // while a degree that is no number does, as the test of the file names shows.
    EXPECT_EQ(show.status, 0);
    // TAB, 0x09, becomes E2 90 89 and ESC, 0x1B, becomes E2 90 9B. The literal is split after \x89
    // because the 0 that follows would otherwise be read as a part of the hex escape.
    EXPECT_EQ(show.out,
              "1\t100\tI\t4\xE2\x90\x89"
              "0\tG\tR\t90\t\xE2\x90\x9B[2J\tX\n");
}

TEST_F(ScaleToolTest, MisleadingValuesAreWarnedOf) {
    // A lone "-" counts as the start of a formula just as "=1+2" does.
    WriteBytes(Scale(),
               RecordLines({"1", "1", "1", "100", "373,5", "=1+2", "-", "R", "90", "M", "X"}));
    const ToolRun check = Tool({"check", "awa"});
    // Warnings alone leave the status at 0; only faults make it 1.
    EXPECT_EQ(check.status, 0);
    for (const char* line : {"awa:5: warning: the transport allowance has a decimal comma",
                             "awa:6: warning: the total starts as a formula does",
                             "awa:7: warning: the increment starts as a formula does"}) {
        EXPECT_NE(check.out.find(line), std::string::npos) << line << "\n" << check.out;
    }
    WriteBytes(folder() / "in.csv", Csv({"x,y,1,1,2,100,\"373,5\",G,I,R,90,M,X"}));
    // From-csv warns as well but still writes the file, and names the place by the CSV's row
    // rather than by a line of the scale.
    const ToolRun from = Tool({"from-csv", "in.csv", "-o", "new"});
    EXPECT_EQ(from.status, 0);
    EXPECT_NE(from.err.find("in.csv:2: warning: the transport allowance has a decimal comma"),
              std::string::npos)
        << from.err;
}

TEST_F(ScaleToolTest, MessagesNameTheFileGivenAndShowSaysWhenALevelIsEmpty) {
    WriteBytes(folder() / "new-scale", kOld + Record("1", "1", "x", "1", "1"));
    const ToolRun faulty = Tool({"show", "new-scale", "--job", "1", "--level", "1"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.err, "new-scale:14: error: the degree is not a number\n");
    WriteBytes(Scale(), kOld);
    // The job has a record, but at level 1. An empty level has to be told as a failure, since no
    // output at all with status 0 would look like a level without rows.
    const ToolRun empty = Tool({"show", "awa", "--job", "1", "--level", "2"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "awa: error: no record of this job and level\n");
    const ToolRun toStdout = Tool({"to-csv", "awa"});
    EXPECT_EQ(toStdout.status, 0);
    // Without -o the CSV takes standard output, so the count of records goes to standard error and
    // a pipe gets nothing but the CSV.
    EXPECT_EQ(toStdout.err, "standard output: 1 record written\n");
    EXPECT_TRUE(toStdout.out.starts_with("\xEF\xBB\xBF"));
}

TEST_F(ScaleToolTest, WrongUseExitsWithTwoAndHelpAndVersionWithZero) {
    // The wrong uses are no command, no file, an unknown command or option, from-csv without -o,
    // set with half a key, set with a full key but no value to change, and a job that is no
    // number. No awa exists in this test, so a status of 2 instead of 1 also shows that the
    // arguments are judged before the file is opened.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{}, 2},
        {{"check"}, 2},
        {{"frobnicate", "awa"}, 2},
        {{"check", "awa", "--no-such-option"}, 2},
        {{"from-csv", "in.csv"}, 2},
        {{"set", "awa", "--job", "1"}, 2},
        {{"set", "awa", "--job", "1", "--level", "1", "--degree", "1"}, 2},
        {{"show", "awa", "--job", "x", "--level", "1"}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.arguments);
        // The first case has no argument to name, hence the empty string.
        EXPECT_EQ(run.status, c.status) << (c.arguments.empty() ? "" : c.arguments[0]) << run.err;
    }
    EXPECT_NE(Tool({"--help"}).out.find("check FILE"), std::string::npos);
    EXPECT_EQ(Tool({"--version"}).out, "nuvaro-scale 4.0\n");
}

// The help in one language: every option and command in both, no word of the other.
TEST_F(ScaleToolTest, TheHelpIsWhollyInTheLanguageOfTheLocale) {
    const ToolRun english = Tool({"--help"});
    const ToolRun arabic = Tool({"-h"}, "ar_SA.UTF-8");
    ASSERT_EQ(english.status, 0);
    ASSERT_EQ(arabic.status, 0);
    // The same text in both runs means that the tool fell back to English.
    if (arabic.out == english.out) GTEST_SKIP() << "no Arabic locale (ar_SA.UTF-8) here";
    // A byte of 0x80 or more is part of a character outside ASCII, such as an Arabic letter, so
    // the English help must have none.
    EXPECT_TRUE(std::all_of(english.out.begin(), english.out.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << english.out;
    EXPECT_TRUE(english.out.starts_with("Usage: nuvaro-scale COMMAND"));
    EXPECT_TRUE(arabic.out.starts_with("الاستعمال: nuvaro-scale"));
    // The words an Arabic help may hold that are no Arabic: what the user types, and the
    // names of the file and its form.
    const auto latinWords = [](const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        // The blank added at the end closes the last word, which would otherwise stay in `word`
        // and be lost.
        for (const char c : text + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
                word += c;
            } else if (std::any_of(word.begin(), word.end(), [](char w) {
                           return std::isalnum(static_cast<unsigned char>(w));
                       })) {
                // The word is handed over and `word` is left empty for the next run.
                words.push_back(std::exchange(word, ""));
            } else {
                // A run without a letter or digit, such as a lone hyphen, is punctuation and is
                // dropped.
                word.clear();
            }
        }
        return words;
    };
    std::vector<std::string> typed;  // the commands and options of the English help
    for (const std::string& word : latinWords(english.out)) {
        // The blanks on both sides let only whole names match: "set" is found, but "or" is not,
        // though "history" contains it.
        if (word.starts_with("-") ||
            std::string(" check to-csv from-csv set show diff history restore ")
                    .find(" " + word + " ") != std::string::npos) {
            typed.push_back(word);
        }
    }
    // One direction: the Arabic help holds no Latin word beyond what the user types and the four
    // names listed here, so an English word left untranslated fails.
    for (const std::string& word : latinWords(arabic.out)) {
        EXPECT_TRUE(std::find(typed.begin(), typed.end(), word) != typed.end() ||
                    word == "nuvaro-scale" || word == "awa" || word == "CSV" || word == ".csv")
            << word;
    }
    // The other direction: a command or option that the English help gives must not be absent from
    // the Arabic one.
    for (const std::string& word : typed) {
        EXPECT_NE(arabic.out.find(word), std::string::npos) << word;
    }
    // Qt's command-line parser can offer --help-all along with --help. Here it is neither listed
    // nor accepted.
    EXPECT_EQ(english.out.find("help-all"), std::string::npos);
    EXPECT_EQ(Tool({"--help-all"}).status, 2);
}

TEST_F(ScaleToolTest, DiffReportsRecordsRemovedAddedAndChangedByLevel) {
    const auto before = folder() / "old";
    const auto after = folder() / "new";
    WriteBytes(before, Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "200", "180") +
                           Record("2", "1", "1", "50", "40"));
    WriteBytes(after, Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "250.5", "180") +
                          Record("9", "1", "1", "50", "40") + Record("2", "1", "3", "70", "60"));
    const ToolRun same = Tool({"diff", before.string(), before.string()});
    // Two equal files give 0, and files that differ give 1 below. A failure gives 1 too, so the
    // empty standard error is what tells a difference from it.
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "levels touched: 0; records added: 0; removed: 0; changed: 0\n");

    const ToolRun run = Tool({"diff", before.string(), after.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // Records are matched by job, level and degree. The one of job 2 has another degree in the new
    // file, so it is told as one removed and one added, not as a change. The base goes from 200 to
    // 250.5, hence +50.5.
    EXPECT_EQ(run.out,
              "معلم / المستوى الأول (job 1, level 1)\n"
              "  changed: degree 2 (old line 12, new line 12): base salary 200 -> 250.5 (+50.5)\n"
              "موظف / المرتبة الأولى (job 2, level 1)\n"
              "  removed: degree 1 (old line 23): base salary 50, transport allowance T, total G, "
              "increment I, retirement deduction R, net salary 40, internal mandate M, external "
              "mandate X\n"
              "  added: degree 3 (new line 34): base salary 70, transport allowance T, total G, "
              "increment I, retirement deduction R, net salary 60, internal mandate M, external "
              "mandate X\n"
              "job code 9 / level code 1 (job 9, level 1)\n"
              "  added: degree 1 (new line 23): base salary 50, transport allowance T, total G, "
              "increment I, retirement deduction R, net salary 40, internal mandate M, external "
              "mandate X\n"
              "levels touched: 3; records added: 2; removed: 1; changed: 1\n");

    const ToolRun arabic = Tool({"diff", before.string(), after.string()}, "ar_SA.UTF-8");
    if (arabic.out.find("levels touched") == std::string::npos) {  // where the locale is known
        EXPECT_NE(arabic.out.find("  معدل: الدرجة 2 (سطر القديم 12، سطر الجديد 12): الراتب من "
                                  "200 إلى 250.5 (+50.5)\n"),
                  std::string::npos)
            << arabic.out;
        EXPECT_NE(arabic.out.find("المستويات المتغيرة: 3؛ السجلات المضافة: 2؛ المحذوفة: 1؛ "
                                  "المعدلة: 1\n"),
                  std::string::npos);
    }
}

TEST_F(ScaleToolTest, DiffMatchesDuplicatesInFileOrder) {
    const auto before = folder() / "old";
    const auto after = folder() / "new";
    WriteBytes(before,
               Record("1", "1", "4", "100", "90", "a") + Record("1", "1", "4", "100", "90", "b"));
    WriteBytes(after, Record("1", "1", "4", "100", "90", "a"));
    const ToolRun run = Tool({"diff", before.string(), after.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("  removed: degree 4 (old line 12): base salary 100, transport "
                           "allowance Tb,"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("records added: 0; removed: 1; changed: 0\n"), std::string::npos);
}

TEST_F(ScaleToolTest, DiffWritesItsReportAsCsv) {
    const auto before = folder() / "old";
    const auto after = folder() / "new";
    WriteBytes(before, Record("1", "1", "1", "100", "90", "a"));
    WriteBytes(after, Record("1", "1", "1", "120", "90", "a,\"b\"") +
                          RecordLines({"1", "1", "2", "300", "", "", "", "", "280", "", ""}));
    const ToolRun run =
        Tool({"diff", before.string(), after.string(), "--csv", "-o", Path("diff.csv")});
    EXPECT_EQ(run.status, 1) << run.err;
    // With -o the CSV goes to the file and the summary to standard output. The status is still 1
    // for files that differ.
    EXPECT_EQ(run.out,
              Path("diff.csv") + ": levels touched: 1; records added: 1; removed: 0; changed: 1\n");
    const std::string csv = ReadBytes(folder() / "diff.csv");
    const std::string common = "\"معلم\",\"المستوى الأول\",\"1\",\"1\",";
    // The rows after the header are looked for together with the CR LF before them, so each must
    // match from its start. Going from 100 to 120 gives the difference "+20", while a text has
    // none, and quotes inside a value are doubled. The added record has neither an old value nor
    // an old line.
    for (const std::string& row : {
             std::string("\xEF\xBB\xBF\"change\",\"job\",\"level\",\"job code\",\"level code\","
                         "\"degree\",\"field\",\"old value\",\"new value\",\"difference\",\"old "
                         "line\",\"new line\"\r\n"),
             "\r\n\"changed\"," + common +
                 "\"1\",\"base salary\",\"100\",\"120\",\"+20\",\"1\","
                 "\"1\"\r\n",
             "\r\n\"changed\"," + common +
                 "\"1\",\"transport allowance\",\"Ta\","
                 "\"Ta,\"\"b\"\"\",\"\",\"1\",\"1\"\r\n",
             "\r\n\"added\"," + common + "\"2\",\"net salary\",\"\",\"280\",\"\",\"\",\"12\"\r\n",
         }) {
        EXPECT_NE(csv.find(row), std::string::npos) << row << "\n" << csv;
    }
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF\"change\""));
    // Without -o the CSV alone goes to standard output.
    const ToolRun out = Tool({"diff", before.string(), after.string(), "--csv"});
    // The same bytes as in the file, with the byte-order mark and without a summary among them.
    EXPECT_EQ(out.out, csv);
}

TEST_F(ScaleToolTest, DiffTellsTheFaultsOfEitherFileAsCheckDoesAndComparesNothing) {
    const auto before = folder() / "old";
    const auto after = folder() / "new";
    WriteBytes(before, Record("1", "1", "1", "100", "90"));
    WriteBytes(after, Record("1", "1", "x", "100", "90") + "1\r\n");
    const ToolRun run = Tool({"diff", before.string(), after.string()});
    EXPECT_EQ(run.status, 1);
    // The faults go to standard output in the words check uses, both of them in one run; the line
    // that says nothing was compared goes to standard error.
    EXPECT_EQ(run.out, after.string() + ":3: error: the degree is not a number\n" + after.string() +
                           ":12: error: the last record is incomplete: 1 line of 11\n");
    EXPECT_EQ(run.err, "the files were not compared: they have faults (see check)\n");
    const ToolRun missing = Tool({"diff", Path("none"), before.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find(Path("none") + ": error: "), std::string::npos) << missing.out;

    // The wrong uses are one file, three files, and -o without --csv.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"diff", before.string()},
          {"diff", before.string(), after.string(), "third"},
          {"diff", before.string(), after.string(), "-o", Path("x")}}) {
        EXPECT_EQ(Tool(wrong).status, 2) << wrong.size();
    }
}

// The tab-joined fields of each line.
std::vector<std::vector<std::string>> Columns(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // If the last line has no line end, the length overshoots and substr stops at the end of
        // the text.
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> fields;
        // The loop ends after the last field, so n tabs give n + 1 fields: "a\t\tb" gives three
        // with an empty one in the middle, and an empty line gives one empty field.
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        lines.push_back(fields);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST_F(ScaleToolTest, EachChangeIsKeptListedShownAndUndone) {
    const std::string first =
        Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "110", "99");
    WriteBytes(Scale(), first);
    ASSERT_EQ(
        Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "150"}).status,
        0);
    // This is the state between the two changes. It is the one that restoring version 2 has to
    // bring back further down.
    const std::string second = ReadBytes(Scale());
    ASSERT_EQ(Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "2", "--net", "98",
                    "--total", "a b"})
                  .status,
              0);
    const ToolRun listed = Tool({"history", "awa"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const auto lines = Columns(listed.out);
    ASSERT_EQ(lines.size(), 2U) << listed.out;
    // The newest change comes first in the list.
    EXPECT_EQ(lines[0][0], "2");
    EXPECT_EQ(lines[1][0], "1");
    EXPECT_EQ(lines[1][3], "nuvaro-scale set awa --job 1 --level 1 --degree 1 --base 150");
    // The command is kept as it was given; the value with a blank stands in quotes, so the line
    // still reads as the same arguments.
    EXPECT_EQ(lines[0][3],
              "nuvaro-scale set awa --job 1 --level 1 --degree 2 --net 98 --total 'a b'");
    EXPECT_EQ(lines[1][4], "levels touched: 1; records changed: 1");
    EXPECT_EQ(lines[0][4], "levels touched: 1; records changed: 1");
    // The local date and time: "2026-12-25 04:20:17".
    EXPECT_EQ(lines[0][1].size(), 19U);
    EXPECT_EQ(lines[0][1][4], '-');
    EXPECT_EQ(lines[0][1][13], ':');
    EXPECT_FALSE(lines[0][2].empty());

    const ToolRun shown = Tool({"history", "awa", "--show", "1"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    // The first line is cut off before the comparison; the report of the change follows it in the
    // form that diff prints.
    EXPECT_EQ(shown.out.substr(shown.out.find('\n') + 1),
              "معلم / المستوى الأول (job 1, level 1)\n"
              "  changed: degree 1 (old line 1, new line 1): base salary 100 -> 150 (+50)\n"
              "levels touched: 1; records added: 0; removed: 0; changed: 1\n");
    // The kept file awa.2 is the scale as it was before change 2, and awa is what that change made
    // of it. A diff of the two must so be the same CSV as the history's own report of change 2.
    const ToolRun diff = Tool({"diff", "awa.history/awa.2", "awa", "--csv"});
    const ToolRun csv = Tool({"history", "awa", "--show", "2", "--csv"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, diff.out);
    EXPECT_EQ(csv.err, diff.err);
    EXPECT_EQ(Tool({"history", "awa", "--show", "2", "--csv", "-o", "changes.csv"}).status, 0);
    EXPECT_EQ(ReadBytes(folder() / "changes.csv"), diff.out);

    // Restoring version 1 brings back the bytes from before the first change. It is a change
    // itself, number 3, and keeps the state it replaces, so both sets are undone at once and two
    // records differ.
    const ToolRun restored = Tool({"restore", "awa", "1"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.out,
              "awa: the version before change 1 restored; what it replaced is kept as change 3\n");
    EXPECT_EQ(ReadBytes(Scale()), first);
    const auto after = Columns(Tool({"history", "awa"}).out);
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0][3], "nuvaro-scale restore awa 1");
    EXPECT_EQ(after[0][4], "levels touched: 1; records changed: 2");
    // The restore is undone as any change is.
    EXPECT_EQ(Tool({"restore", "awa", "3"}).status, 0);
    EXPECT_NE(ReadBytes(Scale()), first);
    EXPECT_NE(ReadBytes(Scale()), second);
    EXPECT_EQ(Tool({"restore", "awa", "2"}).status, 0);
    EXPECT_EQ(ReadBytes(Scale()), second);

    // from-csv onto the file keeps it too; --no-history does not.
    WriteBytes(folder() / "in.csv", Csv({kRow}));
    EXPECT_EQ(Tool({"from-csv", "in.csv", "-o", "awa"}).status, 0);
    // The CSV holds degree 2 alone: degree 1 is removed, and in degree 2 the base goes from 110 to
    // 100 and the net from 99 to 90.
    EXPECT_EQ(Columns(Tool({"history", "awa"}).out)[0][4],
              "levels touched: 1; records removed: 1; records changed: 1");
    EXPECT_EQ(Tool({"from-csv", "in.csv", "-o", "awa", "--no-history"}).status, 0);
    // There are still six entries: the last from-csv added none.
    EXPECT_EQ(Columns(Tool({"history", "awa"}).out).size(), 6U);
    // A change made without the history since (in the window, or by hand) is told of.
    WriteBytes(Scale(), first);
    // Change 6 is the newest, so its report compares with the file itself, which is no longer what
    // that change left. This is a warning, and the status stays 0.
    const ToolRun outside = Tool({"history", "awa", "--show", "6"});
    EXPECT_EQ(outside.status, 0);
    EXPECT_EQ(outside.err,
              "awa: warning: the file changed after this change without the history "
              "(in the program's window, or by hand); the report compares with what "
              "it became\n");
    // A new file has no version before it.
    EXPECT_EQ(Tool({"from-csv", "in.csv", "-o", "new"}).status, 0);
    EXPECT_EQ(Tool({"history", "new"}).out, "new: no change of it is kept\n");
}

TEST_F(ScaleToolTest, HistorySpeaksArabicInAnArabicLocale) {
    WriteBytes(Scale(), kOld);
    const ToolRun set =
        Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "150"},
             "ar_SA.UTF-8");
    if (set.out.find("records") != std::string::npos) {
        GTEST_SKIP() << "the tool answers in English: no Arabic locale (ar_SA.UTF-8) here";
    }
    const auto lines = Columns(Tool({"history", "awa"}, "ar_SA.UTF-8").out);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0][4], "المستويات المتغيرة: 1؛ السجلات المعدلة: 1");
    // The set was change 1, so the restore that undoes it is kept as change 2.
    EXPECT_EQ(Tool({"restore", "awa", "1"}, "ar_SA.UTF-8").out,
              "\u2066awa\u2069: أعيدت النسخة التي قبل التغيير 1، وحفظ ما حلت محله في التغيير 2\n");
    // No entry has the number 7: the restore is refused and the file is left alone.
    EXPECT_EQ(Tool({"restore", "awa", "7"}, "ar_SA.UTF-8").err,
              "\u2066awa\u2069: خطأ: لا يحفظ سجل تغييراته نسخة بهذا الرقم\nلم يتغير شيء\n");
}

TEST_F(ScaleToolTest, TheBoundsDropTheOldestVersions) {
    WriteBytes(Scale(), kOld);
    // The bound goes with each run: the third set drops version 1 and the fourth drops version 2,
    // which leaves 3 and 4. The numbers go on and are not given a second time.
    for (const char* base : {"101", "102", "103", "104"}) {
        ASSERT_EQ(Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", base,
                        "--history-versions", "2"})
                      .status,
                  0);
    }
    auto lines = Columns(Tool({"history", "awa"}).out);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0][0], "4");
    EXPECT_EQ(lines[1][0], "3");
    // The kept file is removed along with its entry, not just left out of the list.
    EXPECT_FALSE(std::filesystem::exists(folder() / "awa.history" / "awa.2"));
    const ToolRun gone = Tool({"restore", "awa", "2"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.err,
              "awa: error: its history keeps no version of that number\nnothing changed\n");
    // A bound of bytes below two versions keeps only the one just kept.
    ASSERT_EQ(Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "105",
                    "--history-bytes", std::to_string(kOld.size() + 1)})
                  .status,
              0);
    lines = Columns(Tool({"history", "awa"}).out);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0][0], "5");
    // A bound of no versions, an unknown unit and a negative number are wrong use, not bounds that
    // would empty the history.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--history-versions", "0"},
          {"--history-bytes", "1X"},
          {"--history-bytes", "-5"}}) {
        std::vector<std::string> arguments{"set", "awa",      "--job", "1",      "--level",
                                           "1",   "--degree", "1",     "--base", "106"};
        arguments.insert(arguments.end(), wrong.begin(), wrong.end());
        EXPECT_EQ(Tool(arguments).status, 2) << wrong[0] << " " << wrong[1];
    }
    // A unit letter is taken, as in 1M.
    EXPECT_EQ(Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "106",
                    "--history-bytes", "1M"})
                  .status,
              0);
    // The wrong uses are a version that is no number, no version at all, version 0 where numbers
    // start at 1, --csv without --show, and -o without --csv.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"restore", "awa", "x"},
          {"restore", "awa"},
          {"history", "awa", "--show", "0"},
          {"history", "awa", "--csv"},
          {"history", "awa", "--show", "5", "-o", "out.csv"}}) {
        EXPECT_EQ(Tool(wrong).status, 2) << wrong.back();
    }
}

#ifndef _WIN32
TEST_F(ScaleToolTest, AHistoryThatMayNotBeWrittenRefusesAndChangesNothing) {
    WriteBytes(Scale(), kOld);
    // This makes the history with its first version, so that there is a folder to close below.
    ASSERT_EQ(
        Tool({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "150"}).status,
        0);
    const std::string kept = ReadBytes(Scale());
    const auto history = folder() / "awa.history";
    const std::string index = ReadBytes(history / "index");
    // The file and its folder may be written, its history may not, even by root.
    std::filesystem::permissions(
        history, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The version has to be kept before the scale is replaced. If that fails, the set must stop
    // with the scale still as it was.
    const ToolRun refused =
        Finish(Start({"set", "awa", "--job", "1", "--level", "1", "--degree", "1", "--base", "160"},
                     "C.UTF-8", Bound));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "awa: error: the version it replaces could not be kept in its history in the "
              "folder " +
                  folder().string() +
                  " (no room left, or not allowed)\n"
                  "nothing changed\n"
                  "to change it without keeping the version it replaces, add --no-history\n");
    WriteBytes(folder() / "in.csv", Csv({kRow}));
    EXPECT_EQ(Finish(Start({"from-csv", "in.csv", "-o", "awa"}, "C.UTF-8", Bound)).status, 1);
    EXPECT_EQ(ReadBytes(Scale()), kept);
    EXPECT_EQ(ReadBytes(history / "index"), index);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 3);
    // The index and the first version: no half-made file stays in the history.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(history), {}), 2);
    // Asked to, it goes on without.
    const ToolRun without = Finish(Start({"set", "awa", "--job", "1", "--level", "1", "--degree",
                                          "1", "--base", "160", "--no-history"},
                                         "C.UTF-8", Bound));
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_NE(ReadBytes(Scale()), kept);
    EXPECT_EQ(ReadBytes(history / "index"), index);
    // The right to write is given back, so that the folder can be emptied and removed when the
    // test ends.
    std::filesystem::permissions(history, std::filesystem::perms::owner_all);
}

// Writers killed at any moment of their run, a few hundred of them over set, from-csv and
// restore: the file is one of the two it can be, and once the next reader has put the history
// right, every entry names a kept version, every kept version has its entry, and each entry's
// file is the one the next entry kept (the last one's, the file itself).
TEST_F(ScaleToolTest, KilledWritersLeaveTheFileAndItsHistoryTrue) {
    std::string scale;
    std::vector<std::string> rows;
    // Two thousand records make the file more than 70,000 bytes long, so a run lasts longer and a
    // kill has more places to land.
    for (int degree = 1; degree <= 2000; ++degree) {
        const std::string text = std::to_string(degree);
        scale += Record("1", "1", text, "100", "90");
        rows.push_back("x,y,1,1," + text + ",100,T,G,I,R,90,M,X");
    }
    // The base of degree 1 changed.
    const std::string changed = Record("1", "1", "1", "150", "90") +
                                scale.substr(Record("1", "1", "1", "100", "90").size());
    constexpr int kFolders = 10;
    constexpr int kKills = 30;  // in each folder
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < kFolders; ++i) {
        // Each file has a folder of its own, and with it its own lock and history, so the ten
        // writers run side by side instead of waiting for one another.
        const auto place = folder() / ("k" + std::to_string(i));
        std::filesystem::create_directory(place);
        WriteBytes(place / "awa", scale);
        files.push_back(place / "awa");
    }
    WriteBytes(folder() / "in.csv", Csv(rows));
    const auto command = [&](int round, const std::filesystem::path& file) {
        const std::string name = file.string();
        // The three writers take turns by round. They all keep at most 4 versions, so dropping the
        // oldest soon becomes a step of these runs too and is cut short by some of the kills.
        switch (round % 3) {
            case 0:
                return std::vector<std::string>{"set",
                                                name,
                                                "--job",
                                                "1",
                                                "--level",
                                                "1",
                                                "--degree",
                                                "1",
                                                "--base",
                                                "150",
                                                "--history-versions",
                                                "4"};
            case 1:
                return std::vector<std::string>{"from-csv", Path("in.csv"),       "-o",
                                                name,       "--history-versions", "4"};
            default: {
                // Reading the history here also puts right what the last kill left. The oldest
                // version is restored, the one next in line to be dropped. The "1" covers an empty
                // history; that restore may fail, which does no harm, as the status of killed runs
                // is not looked at.
                const History history = ReadHistory(file);
                const std::string oldest =
                    history.entries.empty() ? "1" : std::to_string(history.entries[0].number);
                return std::vector<std::string>{"restore", name, oldest, "--history-versions", "4"};
            }
        }
    };
    // How long runs in every folder at once take, to kill from at once to a little after.
    const auto started = std::chrono::steady_clock::now();
    std::vector<Process> whole;
    whole.reserve(files.size());
    for (const auto& file : files) whole.push_back(Start(command(0, file)));
    // These first runs must succeed: they give every folder a history to work on and the time that
    // the delays are drawn from.
    for (Process& run : whole) ASSERT_EQ(Finish(run).status, 0);
    const auto runtime = std::chrono::steady_clock::now() - started;
    std::mt19937 draw(20261225);
    // The delays go from nothing to six fifths of the measured time: for 50 ms, from 0 to 60 ms.
    // Some kills so fall before the first step and some after the end. The seed above is fixed,
    // but where a kill lands still depends on the timing of the runs.
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runtime).count() * 6 / 5);
    int cutOffInHistory = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        std::vector<std::pair<long long, Process>> runs;
        runs.reserve(files.size());
        const auto begun = std::chrono::steady_clock::now();
        for (const auto& file : files) runs.emplace_back(delay(draw), Start(command(kill, file)));
        // In the order of their times, one thread can sleep from one kill to the next without
        // missing any.
        std::sort(runs.begin(), runs.end(),
                  [](const auto& one, const auto& other) { return one.first < other.first; });
        for (auto& [at, run] : runs) {
            // The times count from one common start. A tool that has already ended is not waited
            // for until the loop below, so its process number is still its own and the signal
            // reaches no other process.
            std::this_thread::sleep_until(begun + std::chrono::microseconds(at));
            ::kill(run.pid, SIGKILL);
        }
        for (auto& run : runs) Finish(run.second);
        for (const auto& file : files) {
            SCOPED_TRACE(file.string() + ", kill " + std::to_string(kill));
            const auto historyFolder = file.parent_path() / "awa.history";
            // This has to be looked at before ReadHistory, which puts the history right. The name
            // `pending` there marks a writer that was stopped within the history's steps.
            cutOffInHistory += std::filesystem::exists(historyFolder / "pending") ? 1 : 0;
            const std::string left = ReadBytes(file);
            ASSERT_TRUE(left == scale || left == changed);
            const History history = ReadHistory(file);
            ASSERT_FALSE(history.fault);
            std::set<std::string> versions;
            for (const HistoryEntry& entry : history.entries) {
                versions.insert("awa." + std::to_string(entry.number));
                const std::string version = ReadBytes(*history.VersionOf(entry.number));
                ASSERT_TRUE(version == scale || version == changed);
                // The fingerprint noted in the entry is compared with the file that followed it,
                // so an entry for a change that never reached the scale would fail here.
                EXPECT_EQ(FingerprintOf(*history.AfterOf(entry.number)), entry.after);
            }
            // A writer killed before its first step leaves an empty history, or none.
            std::set<std::string> found;
            std::error_code none;
            for (const auto& name : std::filesystem::directory_iterator(historyFolder, none)) {
                found.insert(name.path().filename().string());
            }
            // The index is taken out of the set so that only version files remain in it. It may be
            // absent only where no entry is listed.
            const bool indexed = found.erase("index") == 1;
            EXPECT_TRUE(indexed || versions.empty());
            // Equality works both ways: a version without an entry, an entry without its version,
            // and a `pending` that is still there all fail here.
            ASSERT_EQ(found, versions);
            // A killed writer's own new file may stay beside the file (as without a history);
            // nothing else does.
            for (const auto& name : std::filesystem::directory_iterator(file.parent_path())) {
                const std::string stray = name.path().filename().string();
                ASSERT_TRUE(stray == "awa" || stray == "awa.history" || stray.starts_with(".awa."))
                    << stray;
            }
        }
    }
    // The number is printed and not tested, since it depends on timing. A count of zero would mean
    // that this run did not reach the history's steps.
    std::cout << "killed " << kFolders * kKills << " writers, " << cutOffInHistory
              << " of them within the history's steps\n";
}
#endif

}  // namespace
}  // namespace nuvaro
