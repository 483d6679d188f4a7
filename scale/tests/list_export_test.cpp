/*
 * Checks the export of a level's list in three steps: building the text, judging a file name and
 * writing the file. The text tests read real records through LevelRecords, so they also depend on
 * the column order of the list. The file tests share a fixture with one target in a temporary
 * folder and look at three things after a write: the fault returned, the bytes of the target and
 * whatever else lies in the folder. The tests for pipes, links, modes and limits need POSIX calls
 * and are left out on Windows.
 */
#include "scale/list_export.h"

#include <gtest/gtest.h>

#include <vector>

#include "scale/queries.h"
#include "tests/support/file_rights.h"
#include "tests/support/scale_fixture.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace nuvaro {
namespace {

using testing::ReadBytes;
using testing::Record;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// One caption for each of the nine list columns, in the order in which a row shows them.
const std::vector<std::string> kCaptions{"الدرجة",  "الراتب", "العلاوة", "النقل", "المجموع",
                                         "التقاعد", "الصافي", "داخلي",   "خارجي"};

TEST(ListExportTest, TheTextHoldsTheTitleTheCaptionsAndTheRowsAsTheListShowsThem) {
    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    // A field holding a TAB stays as it is, one field of its row.
    WriteBytes(scaleFile, Record("1", "1", "1", "4000", "3800", "a") +
                              Record("1", "1", "2", "4150", "3940", "b\tq"));
    const auto level = LevelRecords(scaleFile, 1, 1);
    ASSERT_FALSE(level.error);
    // The title line, 41 dashes and an empty line, each ended by CR LF, come before the captions
    // in both variants.
    const std::string heading = "(((((((  سلم  ))))))))\r\n" + std::string(41, '-') + "\r\n\r\n";
    // The last argument of Record marks six fields of the row: "a" gives Ia, Ta, Ga, Ra, Ma and
    // Xa. With "b\tq" each of those six brings a TAB of its own, so the second row has 14 TABs
    // where the first has 8.
    const std::string rows =
        "1\t4000\tIa\tTa\tGa\tRa\t3800\tMa\tXa\r\n"
        "2\t4150\tIb\tq\tTb\tq\tGb\tq\tRb\tq\t3940\tMb\tq\tXb\tq\r\n";
    // For a file each caption is followed by a TAB, the last one too, while a row has none at its
    // end.
    EXPECT_EQ(ExportText("سلم", kCaptions, level.value, ExportVariant::File),
              heading +
                  "الدرجة\tالراتب\tالعلاوة\tالنقل\tالمجموع\tالتقاعد\tالصافي\tداخلي\tخارجي\t\r\n" +
                  rows);
    // For the clipboard only the caption line differs: spaces set the captions apart, and the rows
    // keep their TABs.
    EXPECT_EQ(ExportText("سلم", kCaptions, level.value, ExportVariant::Clipboard),
              heading +
                  "الدرجة الراتب   العلاوة    النقل   المجموع    التقاعد     الصافي   داخلي    "
                  "خارجي   \r\n" +
                  rows);
    // A level without rows still gives the heading and the captions.
    EXPECT_EQ(
        ExportText("سلم", kCaptions, LevelRows(), ExportVariant::File),
        heading + "الدرجة\tالراتب\tالعلاوة\tالنقل\tالمجموع\tالتقاعد\tالصافي\tداخلي\tخارجي\t\r\n");
}

TEST(ListExportTest, NamesWindowsCannotHoldAreRefusedEverywhere) {
    // Device names are refused in either case, with an extension, and with spaces or a dot after
    // the name: "nul  .x" is still NUL. The superscript digits 1 to 3 count as port digits.
    for (const char* name :
         {"",     ".",        "..",         "../up", "a/b",    "a\\b", "a:b",    "a*b",
          "a?b",  "a\"b",     "a<b",        "a>b",   "a|b",    "a\tb", "CON",    "con",
          "PRN",  "Aux.txt",  "NUL.tar.gz", "COM1",  "com9",   "COM0", "LPT1",   "lpt9.x",
          "COM¹", "COM²",     "com³.txt",   "LPT¹",  "LPT²",   "LPT³", "CONIN$", "conout$",
          "CON ", "CON .txt", "nul  .x",    "CON.",  "COM1 .a"}) {
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    }
    // Near misses that must stay allowed: COM10 has two digits, COM⁴ has a superscript that is no
    // port digit, and " CON" begins with a space.
    for (const char* name : {"معلمي المستوى الأول", "scale.txt", " a ", "a.", "CONSOLE", "COM",
                             "COM10", "LPT", "COM⁴", "xCON", " CON", "CON-1", "a..b", "...a"}) {
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    }
}

// GoogleTest builds the fixture anew for each test, so no test sees a file another one left.
class ExportFileTest : public ::testing::Test {
  protected:
    fs::path Target() const { return m_folder.path() / "list.txt"; }
    // Whatever the folder holds but the target itself: a failure leaves nothing of its own.
    std::vector<fs::path> Others() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_folder.path())) {
            // Compares names without touching the entry, so a target that is a pipe or a link does
            // no harm here.
            if (entry.path().filename() != Target().filename()) found.push_back(entry.path());
        }
        return found;
    }
    const fs::path& Folder() const { return m_folder.path(); }

  private:
    TempFolder m_folder;
};

