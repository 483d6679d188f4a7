// The scale-file tool driven as a user drives it: a process per case, arguments in; exit
// status, standard output and error, and the bytes of the files out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::ReadBytes;
using testing::Record;
using testing::RecordLines;
using testing::TempFolder;
using testing::WriteBytes;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ScaleToolTest : public ::testing::Test {
  protected:
    // Runs the tool with these arguments in the English or the Arabic locale.
    ToolRun Tool(const std::vector<std::string>& arguments, const char* locale = "C.UTF-8") {
        const auto out = folder() / "out.txt";
        const auto err = folder() / "err.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            std::vector<std::string> words{NUVARO_SCALE_TOOL};
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            argv.reserve(words.size() + 1);
            for (auto& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            if (!std::freopen(out.c_str(), "w", stdout) ||
                !std::freopen(err.c_str(), "w", stderr)) {
                ::_exit(127);
            }
            if (::chdir(folder().c_str()) != 0) ::_exit(127);
            ::setenv("LC_ALL", locale, 1);
            ::setenv("LANG", locale, 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
    }
    std::string Path(const char* name) const { return (folder() / name).string(); }
    std::filesystem::path Scale() const { return folder() / "awa"; }
    const std::filesystem::path& folder() const { return m_folder.path(); }

  private:
    TempFolder m_folder;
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
    EXPECT_EQ(run.status, 1);
    const std::string name = Scale().string();
    for (const std::string& line :
         {name + ":14: error: the degree is not a number",
          name + ":25: error: the degree is not a whole number from -32768 to 32767",
          name + ":82: error: the transport allowance is UTF-8 text; the file must be Windows-1256",
          name + ":89: error: the last record is incomplete: 2 of 11 lines",
          name + ":34: warning: the job code is not 1 to 4: no pick reaches this record",
          name + ":46: warning: the level code is not one of this job's levels: no pick "
                 "reaches this record",
          name + ":56: warning: a second record of the same job, level and degree (the first at "
                 "line 1): lookups show the last",
          name + ":75: warning: the net salary is not the total less the retirement deduction",
          name + ":90: warning: 1 lines end with a lone LF instead of CR LF, this the first",
          std::string("records: 8; levels: معلم 2, code 9 1; faults: 4; warnings: 5")}) {
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
    }
}

TEST_F(ScaleToolTest, CheckSpeaksArabicInAnArabicLocale) {
    WriteBytes(Scale(), Record("1", "1", "1", "100", "90") + Record("1", "1", "x", "100", "90"));
    const ToolRun arabic = Tool({"check", Scale().string()}, "ar_SA.UTF-8");
    if (arabic.out.find("records:") != std::string::npos) {
        GTEST_SKIP() << "the tool answers in English: no Arabic locale (ar_SA.UTF-8) here; "
                        "tools/setup.sh makes one";
    }
    EXPECT_EQ(arabic.status, 1);
    EXPECT_NE(arabic.out.find(Scale().string() + ":14: خطأ: الدرجة ليس رقما"), std::string::npos)
        << arabic.out;
}

TEST_F(ScaleToolTest, ASoundFileChecksCleanAndAMissingOneFails) {
    const ToolRun demo = Tool({"check", NUVARO_DEMO_SCALE});
    EXPECT_EQ(demo.status, 0) << demo.out;
    EXPECT_NE(demo.out.find("faults: 0; warnings: 0"), std::string::npos) << demo.out;
    const ToolRun missing = Tool({"check", Path("none")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("there is none"), std::string::npos) << missing.out;
}

TEST_F(ScaleToolTest, TheSpreadsheetRoundTripGivesBackTheSameBytes) {
    const std::string fixtures[] = {
        ReadBytes(NUVARO_DEMO_SCALE),
        Record("1", "1", "01", " 4000", "0090", "\xE3\xDA\xE1\xE3") +
            Record("1", "1", "01", "4000", "3800", "a,\"b\"") +  // a duplicate, CSV's own marks
            RecordLines({"2", "3", "1", "2500.50", "", "", "", "", "2400", "", ""}),
    };
    for (const std::string& bytes : fixtures) {
        WriteBytes(Scale(), bytes);
        const ToolRun out = Tool({"to-csv", Scale().string(), "-o", Path("scale.csv")});
        ASSERT_EQ(out.status, 0) << out.err;
        const std::string csv = ReadBytes(folder() / "scale.csv");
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

TEST_F(ScaleToolTest, FromCsvTakesSemicolonsAndNoByteOrderMarkAndRefusesFaultyRows) {
    const std::string header = "a;b;1;2;3;4;5;6;7;8;9;10;11\r\n";
    WriteBytes(folder() / "in.csv", header + "x;y;1;1;2;100;T;G;I;R;90;M;X\r\n");
    const ToolRun sound = Tool({"from-csv", "in.csv", "-o", "awa"});  // names in the folder
    ASSERT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(ReadBytes(Scale()), Record("1", "1", "2", "100", "90"));

    WriteBytes(folder() / "in.csv", header + "x;y;1;1;2;100;T;G;I;R;90;M\r\n" +  // 12 values
                                        "x;y;1;1;a;100;T;G;I;R;90;M;X\r\n" +     // degree
                                        "x;y;1;1;2;100;\"T\r\nU\";G;I;R;90;M;X\r\n" +
                                        "x;y;1;1;2;١٠٠;T;G;I;R;90;M;X\r\n");
    const ToolRun faulty = Tool({"from-csv", Path("in.csv"), "-o", Path("awa")});
    EXPECT_EQ(faulty.status, 1);
    const std::string in = Path("in.csv");
    for (const std::string& line :
         {in + ":2: error: the row has 12 values, not 13",
          in + ":3: error: the degree is not a number",
          in + ":4: error: the transport allowance holds a line end",
          in + ":5: error: the base salary holds a character Windows-1256 cannot hold"}) {
        EXPECT_NE(faulty.err.find(line + "\n"), std::string::npos) << line << "\n" << faulty.err;
    }
    EXPECT_EQ(ReadBytes(Scale()), Record("1", "1", "2", "100", "90"));  // nothing written
}

TEST_F(ScaleToolTest, SetChangesEveryMatchAndNothingWithoutOne) {
    const std::string other = Record("1", "2", "1", "200", "180");
    WriteBytes(Scale(),
               Record("1", "1", "1", "100", "90") + other + Record("1", "1", "1", "100", "90"));
    const ToolRun set = Tool({"set", Scale().string(), "--job", "1", "--level", "1", "--degree",
                              "1", "--base", "150", "--external-mandate", "خ"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "records changed: 2\n");
    const std::string changed =
        RecordLines({"1", "1", "1", "150", "T", "G", "I", "R", "90", "M", "\xCE"});
    EXPECT_EQ(ReadBytes(Scale()), changed + other + changed);

    const ToolRun none = Tool(
        {"set", Scale().string(), "--job", "1", "--level", "1", "--degree", "9", "--base", "1"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no record of this job, level and degree"), std::string::npos);
    const ToolRun refused = Tool({"set", Scale().string(), "--job", "1", "--level", "1", "--degree",
                                  "1", "--net", "ninety"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "not saved: the new net salary is not a number\n");
    EXPECT_EQ(ReadBytes(Scale()), changed + other + changed);
}

TEST_F(ScaleToolTest, ShowPrintsALevelsRowsAsTheListShowsThem) {
    WriteBytes(Scale(), Record("1", "1", "2", "110", "99", "a") + Record("1", "2", "1", "1", "1") +
                            Record("1", "1", "1", "100", "90", "b"));
    const ToolRun show = Tool({"show", Scale().string(), "--job", "1", "--level", "1"});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out, "2\t110\tIa\tTa\tGa\tRa\t99\tMa\tXa\n1\t100\tIb\tTb\tGb\tRb\t90\tMb\tXb\n");
}

TEST_F(ScaleToolTest, EveryCommandWorksOnTheFileItIsGivenWhateverItsName) {
    // An "awa" beside the file given is never what is read or changed.
    WriteBytes(Scale(), Record("1", "1", "1", "100", "90", "old"));
    const auto edited = folder() / "out-awa";
    WriteBytes(edited, Record("1", "1", "1", "200", "180", "new"));
    const ToolRun show = Tool({"show", edited.string(), "--job", "1", "--level", "1"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, "1\t200\tInew\tTnew\tGnew\tRnew\t180\tMnew\tXnew\n");
    const ToolRun set = Tool(
        {"set", edited.string(), "--job", "1", "--level", "1", "--degree", "1", "--base", "250"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "records changed: 1\n");
    EXPECT_EQ(ReadBytes(edited), RecordLines({"1", "1", "1", "250", "Tnew", "Gnew", "Inew", "Rnew",
                                              "180", "Mnew", "Xnew"}));
    EXPECT_EQ(ReadBytes(Scale()), Record("1", "1", "1", "100", "90", "old"));
    const ToolRun missing = Tool({"show", Path("no-such-file"), "--job", "1", "--level", "1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
}

TEST_F(ScaleToolTest, WrongUseExitsWithTwoAndHelpAndVersionWithZero) {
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
        EXPECT_EQ(run.status, c.status) << (c.arguments.empty() ? "" : c.arguments[0]) << run.err;
    }
    EXPECT_NE(Tool({"--help"}).out.find("check FILE"), std::string::npos);
    EXPECT_EQ(Tool({"--version"}).out, "nuvaro-scale 4.0\n");
}

TEST_F(ScaleToolTest, DiffReportsRecordsRemovedAddedAndChangedByLevel) {
    const auto before = folder() / "old";
    const auto after = folder() / "new";
    WriteBytes(before, Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "200", "180") +
                           Record("2", "1", "1", "50", "40"));
    WriteBytes(after, Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "250.5", "180") +
                          Record("9", "1", "1", "50", "40") + Record("2", "1", "3", "70", "60"));
    const ToolRun same = Tool({"diff", before.string(), before.string()});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "levels touched: 0; records added: 0; removed: 0; changed: 0\n");

    const ToolRun run = Tool({"diff", before.string(), after.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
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
    EXPECT_EQ(run.out, "levels touched: 1; records added: 1; removed: 0; changed: 1\n");
    const std::string csv = ReadBytes(folder() / "diff.csv");
    const std::string common = "\"معلم\",\"المستوى الأول\",\"1\",\"1\",";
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
    EXPECT_EQ(out.out, csv);
}

TEST_F(ScaleToolTest, DiffTellsTheFaultsOfEitherFileAsCheckDoesAndComparesNothing) {
    const auto before = folder() / "old";
    const auto after = folder() / "new";
    WriteBytes(before, Record("1", "1", "1", "100", "90"));
    WriteBytes(after, Record("1", "1", "x", "100", "90") + "1\r\n");
    const ToolRun run = Tool({"diff", before.string(), after.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, after.string() + ":3: error: the degree is not a number\n" + after.string() +
                           ":12: error: the last record is incomplete: 1 of 11 lines\n");
    EXPECT_EQ(run.err, "the files were not compared: they have faults (see check)\n");
    const ToolRun missing = Tool({"diff", Path("none"), before.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find(Path("none") + ": error: "), std::string::npos) << missing.out;

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"diff", before.string()},
          {"diff", before.string(), after.string(), "third"},
          {"diff", before.string(), after.string(), "-o", Path("x")}}) {
        EXPECT_EQ(Tool(wrong).status, 2) << wrong.size();
    }
}

}  // namespace
}  // namespace nuvaro
