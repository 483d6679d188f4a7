// The calls where Windows and POSIX differ, each held to the same promise on either system.
#include "scale/system_calls.h"

#include <gtest/gtest.h>

#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A folder with an Arabic name, as an administration may call its shared folder.
fs::path ArabicFolder(const TempFolder& temp) {
    // The u8 literal makes the path from UTF-8, whatever code page the system uses for narrow
    // names.
    fs::path folder = temp.path() / fs::path(u8"سلم الرواتب");
    fs::create_directory(folder);
    return folder;
}

TEST(FolderLockTest, KeepsEveryOtherTakerOutUntilItIsReleased) {
    const TempFolder temp;
    const fs::path folder = ArabicFolder(temp);
    // The optional owns the lock: it is held until `reset` below, and a temporary result is
    // released at the end of its own statement.
    std::optional<FolderLock> held = FolderLock::Take(folder, milliseconds(0));
    ASSERT_TRUE(held);
    // The second taker is in the same process, so the lock has to keep out more than other
    // processes. After its 50 milliseconds of waiting it gets nothing.
    EXPECT_FALSE(FolderLock::Take(folder, milliseconds(50)));
    // This is the parent of the locked folder, so a lock covers one folder and not the tree around
    // it.
    EXPECT_TRUE(FolderLock::Take(temp.path(), milliseconds(0)));  // another folder is free
    held.reset();
    EXPECT_TRUE(FolderLock::Take(folder, milliseconds(0)));
    // Nothing of the lock is left behind for a user to see.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
}

TEST(FolderLockTest, AFolderThatIsNotThereCannotBeLocked) {
    const TempFolder temp;
    EXPECT_FALSE(FolderLock::Take(temp.path() / "none", milliseconds(0)));
}

TEST(CreateFileLikeTest, MakesOnlyANewFileAndNeverOpensAnExistingName) {
    const TempFolder temp;
    const fs::path folder = ArabicFolder(temp);
    const fs::path file = folder / "awa";
    WriteBytes(file, "old\r\n");
    // The existing file serves both as the new name and as the model. Refusing is not enough: its
    // old bytes must not have been emptied either.
    EXPECT_FALSE(CreateFileLike(file, file));
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    const fs::path staged = folder / "2.txt";
    {
        // The inner block closes the file before it is read back and moved, since Windows may
        // refuse to rename a file that is still open.
        const FilePtr made = CreateFileLike(staged, file);
        ASSERT_TRUE(made);
        ASSERT_GE(std::fputs("new\r\n", made.get()), 0);
        EXPECT_TRUE(FlushToDisk(made.get()));
    }
    EXPECT_EQ(ReadBytes(staged), "new\r\n");  // bytes as written: no CR added on Windows
    // Unlike the creation above, the move does take over a name in use, and the staged name is
    // gone afterwards.
    ASSERT_TRUE(MoveFileOver(staged, file));
    EXPECT_EQ(ReadBytes(file), "new\r\n");
    EXPECT_FALSE(fs::exists(staged));
}

TEST(MayReplaceTest, AFileMarkedReadOnlyIsNotReplaced) {
    const TempFolder temp;
    const fs::path file = temp.path() / "awa";
    EXPECT_FALSE(MayReplace(file));  // none there
    WriteBytes(file, "1\r\n");
    EXPECT_TRUE(MayReplace(file));
    // All three write bits go, which is what Windows shows as its read-only mark.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(MayReplace(file));
    // Windows does not delete a read-only file, so the right is given back for the temporary
    // folder's clean-up.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

TEST(OpenForWritingTest, MakesOrEmptiesAFileWhateverItsName) {
    const TempFolder temp;
    const fs::path file = ArabicFolder(temp) / fs::path(u8"سلم.csv");
    // The old text is longer than the new one, so a file that was not emptied would show its tail.
    WriteBytes(file, "a long old text");
    {
        const FilePtr out = OpenForWriting(file);
        ASSERT_TRUE(out);
        std::fputs("x\n", out.get());
    }
    EXPECT_EQ(ReadBytes(file), "x\n");
}

TEST(LinkFileTest, GivesAFileASecondNameAndNeverTakesOneInUse) {
    const TempFolder temp;
    const fs::path folder = ArabicFolder(temp);
    const fs::path file = folder / fs::path(u8"سلم");
    WriteBytes(file, "old");
    WriteBytes(folder / "taken", "keep");
    ASSERT_TRUE(LinkFile(file, folder / "second"));
    EXPECT_TRUE(fs::equivalent(file, folder / "second"));
    // A link never replaces: the name in use stays with its own file and contents, in contrast to
    // MoveFileOver.
    EXPECT_FALSE(LinkFile(file, folder / "taken"));
    EXPECT_EQ(ReadBytes(folder / "taken"), "keep");
    EXPECT_FALSE(LinkFile(folder / "none", folder / "third"));
}

TEST(CurrentUserNameTest, NamesTheUserInPrintableText) {
    const std::string name = CurrentUserName();
    EXPECT_FALSE(name.empty());
    // A TAB or a line end in the name would break up text kept in lines and columns.
    EXPECT_EQ(name.find_first_of("\t\r\n"), std::string::npos) << name;
}

}  // namespace
}  // namespace nuvaro
