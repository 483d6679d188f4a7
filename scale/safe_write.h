#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace nuvaro {

/// @brief How long a writer waits for another writer of the same folder to end.
inline constexpr std::chrono::milliseconds kRewriteLockWait{3000};

/// @brief What a writer does with a link at the target's name.
enum class LinkPolicy {
    // The file a link points at is replaced where it lies, so every link to it sees the change;
    // a file that is there must be a regular file the user may read.
    ReplaceLinkedFile,
    // The link itself is replaced by the new file as a name: what it points at is never written.
    ReplaceName,
};

/// @brief How a writer names the new file it writes beside its target before that takes the
/// target's name. Every writer of a folder writes under the folder's lock, so a file of its own
/// kind that it finds there was left by a writer that was cut off, and it takes it away.
enum class Staging {
    // "2.txt", the window's own rewrite of its program folder.
    ProgramTemporary,
    // A hidden name of the target's own (".awa.XXXXXX.tmp"), created new.
    OwnTemporary,
    // "~nuvaro-N.tmp", the exports into a folder of the user's.
    ExportTemporary,
};

/// @brief What a writer does with a target that is a device or a pipe.
enum class DevicePolicy {
    Refuse,         // nothing is written: the target is no file
    WriteStraight,  // the bytes go straight to it, as to /dev/null; it is never replaced
};

/// @brief What a writer does besides, under the lock of the folder, where it replaces a file
/// that is there: once the new file is whole on the disk, before and after it takes the file's
/// place (the history of the tool's changes).
class ReplaceHook {
  public:
    ReplaceHook() = default;
    ReplaceHook(const ReplaceHook&) = delete;
    ReplaceHook& operator=(const ReplaceHook&) = delete;
    ReplaceHook(ReplaceHook&&) = delete;
    ReplaceHook& operator=(ReplaceHook&&) = delete;
    virtual ~ReplaceHook() = default;

    /// `file` (the file a link points at) is about to be replaced by `staged`; false leaves it
    /// as it is, and the write answers WriteFault::Refused.
    virtual bool BeforeReplace(const std::filesystem::path& file,
                               const std::filesystem::path& staged) = 0;
    /// Whether `staged` took the file's place once BeforeReplace let it.
    virtual void AfterReplace(bool replaced) = 0;
};

struct SafeWriteOptions {
    LinkPolicy links = LinkPolicy::ReplaceLinkedFile;
    Staging staging = Staging::OwnTemporary;
    DevicePolicy devices = DevicePolicy::Refuse;
    std::chrono::milliseconds lockWait = kRewriteLockWait;
    ReplaceHook* hook = nullptr;  // none: the file is replaced and nothing else is done
};

enum class WriteFault {
    NoFolder,          // the folder of the target is not there
    FolderNotAllowed,  // the folder may not be read or written
    Busy,              // another writer of the same folder did not end in time
    Vanished,          // the file a link points at could not be found
    NotAFile,          // a folder, a pipe or a device has that name
    CannotRead,        // the file is there but may not be read
    ReadOnly,          // the file is marked read-only, or the user may not write it
    CannotCreate,      // no new file could be made in the folder
    CannotWrite,       // the new file could not be written whole or flushed
    CannotReplace,     // the new file could not take the target's name
    Stopped,           // the contents stopped the write
    Refused,           // the hook refused the file's replacement
};

/// @brief Hands bytes to the file being written; false when they could not be written.
using ByteSink = std::function<bool(std::string_view bytes)>;
/// @brief Writes the new contents through the sink; false to stop, which leaves the target as
/// it was.
using ContentWriter = std::function<bool(const ByteSink& write)>;

/// @brief Puts new contents under the name `target` as a whole new file, under the lock of its
/// folder: written to a new file beside it (with the mode, owner and extended attributes of
/// the file it replaces), flushed to disk and renamed over the name, so the name holds the
/// whole old file or the whole new one at every moment, and a failure leaves nothing of its
/// own. A target that is not there yet is made. Nothing is ever opened at the name itself but
/// a device that `options` lets be written straight.
std::optional<WriteFault> WriteSafely(const std::filesystem::path& target,
                                      const ContentWriter& write, const SafeWriteOptions& options);

/// @brief Whether Windows gives this file name (UTF-8) to a device, whatever its folder and
/// extension: "NUL", "con .txt", "COM1".
bool IsWindowsDeviceName(std::string_view name);

}  // namespace nuvaro
