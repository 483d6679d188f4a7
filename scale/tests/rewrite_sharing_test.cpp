// The scale file as it lies on a shared system: rewritten by two processes at once, reached
// through links, with its mode and owner, read-only, or replaced by a pipe or a device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "scale/queries.h"
#include "scale/record_rewrite.h"
#include "scale/system_calls.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Record;
using testing::TempFolder;
using testing::WriteBytes;
// The tests count on its base salary being "3100", which differs from the "100" that Degrees
// writes, so a rewritten record can be told from an old one.
const NewFieldValues kValues = testing::NewValues();

// Gives job 1, level 1 the degrees 1 to count in file order, so degree d is row d - 1 of what
// LevelRecords returns; the lookups by row below depend on that.
std::string Degrees(int count) {
    std::string bytes;
    for (int degree = 1; degree <= count; ++degree) {
        bytes += Record("1", "1", std::to_string(degree), "100", "90");
    }
    return bytes;
}

NewFieldValues ValuesWithTransport(const std::string& transport) {
    NewFieldValues values = kValues;
    values.Set(Field::TransportAllowance, transport);
    return values;
}

// The mask drops the file type bits and keeps the permissions with the set-id and sticky bits. A
// failed stat is recorded as a test failure and gives 0, since facts starts zeroed.
mode_t ModeOf(const fs::path& file) {
    struct stat facts {};
    EXPECT_EQ(::stat(file.c_str(), &facts), 0);
    return facts.st_mode & 07777;
}

