#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The few calls where Windows and POSIX differ, each with a form for either system.
namespace nuvaro {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

enum class OpenFault {
    Missing,     // nothing of that name
    CannotOpen,  // it is there, but may not be opened for reading
    NotRegular,  // a folder, a pipe, a device: nothing a scale file can be
};

/// @brief Opens a regular file for reading, links followed. Never blocks: a pipe or a device
/// is refused before anything is read from it.
std::variant<FilePtr, OpenFault> OpenRegularFile(const std::filesystem::path& path);

/// @brief Standard output and error carry the bytes written to them, lines of UTF-8 text
/// included: Windows adds no CR before each LF, and its console shows the text as UTF-8.
void PrepareStandardStreams();

/// @brief A write past the file-size limit of the process (`ulimit -f`) fails with its error,
/// as on a full disk, instead of ending the process: the writer then refuses as it always does
/// (the old file kept, its new file removed, a message).
void IgnoreFileSizeLimitSignal();

/// @brief Opens `file` for writing, made or emptied, whatever letters its name holds.
FilePtr OpenForWriting(const std::filesystem::path& file);

/// @brief Creates `file` as a new regular file for writing: never an existing name, never
/// through a link. It gets the mode of `likeFile`, and its owner and extended attributes (its
/// access control list among them) where the process may set them; where there is no
/// `likeFile`, the mode any new file gets.
FilePtr CreateFileLike(const std::filesystem::path& file, const std::filesystem::path& likeFile);

/// @brief Whether the user may replace the contents of `file`: a file marked read-only is not
/// replaced, even by an administrator.
bool MayReplace(const std::filesystem::path& file);

/// @brief Whether the user may read the folder and make files in it.
bool MayWriteIn(const std::filesystem::path& folder);

/// @brief An exclusive lock, across processes, on rewriting the files of one folder; held
/// until it is destroyed.
class FolderLock {
  public:
    /// Waits up to `wait` for the lock; none when another holds it all that time.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder,
                                          std::chrono::milliseconds wait);
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(std::intptr_t handle) : m_handle(handle) {}
    std::intptr_t m_handle;
};

/// @brief Whether `target` names a device or a pipe, which is written as it is and never
/// replaced: /dev/null, a link to it or a pipe on POSIX; "NUL" or "CON" in any folder on
/// Windows.
bool NamesDevice(const std::filesystem::path& target);

/// @brief Flushes a written file through to the disk.
bool FlushToDisk(std::FILE* file);

/// @brief Puts `source` in the place of `target` in one step, replacing it, so there is no
/// moment without a file of that name; the move itself reaches the disk.
bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target);

/// @brief Gives the file `existing` a second name, `link`, in one step (a hard link): its bytes
/// then lie once on the disk under both names. False where the file system cannot, or the name
/// is taken.
bool LinkFile(const std::filesystem::path& existing, const std::filesystem::path& link);

/// @brief The name of the user the process runs for, in UTF-8; under sudo, the user who asked
/// for it as well ("root (sudo: amal)").
std::string CurrentUserName();

/// @brief UTF-8 text in the system's code page for text files: the ANSI code page on Windows,
/// UTF-8 elsewhere. None when that code page cannot hold every character of it, or the text is
/// not UTF-8: nothing is replaced by a stand-in.
std::optional<std::string> EncodeInSystemCodePage(std::string_view utf8);

/// @brief Windows-1256 bytes to UTF-8; none when the system cannot convert them.
std::optional<std::string> DecodeCp1256(std::string_view bytes);

#ifdef _WIN32
/// @brief UTF-8 as the UTF-16 text that Windows' wide functions take; none when it is not
/// UTF-8.
std::optional<std::wstring> Utf8ToWide(std::string_view utf8);
#endif

}  // namespace nuvaro
