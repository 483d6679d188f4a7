// The record rewrite killed at many points of its run, from before "2.txt" exists to after the
// rename, and failing halfway through its writing: the folder always holds the whole old scale
// file or the whole new one. These need POSIX processes and limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "scale/record_rewrite.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

using testing::ReadBytes;
using testing::Record;
using testing::TempFolder;
using testing::WriteBytes;
const NewFieldValues kValues = testing::NewValues();

TEST(RewriteFaultInjectionTest, AKilledRewriteLeavesTheOldOrTheNewScaleFile) {
    std::string original;
    for (int degree = 1; degree <= 20000; ++degree) {
        original +=
            Record("1", std::to_string(degree % 7), std::to_string(degree % 500), "100", "90");
    }
    TempFolder reference;
    WriteBytes(ScaleFilePath(reference.path()), original);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(testing::ProgramRewrite(reference.path(), 1, 3, 10, kValues));
    const auto duration = std::chrono::steady_clock::now() - started;
    const std::string rewritten = ReadBytes(ScaleFilePath(reference.path()));
    ASSERT_NE(rewritten, original);

    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    int killedBefore = 0;
    int killedAfter = 0;
    constexpr int kPoints = 60;
    for (int point = 0; point <= kPoints; ++point) {
        WriteBytes(scaleFile, original);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) ::_exit(testing::ProgramRewrite(folder.path(), 1, 3, 10, kValues) ? 1 : 0);
        // From at once to twice the time a whole rewrite takes.
        std::this_thread::sleep_for(duration * 2 * point / kPoints);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string left = ReadBytes(scaleFile);
        ASSERT_TRUE(left == original || left == rewritten) << "killed at point " << point;
        (left == original ? killedBefore : killedAfter) += 1;
    }
    // A "2.txt" left by a killed run is simply written anew.
    WriteBytes(scaleFile, original);
    ASSERT_FALSE(testing::ProgramRewrite(folder.path(), 1, 3, 10, kValues));
    EXPECT_EQ(ReadBytes(scaleFile), rewritten);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "2.txt"));
    std::cout << "old scale file after " << killedBefore << " kills, new after " << killedAfter
              << "\n";
}

TEST(RewriteFaultInjectionTest, AWriteThatFailsMidwayLeavesTheScaleFileWhole) {
    TempFolder folder;
    const auto scaleFile = ScaleFilePath(folder.path());
    std::string original;
    for (int degree = 1; degree <= 20; ++degree) {
        original += Record("1", "1", std::to_string(degree), "100", "90");
    }
    WriteBytes(scaleFile, original);
    // A child process whose files may not grow past 300 bytes: writing "2.txt" fails halfway,
    // even for root.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto error = testing::ProgramRewrite(folder.path(), 1, 1, 20, kValues);
        ::_exit(error && *error == RewriteError(RewriteRefusal{RewriteFault::CannotWrite}) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes(scaleFile), original);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "2.txt"));
}

}  // namespace
}  // namespace nuvaro
