#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scale/record_rewrite.h"

namespace nuvaro {

/// @brief The size of a file and a 64-bit hash of its bytes (FNV-1a): enough to tell again the
/// file a change left.
struct Fingerprint {
    std::uintmax_t size = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

/// @brief None when the file cannot be read.
std::optional<Fingerprint> FingerprintOf(const std::filesystem::path& file);

/// @brief What a change did to the records, as diff counts it.
struct ChangeSummary {
    std::size_t levels = 0;
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    friend bool operator==(const ChangeSummary&, const ChangeSummary&) = default;
};

/// @brief One change of the file, and the version of the file it replaced, which the history
/// keeps under the entry's number. Counts are none where a file had faults.
struct HistoryEntry {
    std::uint64_t number = 0;
    std::int64_t time = 0;  // seconds since 1970-01-01 00:00 UTC
    std::string user;
    std::string command;
    std::optional<std::size_t> recordsBefore;
    std::optional<std::size_t> recordsAfter;
    std::optional<ChangeSummary> summary;
    std::uintmax_t bytes = 0;  // the size of the version kept
    Fingerprint after;         // the file as the change left it
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

/// @brief How much a history keeps at most; the oldest versions go first, and the version a
/// change has just kept always stays. The defaults keep a hundred changes of a scale of a few
/// thousand records (some 300 KB a version).
struct HistoryLimits {
    std::size_t versions = 100;
    std::uintmax_t bytes = std::uintmax_t{64} << 20;
};

/// @brief The history folder of a file ("awa.history" beside "awa"); `file` is the file a link
/// points at, as writers replace it.
std::filesystem::path HistoryFolderOf(const std::filesystem::path& file);

enum class HistoryFault {
    CannotRead,  // the folder or its index may not be read
    Damaged,     // the index is not one
};

/// @brief The history of a file, oldest change first.
struct History {
    std::filesystem::path file;  // the file a link points at, whose history it is
    std::vector<HistoryEntry> entries;
    std::optional<HistoryFault> fault;

    /// The version kept before change `number`; none when there is no such entry.
    std::optional<std::filesystem::path> VersionOf(std::uint64_t number) const;
    /// The file as change `number` left it: the version the next change kept, else the file.
    std::optional<std::filesystem::path> AfterOf(std::uint64_t number) const;
};

/// @brief Reads the history of `scaleFile` (a file without one has none). Where the user may
/// write the history, it first puts right, under the lock of the file's folder, what a writer
/// killed midway left.
History ReadHistory(const std::filesystem::path& scaleFile,
                    std::chrono::milliseconds lockWait = kRewriteLockWait);

/// @brief Keeps, for a writer that replaces a file, the version it replaces in the file's
/// history with an entry telling the change. The version is a second name of the old file (a
/// hard link), so its bytes are not copied, or a copy where the file system has no links. A
/// history that cannot be written refuses the change before anything changes. Every step
/// leaves the history so that the next reader or writer puts it right: each entry names a kept
/// version and each kept version has its entry.
class HistoryKeeper final : public ReplaceHook {
  public:
    HistoryKeeper(std::string command, std::string user, HistoryLimits limits = {});

    bool BeforeReplace(const std::filesystem::path& file,
                       const std::filesystem::path& staged) override;
    void AfterReplace(bool replaced) override;

    /// Why it refused the change, where it did (a writer answers only NoHistory).
    const std::optional<RewriteRefusal>& Refusal() const { return m_refusal; }
    /// The entry of the change, once the file was replaced.
    const std::optional<HistoryEntry>& Kept() const { return m_kept; }
    /// Whether its index was written too; if not, the next writer or reader adds the entry.
    bool Indexed() const { return m_indexed; }

  private:
    std::optional<RewriteRefusal> Keep(const std::filesystem::path& file,
                                       const std::filesystem::path& staged);

    std::string m_command;
    std::string m_user;
    HistoryLimits m_limits;
    std::filesystem::path m_file;
    std::vector<HistoryEntry> m_entries;  // the index as it stood before the change
    std::optional<HistoryEntry> m_pending;
    std::optional<HistoryEntry> m_kept;
    std::optional<RewriteRefusal> m_refusal;
    bool m_indexed = false;
};

/// @brief Puts the version kept before change `number` back in the place of `scaleFile`, byte
/// for byte, as any writer does (and through `options.hook`, kept as a change itself).
std::optional<RewriteError> RestoreVersion(const std::filesystem::path& scaleFile,
                                           std::uint64_t number, const SafeWriteOptions& options);

}  // namespace nuvaro
