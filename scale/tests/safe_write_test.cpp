// The one writer of every file: what it takes away beside its target, and the targets it
// writes straight.
#include "scale/safe_write.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scale/system_calls.h"
#include "tests/support/scale_fixture.h"

namespace nuvaro {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool Write(const fs::path& target, std::string_view bytes, const SafeWriteOptions& options) {
    return !WriteSafely(
        target, [&](const ByteSink& write) { return write(bytes); }, options);
}

TEST(SafeWriteTest, OnlyLeftoversOfTheWritersOwnKindAreTakenAway) {
    TempFolder folder;
    // Left by writers that were cut off: the tool's for "awa", the export's of this version
    // and of earlier ones.
    const std::set<std::string> toolLeftovers{".awa.Ab12Cd.tmp", ".awa.zzzzzz.tmp"};
    const std::set<std::string> exportLeftovers{"~nuvaro-Xy12Zq.tmp", "~nuvaro-1234567890.tmp"};
    // The user's own files, and the new files of other targets.
    const std::set<std::string> kept{
        ".awa.backup",  ".awa.backup1.tmp", ".awa.ab-12c.tmp",   ".awa.Ab12C.tmp",    ".awa.Ab12Cd",
        ".list.Ab12Cd", "~nuvaro-.tmp",     "~nuvaro-notes.txt", "nuvaro-Ab12Cd.tmp", "awa.Ab12Cd"};
    for (const auto& set : {toolLeftovers, exportLeftovers, kept}) {
        for (const auto& name : set) WriteBytes(folder.path() / name, name);
    }
    ASSERT_TRUE(Write(folder.path() / "awa", "scale", {.staging = Staging::OwnTemporary}));
    std::set<std::string> expected = kept;
    expected.insert(exportLeftovers.begin(), exportLeftovers.end());
    expected.insert("awa");
    EXPECT_EQ(Names(folder.path()), expected);

    ASSERT_TRUE(Write(folder.path() / "list.txt", "list",
                      {.links = LinkPolicy::ReplaceName, .staging = Staging::ExportTemporary}));
    for (const auto& name : exportLeftovers) expected.erase(name);
    expected.insert("list.txt");
    EXPECT_EQ(Names(folder.path()), expected);
    for (const auto& name : kept) EXPECT_EQ(ReadBytes(folder.path() / name), name);
}

TEST(SafeWriteTest, ADeviceIsWrittenStraightAndAFileOfADevicesNameOnlyWhereItIsOne) {
    TempFolder folder;
    const std::string bytes = "1\r\n2\r\n";
#ifdef _WIN32
    // Windows gives these names to devices in every folder, whatever their extension; the
    // console and the serial port, which a machine or its user may lack, are only named.
    EXPECT_TRUE(NamesDevice("con"));
    EXPECT_TRUE(NamesDevice(folder.path() / "CON .csv"));
    EXPECT_TRUE(NamesDevice(folder.path() / "AUX"));
    const fs::path devices[] = {"NUL", folder.path() / "nul.txt"};
    const fs::path files[] = {folder.path() / "null", folder.path() / "nul-list.csv"};
#else
    fs::create_symlink("/dev/null", folder.path() / "to-null");
    const fs::path devices[] = {"/dev/null", folder.path() / "to-null"};
    // On POSIX these are names like any other.
    const fs::path files[] = {folder.path() / "NUL", folder.path() / "con.txt"};
#endif
    for (const auto& device : devices) {
        EXPECT_TRUE(NamesDevice(device)) << device;
        EXPECT_TRUE(Write(device, bytes, {.devices = DevicePolicy::WriteStraight})) << device;
    }
    EXPECT_FALSE(NamesDevice(folder.path()));
    for (const auto& file : files) {
        EXPECT_FALSE(NamesDevice(file)) << file;
        ASSERT_TRUE(Write(file, bytes, {.devices = DevicePolicy::WriteStraight})) << file;
        EXPECT_FALSE(NamesDevice(file)) << file;
        EXPECT_EQ(ReadBytes(file), bytes) << file;
    }
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.path() / "to-null")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A writer that may not write straight leaves the device alone.
    EXPECT_EQ(WriteSafely("/dev/null", [](const ByteSink& write) { return write("x"); }, {}),
              WriteFault::NotAFile);
#endif
}

#ifndef _WIN32
TEST(SafeWriteTest, ALeftoverNameThatIsALinkOrAFolderStays) {
    TempFolder folder;
    TempFolder elsewhere;
    const auto letter = elsewhere.path() / "letter";
    WriteBytes(letter, "a letter");
    fs::create_symlink(letter, folder.path() / "~nuvaro-Ab12Cd.tmp");
    fs::create_directory(folder.path() / "~nuvaro-Zq12Xy.tmp");
    ASSERT_TRUE(Write(folder.path() / "list.txt", "list",
                      {.links = LinkPolicy::ReplaceName, .staging = Staging::ExportTemporary}));
    EXPECT_EQ(Names(folder.path()),
              (std::set<std::string>{"list.txt", "~nuvaro-Ab12Cd.tmp", "~nuvaro-Zq12Xy.tmp"}));
    EXPECT_EQ(ReadBytes(letter), "a letter");
}
#endif

}  // namespace
}  // namespace nuvaro
