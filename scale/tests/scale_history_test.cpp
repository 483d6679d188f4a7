// The history a writer keeps of the versions it replaces: entries, limits, a restore, and what a
// writer cut off at each step leaves for the next one to put right.
#include "scale/scale_history.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>
#include <set>

#include "tests/support/file_rights.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Record;
using testing::TempFolder;
using testing::WriteBytes;

// A writer cut off after its step `through`: the history's version and pending entry are kept
// (2), and the new file has taken the file's place (3); the steps after it never run.
class CutOff final : public ReplaceHook {
  public:
    // Holds the keeper by reference only, so the keeper must outlive this hook.
    CutOff(HistoryKeeper& keeper, int through) : m_keeper(keeper), m_through(through) {}
    // The keeper's own step runs first and in full, so its kept version and pending entry exist
    // whichever `through` was given. Swapping the two operands would skip that step when `through`
    // is 2. The false result then stops the replacement, and the file keeps its old bytes.
    bool BeforeReplace(const fs::path& file, const fs::path& staged) override {
        return m_keeper.BeforeReplace(file, staged) && m_through == 3;
    }
    // Does not pass the call on to the keeper, so the pending entry stays where it is, as if the
    // process had died right after the replacement.
    void AfterReplace(bool) override {}

  private:
    HistoryKeeper& m_keeper;
    int m_through;
};