// Two children rewrite the same file at once and send one byte per rewrite, 1 for done. The parent
// then looks up each degree reported done: had one process renamed a copy made before the other's
// update, that degree would show its old transport allowance.
TEST(RewriteSharingTest, TwoProcessesRewritingAtOnceKeepEveryReportedUpdate) {
    TempFolder folder;
    constexpr int kDegrees = 2000;
    WriteBytes(ScaleFilePath(folder.path()), Degrees(kDegrees));
    // Each process rewrites degrees of its own, many times, and reports which it did.
    constexpr int kRounds = 40;
    int reports[2][2];
    pid_t children[2];
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(::pipe(reports[side]), 0);
        children[side] = ::fork();
        ASSERT_NE(children[side], -1);
        if (children[side] == 0) {
            for (int round = 0; round < kRounds; ++round) {
                // Side 0 takes degrees 1 to 40 and side 1 takes 1001 to 1040, so the two never
                // touch the same record, and all lie within the 2000 written.
                const auto degree = static_cast<std::int16_t>(1 + side * 1000 + round);
                // A wait far beyond the program's own, so that a loaded machine (sanitizers, a
                // busy CI) never turns a rewrite away: what is tested is that none is lost.
                const auto error = testing::ProgramRewrite(
                    folder.path(), 1, 1, degree, ValuesWithTransport("P" + std::to_string(side)),
                    std::chrono::minutes(2));
                const char done = error ? 0 : 1;
                // The child leaves by _exit on every path, or it would run on into the parent's
                // checks and the remaining tests.
                if (::write(reports[side][1], &done, 1) != 1) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(reports[side][1]);
    }
    std::vector<std::int16_t> reported;
    for (int side = 0; side < 2; ++side) {
        // The bytes carry no degree: the parent works it out from their order, so this loop must
        // match the child's. Forty bytes fit in a pipe, so side 1 is not held up while side 0 is
        // read.
        for (int round = 0; round < kRounds; ++round) {
            char done = 0;
            // The parent closed its write end before the next fork, so if a child dies early this
            // read returns 0 and fails the test instead of waiting for ever.
            ASSERT_EQ(::read(reports[side][0], &done, 1), 1);
            if (done) reported.push_back(static_cast<std::int16_t>(1 + side * 1000 + round));
        }
        ::close(reports[side][0]);
        int status = 0;
        ::waitpid(children[side], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto level = LevelRecords(ScaleFilePath(folder.path()), 1, 1);
    ASSERT_FALSE(level.error) << DescribeScanError(*level.error);
    // A rewrite replaces a record in place, so the count must not change.
    ASSERT_EQ(level.value.size(), static_cast<std::size_t>(kDegrees));
    for (const auto degree : reported) {
        EXPECT_EQ(level.value.Text(static_cast<std::size_t>(degree - 1), Field::TransportAllowance),
                  degree > 1000 ? "P1" : "P0")
            << "degree " << degree;
    }
    EXPECT_EQ(reported.size(), 2u * kRounds);  // with a wait of minutes, neither is turned away
    EXPECT_FALSE(fs::exists(folder.path() / "2.txt"));
}

TEST(RewriteSharingTest, ARewriteWaitingTooLongIsRefusedAndChangesNothing) {
    TempFolder folder;
    const std::string original = Degrees(2);
    WriteBytes(ScaleFilePath(folder.path()), original);
    // No wait is needed, as nothing else uses this new folder. The lock has to stay held until the
    // rewrite below has given up after its 50 ms.
    const auto held = FolderLock::Take(folder.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    const auto error =
        testing::ProgramRewrite(folder.path(), 1, 1, 1, kValues, std::chrono::milliseconds(50));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, RewriteError(RewriteRefusal{RewriteFault::Busy}));
    EXPECT_EQ(ReadBytes(ScaleFilePath(folder.path())), original);
    // The Arabic text asks the user to try again.
    EXPECT_NE(DescribeRewriteError(*error).find("أعد المحاولة"), std::string::npos);
}

TEST(RewriteSharingTest, ALinkNamedTwoDotTxtIsRemovedNeverWrittenThrough) {
    const std::string original = Degrees(2);
    for (const bool hard : {false, true}) {
        TempFolder folder;
        TempFolder elsewhere;
        const auto scaleFile = ScaleFilePath(folder.path());
        const auto victim = elsewhere.path() / "letter.txt";
        WriteBytes(scaleFile, original);
        WriteBytes(victim, "a letter");
        if (hard) {
            fs::create_hard_link(victim, folder.path() / "2.txt");
        } else {
            fs::create_symlink(victim, folder.path() / "2.txt");
        }
        ASSERT_FALSE(testing::ProgramRewrite(folder.path(), 1, 1, 1, kValues)) << hard;
        // Opening the existing "2.txt" for writing would have changed the letter through either
        // kind of link.
        EXPECT_EQ(ReadBytes(victim), "a letter") << hard;
        // symlink_status does not follow links, so this also fails if the link itself was renamed
        // over the scale file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scaleFile)));
        EXPECT_FALSE(LevelRecords(ScaleFilePath(folder.path()), 1, 1).error);
        // Asked of the link itself, because a plain exists would call a dangling link absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "2.txt")));
    }
    // A link from "2.txt" to the scale file itself.
    TempFolder folder;
    WriteBytes(ScaleFilePath(folder.path()), original);
    // The relative target is resolved from the link's own folder. Writing through this link would
    // destroy the very records being copied, and renaming it would leave "awa" pointing at itself.
    fs::create_symlink("awa", folder.path() / "2.txt");
    ASSERT_FALSE(testing::ProgramRewrite(folder.path(), 1, 1, 1, kValues));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ScaleFilePath(folder.path()))));
    EXPECT_EQ(LevelRecords(ScaleFilePath(folder.path()), 1, 1).value.size(), 2u);
}

TEST(RewriteSharingTest, ALinkedScaleFileIsRewrittenWhereItLiesAndTheLinkStays) {
    TempFolder program;
    TempFolder shared;
    const auto target = shared.path() / "awa";
    WriteBytes(target, Degrees(2));
    fs::create_symlink(target, ScaleFilePath(program.path()));
    ASSERT_FALSE(testing::ProgramRewrite(program.path(), 1, 1, 2, kValues));
    EXPECT_TRUE(fs::is_symlink(ScaleFilePath(program.path())));
    EXPECT_EQ(fs::read_symlink(ScaleFilePath(program.path())), target);
    // Read from the shared folder directly, not through the link; row 1 is degree 2, the one
    // rewritten.
    EXPECT_EQ(LevelRecords(ScaleFilePath(shared.path()), 1, 1).value.Text(1, Field::BaseSalary),
              "3100");
    // Nothing of the rewrite is left in either folder.
    const auto names = [](const fs::path& folder) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename());
        }
        return found;
    };
    EXPECT_EQ(names(program.path()), std::vector<fs::path>{"awa"});
    EXPECT_EQ(names(shared.path()), std::vector<fs::path>{"awa"});
}