TEST_F(ExportFileTest, ANewFileIsMadeAndAnOldOneReplacedWhole) {
    EXPECT_EQ(WriteExportFile(Target(), "first"), std::nullopt);
    EXPECT_EQ(ReadBytes(Target()), "first");
    EXPECT_EQ(WriteExportFile(Target(), "second, longer than the first"), std::nullopt);
    EXPECT_EQ(ReadBytes(Target()), "second, longer than the first");
    EXPECT_TRUE(Others().empty());
}

TEST_F(ExportFileTest, WhatIsNoRegularFileOrIsReadOnlyIsNeverReplaced) {
    fs::create_directory(Target());
    EXPECT_EQ(WriteExportFile(Target(), "text"), ExportFault::NotAFile);
    EXPECT_TRUE(fs::is_directory(Target()));
    // Frees the name for the second case, which needs a regular file there.
    fs::remove(Target());
    // Marked read-only by its write bits: an administrator is refused too.
    WriteBytes(Target(), "old");
    fs::permissions(Target(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(WriteExportFile(Target(), "text"), ExportFault::ReadOnly);
    EXPECT_EQ(ReadBytes(Target()), "old");
    EXPECT_TRUE(Others().empty());
}

#ifndef _WIN32
TEST_F(ExportFileTest, APipeOfThatNameIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(Target().c_str(), 0644), 0);
    // Opening the pipe to write would wait for a reader for ever.
    EXPECT_EQ(WriteExportFile(Target(), "text"), ExportFault::NotAFile);
    EXPECT_TRUE(fs::is_fifo(Target()));
    EXPECT_TRUE(Others().empty());
}

TEST_F(ExportFileTest, ALinkIsReplacedAsANameAndWhatItPointsAtIsNeverWritten) {
    TempFolder elsewhere;
    const auto pointedAt = elsewhere.path() / "precious";
    WriteBytes(pointedAt, "precious");
    fs::create_symlink(pointedAt, Target());
    EXPECT_EQ(WriteExportFile(Target(), "text"), std::nullopt);
    // symlink_status looks at the name itself; status would follow the link and tell about the
    // file behind it.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Target())));
    EXPECT_EQ(ReadBytes(Target()), "text");
    EXPECT_EQ(ReadBytes(pointedAt), "precious");
    // A link to a folder or to nothing is only a name too.
    fs::remove(Target());
    fs::create_directory_symlink(elsewhere.path(), Target());
    EXPECT_EQ(WriteExportFile(Target(), "text"), std::nullopt);
    EXPECT_EQ(ReadBytes(Target()), "text");
}

TEST_F(ExportFileTest, AFileReplacedKeepsItsMode) {
    WriteBytes(Target(), "old");
    // Mode 0600 is narrower than what new files usually get, so a replacement that took the
    // default mode would show.
    fs::permissions(Target(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(WriteExportFile(Target(), "new"), std::nullopt);
    EXPECT_EQ(fs::status(Target()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ExportFileTest, AFullDiskLeavesTheOldFileAndNothingElse) {
    WriteBytes(Target(), "old");
    // Files of this process may not grow past 100 bytes: the write fails as on a full disk,
    // even for an administrator.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write come back with an error that
    // the code can report.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after limit and handler are restored, so the checks do not
    // run under the 100 byte limit. The 1000 bytes written here go well past it.
    const auto fault = WriteExportFile(Target(), std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(fault, ExportFault::CannotWrite);
    EXPECT_EQ(ReadBytes(Target()), "old");
    EXPECT_TRUE(Others().empty());
}

TEST_F(ExportFileTest, AFolderThatTakesNoNewFileIsReported) {
    // Read and search rights remain, so the folder can be entered and listed but takes no new
    // entry.
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    // In a child bound by the folder's mode, as an administrator too.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The exit code carries the outcome to the parent: 0 for the expected fault, 1 for another
        // result, 2 if the rights could not be given up. _exit runs no destructors, so the child
        // does not clear away the folder the parent still uses.
        if (!testing::GiveUpFileRightsOverride()) ::_exit(2);
        ::_exit(WriteExportFile(Target(), "text") == ExportFault::CannotCreate ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    fs::permissions(Folder(), fs::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(Target()));
}
#endif

}  // namespace
}  // namespace nuvaro