// Gives each test a temporary folder of its own, with the scale at "awa" and its history at
// "awa.history". Neither exists until the test writes it. Write runs a replacement under any hook,
// and Change runs a complete one under a new keeper; both return nothing on success, which is why
// the tests use ASSERT_FALSE on them.
class ScaleHistoryTest : public ::testing::Test {
  protected:
    fs::path Scale() const { return m_folder.path() / "awa"; }
    fs::path Folder() const { return m_folder.path() / "awa.history"; }
    // The file's contents replaced by `bytes`, the change kept as the command `command`.
    std::optional<RewriteError> Write(const std::string& bytes, ReplaceHook& hook,
                                      const fs::path& file = {}) const {
        // An empty `file` stands for the fixture's scale. The callback hands over all the bytes in
        // one call and turns a failed write into a refusal, so ReplaceFileBytes learns that the
        // new contents are incomplete.
        return ReplaceFileBytes(
            file.empty() ? Scale() : file,
            [&](const std::function<bool(std::string_view)>& write) -> std::optional<RewriteError> {
                if (!write(bytes)) return RewriteRefusal{};
                return std::nullopt;
            },
            {.hook = &hook});
    }
    std::optional<RewriteError> Change(const std::string& bytes, const std::string& command,
                                       HistoryLimits limits = {}) const {
        // Each change gets a new keeper, as each run of a command would, so nothing but the disk
        // carries the history from one change to the next.
        HistoryKeeper keeper(command, "amal", limits);
        const auto error = Write(bytes, keeper);
        // The keeper tells why it refused, as the tool says it.
        if (keeper.Refusal()) return RewriteError(*keeper.Refusal());
        return error;
    }
    // ReadHistory also clears up the folder it reads. Tests that look at the folder's names after
    // an interruption therefore call this first and Names second.
    std::vector<std::uint64_t> Numbers() const {
        std::vector<std::uint64_t> numbers;
        for (const HistoryEntry& entry : ReadHistory(Scale()).entries) {
            numbers.push_back(entry.number);
        }
        return numbers;
    }
    // The names in the history folder.
    std::set<std::string> Names() const {
        // A set makes the comparison independent of the order in which the directory is listed.
        // The iterator throws when the folder does not exist, so a history must have been made
        // before this is called.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The three contents are built so that their differences can be counted by hand. First to
    // second alters one value, 100 to 150, in one record, and leaves the length as it was. Second
    // to third keeps 1/1/1, drops 1/1/2 and adds 2/3/2 and 2/3/3.
    const std::string kFirst =
        Record("1", "1", "1", "100", "90") + Record("1", "1", "2", "110", "99");
    const std::string kSecond =
        Record("1", "1", "1", "150", "90") + Record("1", "1", "2", "110", "99");
    const std::string kThird = Record("1", "1", "1", "150", "90") +
                               Record("2", "3", "2", "110", "99") +
                               Record("2", "3", "3", "120", "99");

  private:
    TempFolder m_folder;
};

TEST_F(ScaleHistoryTest, EachChangeKeepsTheVersionItReplacedWithItsEntry) {
    WriteBytes(Scale(), kFirst);
    ASSERT_FALSE(Change(kSecond, "nuvaro-scale set awa --base 150"));
    ASSERT_FALSE(Change(kThird, "nuvaro-scale from-csv\tin.csv -o awa"));
    const History history = ReadHistory(Scale());
    ASSERT_FALSE(history.fault);
    ASSERT_EQ(history.entries.size(), 2U);
    const HistoryEntry& first = history.entries[0];
    EXPECT_EQ(first.number, 1U);
    EXPECT_EQ(first.user, "amal");
    EXPECT_EQ(first.command, "nuvaro-scale set awa --base 150");
    EXPECT_EQ(first.recordsBefore, 2U);
    EXPECT_EQ(first.recordsAfter, 2U);
    // Only the record 1/1/1 differs between the two contents, so one level is touched and one
    // record changed.
    EXPECT_EQ(first.summary, (ChangeSummary{.levels = 1, .added = 0, .removed = 0, .changed = 1}));
    EXPECT_EQ(first.bytes, kFirst.size());
    // What the first change wrote is what the second one replaced, so the fingerprint in entry 1
    // must match the kept version 2.
    EXPECT_EQ(first.after, FingerprintOf(*history.VersionOf(2)));
    const HistoryEntry& second = history.entries[1];
    EXPECT_EQ(second.command, "nuvaro-scale from-csv\tin.csv -o awa");  // a TAB, kept
    EXPECT_EQ(second.recordsAfter, 3U);
    // The record 1/1/2 went and 2/3/2 and 2/3/3 came: two added, one removed, none changed, in two
    // levels.
    EXPECT_EQ(second.summary, (ChangeSummary{.levels = 2, .added = 2, .removed = 1, .changed = 0}));
    EXPECT_EQ(second.after, FingerprintOf(Scale()));
    // The entry's time is in whole seconds since the epoch. A minute either way leaves room for a
    // slow run.
    EXPECT_LE(std::abs(second.time - std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count()),
              60);
    // Each version is the file as it stood; the change after the last is the file itself.
    EXPECT_EQ(ReadBytes(*history.VersionOf(1)), kFirst);
    EXPECT_EQ(ReadBytes(*history.VersionOf(2)), kSecond);
    EXPECT_EQ(history.AfterOf(1), history.VersionOf(2));
    EXPECT_EQ(history.AfterOf(2), history.file);
    EXPECT_FALSE(history.VersionOf(3));
    // A finished change leaves neither a pending entry nor a staged file in the folder.
    EXPECT_EQ(Names(), (std::set<std::string>{"index", "awa.1", "awa.2"}));
}

TEST_F(ScaleHistoryTest, TheVersionKeptIsTheOldFileItselfWhereLinksArePossible) {
    WriteBytes(Scale(), kFirst);
    // This second name is made before the change and goes on pointing at the old file once "awa"
    // names the new one, so it can identify the old file afterwards.
    const fs::path other = Scale().parent_path() / "other";
    std::error_code error;
    // The overload with an error code does not throw, so a file system without hard links leads to
    // a skip instead of a failure.
    fs::create_hard_link(Scale(), other, error);
    if (error) GTEST_SKIP() << "this file system has no hard links: versions are copies here";
    ASSERT_FALSE(Change(kSecond, "set"));
    // No copy was made: the old bytes lie once on the disk, under both names.
    EXPECT_TRUE(fs::equivalent(Folder() / "awa.1", other));
    EXPECT_FALSE(fs::equivalent(Scale(), other));
}

TEST_F(ScaleHistoryTest, TheLimitsDropTheOldestAndNeverTheVersionJustKept) {
    struct Case {
        const char* what;
        HistoryLimits limits;
        std::vector<std::uint64_t> kept;
    };
    // Four changes give the versions 1 to 4, all of the same length. Two versions leave 3 and 4.
    // Room for exactly three leaves 2, 3 and 4, so a total equal to the limit is still allowed.
    // Ten bytes are less than one version, yet 4 stays, as the version just kept is exempt.
    for (const Case& c : {Case{"two versions", {.versions = 2}, {3, 4}},
                          Case{"bytes for three of them", {.bytes = 3 * kFirst.size()}, {2, 3, 4}},
                          Case{"fewer bytes than one", {.versions = 100, .bytes = 10}, {4}}}) {
        SCOPED_TRACE(c.what);
        // Without a history folder the numbers start again at 1, which the expected numbers of
        // each case rely on.
        fs::remove_all(Folder());
        WriteBytes(Scale(), kFirst);
        for (const std::string* bytes : {&kSecond, &kFirst, &kSecond, &kFirst}) {
            ASSERT_FALSE(Change(*bytes, "set", c.limits));
        }
        EXPECT_EQ(Numbers(), c.kept);
        // The files must go together with their entries: a version dropped from the index may not
        // stay on the disk.
        std::set<std::string> names{"index"};
        for (const std::uint64_t number : c.kept) names.insert("awa." + std::to_string(number));
        EXPECT_EQ(Names(), names);
    }
}

TEST_F(ScaleHistoryTest, ARestoreGivesBackTheBytesAndIsAChangeItself) {
    const std::string odd = kFirst + "1\n1\r2\r\n";  // lone line ends and a cut-off record
    WriteBytes(Scale(), odd);
    ASSERT_FALSE(Change(kSecond, "set"));
    HistoryKeeper keeper("restore awa 1", "amal");
    // The restore runs under a keeper like any other change, so the contents it replaces, kSecond,
    // become version 2 while version 1 stays.
    ASSERT_FALSE(RestoreVersion(Scale(), 1, {.hook = &keeper}));
    EXPECT_EQ(ReadBytes(Scale()), odd);
    const History history = ReadHistory(Scale());
    ASSERT_EQ(history.entries.size(), 2U);
    EXPECT_EQ(history.entries[1].command, "restore awa 1");
    EXPECT_EQ(ReadBytes(*history.VersionOf(2)), kSecond);
    // A file with faults has no counts, but is kept all the same.
    EXPECT_EQ(history.entries[1].recordsAfter, std::nullopt);
    // A summary compares both sides, so one side that cannot be counted is enough to leave it out.
    // The count before is still known, from the two records of kSecond.
    EXPECT_EQ(history.entries[1].summary, std::nullopt);
    EXPECT_EQ(history.entries[1].recordsBefore, 2U);

    HistoryKeeper none("restore awa 9", "amal");
    // The refusal comes before anything is touched: the file keeps its bytes and the history gains
    // no entry.
    EXPECT_EQ(RestoreVersion(Scale(), 9, {.hook = &none}),
              RewriteError(RewriteRefusal{.fault = RewriteFault::NoSuchVersion}));
    EXPECT_EQ(ReadBytes(Scale()), odd);
    EXPECT_EQ(ReadHistory(Scale()).entries.size(), 2U);
}

TEST_F(ScaleHistoryTest, WhatACutOffWriterLeftIsPutRightByTheNextOne) {
    struct Case {
        const char* what;
        int through;                      // the last step the writer made
        std::string file;                 // what the file holds then
        std::vector<std::uint64_t> kept;  // after the next reader
    };
    // In both cases the change to kFirst is to become entry 2. Stopped after step 2, the file
    // still holds kSecond, so the change never happened and only entry 1 remains. Stopped after
    // step 3, the file already holds kFirst, so entry 2 must be completed or the replaced version
    // would be lost to the history.
    for (const Case& c : {Case{"before the new file took the name", 2, kSecond, {1}},
                          Case{"before the index had the entry", 3, kFirst, {1, 2}}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        WriteBytes(Scale(), kFirst);
        ASSERT_FALSE(Change(kSecond, "set"));
        HistoryKeeper keeper("cut off", "amal");
        CutOff cutOff(keeper, c.through);
        // The result is not checked because it differs by case: with 2 the hook refuses the
        // replacement, with 3 it goes through.
        Write(kFirst, cutOff);
        EXPECT_EQ(ReadBytes(Scale()), c.file);
        // The pending entry and the version are there in both cases, so the history folder looks
        // alike; the contents of the scale are what tells them apart.
        EXPECT_TRUE(fs::exists(Folder() / "pending"));
        EXPECT_TRUE(fs::exists(Folder() / "awa.2"));
        // This read settles the interrupted change. The names are checked only afterwards, when
        // "pending" must be gone, and "awa.2" too if its change never happened.
        EXPECT_EQ(Numbers(), c.kept);
        std::set<std::string> names{"index"};
        for (const std::uint64_t number : c.kept) names.insert("awa." + std::to_string(number));
        EXPECT_EQ(Names(), names);
        // The next change goes on from there.
        ASSERT_FALSE(Change(kThird, "next"));
        // Numbering follows the last entry that was kept: 2 is used again after the change that
        // never happened, and 3 follows the one that was completed.
        EXPECT_EQ(Numbers().back(), c.kept.back() + 1);
    }
}

TEST_F(ScaleHistoryTest, StrayFilesAndEntriesWithoutTheirVersionGo) {
    WriteBytes(Scale(), kFirst);
    ASSERT_FALSE(Change(kSecond, "set"));
    ASSERT_FALSE(Change(kFirst, "set"));
    // Entry 1 now has no version to give back, so the next read has to drop it and leave entry 2
    // alone.
    fs::remove(Folder() / "awa.1");
    // These names follow the history's own patterns but belong to no entry: a version number never
    // reached, and staged files of an interrupted writer.
    for (const char* stray : {"awa.7", "index.new", "pending.new", "awa.3.new"}) {
        WriteBytes(Folder() / stray, "x");
    }
    // A name outside those patterns belongs to somebody else and must survive the clearing up.
    WriteBytes(Folder() / "notes.txt", "a clerk's own");
    EXPECT_EQ(Numbers(), std::vector<std::uint64_t>{2});
    EXPECT_EQ(Names(), (std::set<std::string>{"index", "awa.2", "notes.txt"}));
}

TEST_F(ScaleHistoryTest, AHistoryThatCannotBeWrittenChangesNothing) {
    WriteBytes(Scale(), kFirst);
    // A plain file under the folder's name keeps the history folder from being made. The change
    // has to be refused before the scale is replaced, as its old version could not be kept.
    WriteBytes(Folder(), "a file in the history's place");
    EXPECT_EQ(Change(kSecond, "set"),
              RewriteError(RewriteRefusal{.fault = RewriteFault::NoHistory}));
    EXPECT_EQ(ReadBytes(Scale()), kFirst);
    fs::remove(Folder());

    ASSERT_FALSE(Change(kSecond, "set"));
    // An index that cannot be read is reported and not started afresh, which would cut the
    // versions already kept off from their entries.
    WriteBytes(Folder() / "index", "not an index\n");
    EXPECT_EQ(Change(kFirst, "set"),
              RewriteError(RewriteRefusal{.fault = RewriteFault::HistoryDamaged}));
    EXPECT_EQ(ReadBytes(Scale()), kSecond);
    EXPECT_EQ(ReadHistory(Scale()).fault, HistoryFault::Damaged);
    // Just "awa" and "awa.history" are left, so the refused change took its staged file away
    // again. The empty braces make the end iterator.
    EXPECT_EQ(std::distance(fs::directory_iterator(Scale().parent_path()), {}), 2);

    // Versions whose index was lost are no leftovers to take away.
    fs::remove(Folder() / "index");
    EXPECT_EQ(Change(kFirst, "set"),
              RewriteError(RewriteRefusal{.fault = RewriteFault::HistoryDamaged}));
    EXPECT_EQ(ReadHistory(Scale()).fault, HistoryFault::Damaged);
    // Taking a missing index for an empty history would make "awa.1" a stray and delete the last
    // copy of the old contents.
    EXPECT_EQ(Names(), std::set<std::string>{"awa.1"});
}

#ifndef _WIN32
TEST_F(ScaleHistoryTest, AReadOnlyHistoryRefusesTheChange) {
    WriteBytes(Scale(), kFirst);
    ASSERT_FALSE(Change(kSecond, "set"));
    // Without the write right no name can be added to or removed from the folder, while its index
    // and versions can still be read.
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    // In a process of its own that the folder's mode binds, even as root.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The exit code carries the outcome to the parent: 0 for the expected refusal, 1 for any
        // other result, 2 when the test cannot be made. `_exit` ends the child here, without the
        // fixture's clean-up, which would delete the folder the parent still uses.
        if (!testing::GiveUpFileRightsOverride()) ::_exit(2);
        ::_exit(Change(kFirst, "set") ==
                        RewriteError(RewriteRefusal{.fault = RewriteFault::NoHistory})
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The rights are given back before the first check that can end the test, so that the folder
    // can be read below and removed at the end.
    fs::permissions(Folder(), fs::perms::owner_all);
    // An exit code has a meaning only if the child exited by itself; one ended by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the rights to override modes cannot be given up";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(Scale()), kSecond);
    EXPECT_EQ(ReadHistory(Scale()).entries.size(), 1U);
    EXPECT_EQ(Names(), (std::set<std::string>{"index", "awa.1"}));
}

TEST_F(ScaleHistoryTest, AHistoryOnAnotherDeviceKeepsCopies) {
    // The history folder a link to a folder in memory, where no hard link can reach.
    std::error_code error;
    // The process number in the name keeps test runs at the same time apart.
    const fs::path memory = fs::path("/dev/shm") / ("nuvaro-history-" + std::to_string(::getpid()));
    if (!fs::create_directory(memory, error) ||
        fs::status(memory).type() != fs::file_type::directory) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    struct stat place {};
    struct stat there {};
    ::stat(Scale().parent_path().c_str(), &place);
    ::stat(memory.c_str(), &there);
    // On a single device a hard link would succeed, and the copying would not be tested at all.
    if (place.st_dev == there.st_dev) {
        fs::remove_all(memory);
        GTEST_SKIP() << "/dev/shm lies on the device of the temporary folder";
    }
    fs::create_directory_symlink(memory, Folder());
    WriteBytes(Scale(), kFirst);
    // Results are collected first and checked after the folder in memory is removed. An ASSERT
    // here would return early and leave that folder behind, as the temporary folder holds only the
    // link to it.
    const bool changed = !Change(kSecond, "set") && !Change(kFirst, "set");
    const History history = ReadHistory(Scale());
    const std::string first = ReadBytes(memory / "awa.1");
    const std::string second = ReadBytes(memory / "awa.2");
    const auto names = Names();
    fs::remove_all(memory);
    EXPECT_TRUE(changed);
    EXPECT_EQ(first, kFirst);
    EXPECT_EQ(second, kSecond);
    EXPECT_EQ(history.entries.size(), 2U);
    EXPECT_EQ(names, (std::set<std::string>{"index", "awa.1", "awa.2"}));
}

TEST_F(ScaleHistoryTest, TheHistoryOfALinkedFileLiesBesideTheFileItPointsAt) {
    const fs::path etc = Scale().parent_path() / "etc";
    fs::create_directory(etc);
    WriteBytes(etc / "awa", kFirst);
    fs::create_symlink(etc / "awa", Scale());
    ASSERT_FALSE(Change(kSecond, "set"));
    // The rewrite goes through to the file pointed at. Replacing the name "awa" itself would have
    // turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(Scale()));
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_EQ(ReadBytes(etc / "awa.history" / "awa.1"), kFirst);
    // Reading by the link's name follows it as well and finds the history beside the target.
    EXPECT_EQ(ReadHistory(Scale()).entries.size(), 1U);
}
#endif

TEST_F(ScaleHistoryTest, AFileWithAnArabicNameInAnArabicFolderHasItsHistory) {
    const fs::path folder = Scale().parent_path() / fs::path(u8"سلم الرواتب");
    fs::create_directory(folder);
    const fs::path file = folder / fs::path(u8"سلم");
    WriteBytes(file, kFirst);
    HistoryKeeper keeper("set", "amal");
    // The path is passed on explicitly, since Write would otherwise change the fixture's "awa".
    ASSERT_FALSE(Write(kSecond, keeper, file));
    const History history = ReadHistory(file);
    ASSERT_EQ(history.entries.size(), 1U);
    // The suffixes are added to the Arabic name itself; a detour through a narrower character set
    // could lose its letters.
    EXPECT_EQ(*history.VersionOf(1), folder / fs::path(u8"سلم.history") / fs::path(u8"سلم.1"));
    EXPECT_EQ(ReadBytes(*history.VersionOf(1)), kFirst);
}

TEST_F(ScaleHistoryTest, TheWindowsRewriteKeepsNoHistory) {
    WriteBytes(Scale(), kFirst);
    ASSERT_FALSE(testing::ProgramRewrite(Scale().parent_path(), 1, 1, 1, testing::NewValues()));
    // The file must really have changed, or the missing history folder would prove nothing.
    EXPECT_NE(ReadBytes(Scale()), kFirst);
    EXPECT_FALSE(fs::exists(Folder()));
}

}  // namespace
}  // namespace nuvaro