TEST(RewriteSharingTest, TheNewFileKeepsTheModeAndAReadOnlyFileIsRefused) {
    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    WriteBytes(scaleFile, Degrees(2));
    ASSERT_EQ(::chmod(scaleFile.c_str(), 0664), 0);
    // Under this mask a file created with 0664 would get only 0600, so the mode survives only if
    // the writer sets it explicitly.
    const mode_t oldMask = ::umask(077);
    // EXPECT, not ASSERT: an ASSERT would return before the old mask is restored, and later tests
    // would inherit 077.
    EXPECT_FALSE(testing::ProgramRewrite(folder.path(), 1, 1, 1, kValues));
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(scaleFile), 0664u);

    // A rename needs write permission on the folder, not on the file it replaces, so the refusal
    // has to come from a look at the file's own mode.
    ASSERT_EQ(::chmod(scaleFile.c_str(), 0444), 0);
    const std::string before = ReadBytes(scaleFile);
    const auto error = testing::ProgramRewrite(folder.path(), 1, 1, 2, kValues);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, RewriteError(RewriteRefusal{RewriteFault::ReadOnly}));
    EXPECT_EQ(ReadBytes(scaleFile), before);
    EXPECT_EQ(ModeOf(scaleFile), 0444u);
    EXPECT_FALSE(fs::exists(folder.path() / "2.txt"));
}

TEST(RewriteSharingTest, EveryWriterKeepsTheExtendedAttributes) {
    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    WriteBytes(scaleFile, Degrees(2));
    constexpr std::string_view kValue = "kept";
    if (::setxattr(scaleFile.c_str(), "user.nuvaro", kValue.data(), kValue.size(), 0) != 0) {
        GTEST_SKIP() << "this file system holds no extended attributes";
    }
    const auto attribute = [&] {
        std::string value(16, '\0');
        const ssize_t size =
            ::getxattr(scaleFile.c_str(), "user.nuvaro", value.data(), value.size());
        // A missing attribute, or one longer than 16 bytes, makes getxattr fail and gives an empty
        // string, which never equals "kept".
        return size < 0 ? std::string() : value.substr(0, static_cast<std::size_t>(size));
    };
    ASSERT_FALSE(testing::ProgramRewrite(folder.path(), 1, 1, 1, kValues));
    EXPECT_EQ(attribute(), kValue);
    // The second writer is called with the file's path instead of its folder, and works on the
    // file the first rewrite already replaced.
    ASSERT_FALSE(RewriteRecord(scaleFile, 1, 1, 2, kValues, {}).error);
    EXPECT_EQ(attribute(), kValue);
}

TEST(RewriteSharingTest, PipesAndDevicesAreNeverReadAsAScaleFile) {
    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    ASSERT_EQ(::mkfifo(scaleFile.c_str(), 0644), 0);  // opening it to read would wait for ever
    EXPECT_FALSE(CanOpenScaleFile(scaleFile));
    EXPECT_EQ(LevelRecords(ScaleFilePath(folder.path()), 1, 1).error,
              ScanError{.fault = ScanFault::NotRegular});
    EXPECT_TRUE(testing::ProgramRewrite(folder.path(), 1, 1, 1, kValues));
    fs::remove(scaleFile);
    // Reached through a link, so the check has to judge what the link leads to, not the name in
    // the folder.
    fs::create_symlink("/dev/zero", scaleFile);  // would never end
    EXPECT_FALSE(CanOpenScaleFile(scaleFile));
    EXPECT_EQ(LevelRecords(ScaleFilePath(folder.path()), 1, 1).error,
              ScanError{.fault = ScanFault::NotRegular});
    fs::remove(scaleFile);
    fs::create_directory(scaleFile);
    EXPECT_FALSE(CanOpenScaleFile(scaleFile));
}

TEST(RewriteSharingTest, AFileThatIsThereButMayNotBeReadSaysSo) {
    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    WriteBytes(scaleFile, Degrees(1));
    ASSERT_EQ(::chmod(scaleFile.c_str(), 0), 0);
    // In a child process, as a user without rights where the test runs as root.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Root reads a file whatever its mode, so the child gives up root first, which it cannot
        // undo; hence the separate process. If that fails, status 2 keeps the test from passing
        // wrongly.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        const auto error = LevelRecords(ScaleFilePath(folder.path()), 1, 1).error;
        ::_exit(error && error->fault == ScanFault::CannotOpen &&
                        DescribeScanError(*error).find("لا تمكن قراءته") != std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed expectation inside the child would not reach the parent's results, so the verdict
    // travels as the exit status; a child ended by a signal counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace nuvaro
