// The record rewrite killed at many points of its run, from before "2.txt" exists to after the
// rename, and failing halfway through its writing: the folder always holds the whole old scale
// file or the whole new one. These need POSIX processes and limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "scale/record_rewrite.h"
#include "scale/safe_write.h"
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
        // From at once to twice the time a whole rewrite takes; the last is let end, however
        // slow the machine, so that the new file is met once at least.
        if (point < kPoints) {
            std::this_thread::sleep_for(duration * 2 * point / kPoints);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string left = ReadBytes(scaleFile);
        ASSERT_TRUE(left == original || left == rewritten) << "killed at point " << point;
        (left == original ? killedBefore : killedAfter) += 1;
    }
    // A rewrite killed at once never got far; one let end put the new file in place.
    EXPECT_GT(killedBefore, 0);
    EXPECT_GT(killedAfter, 0);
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

// The names in the folder but the target's: the new files writers left there.
std::vector<std::string> Leftovers(const std::filesystem::path& folder,
                                   const std::filesystem::path& target) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != target.filename()) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

TEST(RewriteFaultInjectionTest, KilledWritersLeaveNothingOnceTheNextWriteIsDone) {
    // Written 64 KiB at a time, so that a kill often falls while the new file is written.
    const std::string chunk(std::size_t{1} << 16, 'x');
    constexpr int kChunks = 64;
    const auto contents = [&](const ByteSink& write) {
        for (int i = 0; i < kChunks; ++i) {
            if (!write(chunk)) return false;
        }
        return true;
    };
    struct Kind {
        const char* name;
        SafeWriteOptions options;
    };
    const std::array<Kind, 2> kinds{
        Kind{"the tool's",
             {.links = LinkPolicy::ReplaceLinkedFile, .staging = Staging::OwnTemporary}},
        Kind{"the export's",
             {.links = LinkPolicy::ReplaceName, .staging = Staging::ExportTemporary}},
    };
    std::mt19937 draw(std::random_device{}());
    for (const Kind& kind : kinds) {
        TempFolder folder;
        const auto target = folder.path() / "awa";
        const auto started = std::chrono::steady_clock::now();
        ASSERT_FALSE(WriteSafely(target, contents, kind.options)) << kind.name;
        const auto duration = std::chrono::steady_clock::now() - started;
        std::uniform_int_distribution<long long> moment(0, 2 * duration.count());

        // A writer stopped halfway holds the folder: another write waits for it and takes
        // nothing of its away; killed, it leaves its new file.
        int halfway[2];
        int hold[2];
        ASSERT_EQ(::pipe(halfway), 0);
        ASSERT_EQ(::pipe(hold), 0);
        const pid_t stopped = ::fork();
        ASSERT_NE(stopped, -1);
        if (stopped == 0) {
            static_cast<void>(WriteSafely(
                target,
                [&](const ByteSink& write) {
                    char byte = 0;
                    return write(chunk) && ::write(halfway[1], &byte, 1) == 1 &&
                           ::read(hold[0], &byte, 1) == 1;
                },
                kind.options));
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(halfway[0], &byte, 1), 1);
        SafeWriteOptions impatient = kind.options;
        impatient.lockWait = std::chrono::milliseconds(50);
        EXPECT_EQ(WriteSafely(target, contents, impatient), WriteFault::Busy) << kind.name;
        EXPECT_EQ(Leftovers(folder.path(), target).size(), 1u) << kind.name;
        ::kill(stopped, SIGKILL);
        ::waitpid(stopped, nullptr, 0);
        for (const int end : {halfway[0], halfway[1], hold[0], hold[1]}) ::close(end);
        EXPECT_EQ(Leftovers(folder.path(), target).size(), 1u) << kind.name;

        // Writers killed at any moment, from at once to twice a whole write.
        for (int round = 0; round < 20; ++round) {
            const pid_t child = ::fork();
            ASSERT_NE(child, -1);
            if (child == 0) ::_exit(WriteSafely(target, contents, kind.options) ? 1 : 0);
            std::this_thread::sleep_for(std::chrono::steady_clock::duration(moment(draw)));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ASSERT_FALSE(WriteSafely(
            target, [](const ByteSink& write) { return write("last"); }, kind.options))
            << kind.name;
        EXPECT_EQ(ReadBytes(target), "last") << kind.name;
        EXPECT_EQ(Leftovers(folder.path(), target), std::vector<std::string>()) << kind.name;
    }
}

}  // namespace
}  // namespace nuvaro
