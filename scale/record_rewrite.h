#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "scale/field.h"
#include "scale/field_value.h"
#include "scale/safe_write.h"
#include "scale/scale_file.h"

namespace nuvaro {

/// @brief New texts, in UTF-8, for display fields and the base and net salary of a record; a
/// field given none keeps its text. The job, level and degree of a record never change.
class NewFieldValues {
  public:
    void Set(Field field, std::string text) { m_values[IndexOf(field)] = std::move(text); }
    const std::optional<std::string>& Of(Field field) const { return m_values[IndexOf(field)]; }

  private:
    std::array<std::optional<std::string>, kFieldCount> m_values;
};

/// @brief The fields a rewrite may change, in file order: all but the key of the record.
inline constexpr std::array<Field, 8> kChangeableFields{
    Field::BaseSalary,      Field::TransportAllowance,  Field::GrossTotal,
    Field::Increment,       Field::RetirementDeduction, Field::NetSalary,
    Field::InternalMandate, Field::ExternalMandate};

enum class RewriteFault {
    Value,             // a new value the file cannot take (see `value`)
    KeyOfRecord,       // a new value for the job, level or degree, which name the record
    NoMatchingRecord,  // no record has the job, level and degree (where one is required)
    NoFolder,          // the folder of the file is not there
    FolderNotAllowed,  // the folder may not be read or written
    Busy,              // another writer of the same folder did not end in time
    ReadOnly,          // the file is marked read-only, or the user may not write it
    CannotWrite,       // the new file could not be created, written or flushed
    CannotReplace,     // the new file could not take the file's place
    NoHistory,         // the version replaced could not be kept in the file's history
    HistoryDamaged,    // the history's index cannot be read as one
    NoSuchVersion,     // the history keeps no version of that number
};

/// @brief A rewrite refused or failed for a reason of its own; `field` names the new value at
/// fault, where one is, and `value` what is wrong with it.
struct RewriteRefusal {
    RewriteFault fault = RewriteFault::CannotWrite;
    std::optional<Field> field = std::nullopt;
    std::optional<ValueFault> value = std::nullopt;
    friend bool operator==(const RewriteRefusal&, const RewriteRefusal&) = default;
};

/// @brief Why a rewrite left the scale file as it was: a refusal, or the fault of the scale
/// file itself.
using RewriteError = std::variant<RewriteRefusal, ScanError>;

/// @brief Writes the new contents of a file a line at a time; each line gets CR LF. It answers
/// why it stopped, or none when all went well.
using LineWriter = std::function<std::optional<RewriteError>(
    const std::function<bool(std::string_view line)>& writeLine)>;

/// @brief How the records of a job, level and degree are to be rewritten.
struct RewriteOptions {
    SafeWriteOptions write;
    // With no record of the key, leave the file as it is and answer NoMatchingRecord.
    bool requireMatch = false;
    // Where no record's text would change, leave the file as it is, untouched.
    bool leaveUnchanged = false;
};

/// @brief What a rewrite did: none or the fault that left the file as it was, and how many
/// records it changed (a record given the texts it holds is not changed).
struct RewriteResult {
    std::optional<RewriteError> error;
    std::size_t changed = 0;
};

/// @brief Gives every record with this job, level and degree of `scaleFile` the new values.
/// Rewrites of one folder take turns (a lock across processes); where the file is a link, the
/// file it points at is rewritten and the link stays. The new file is written whole beside it,
/// with its mode, owner and extended attributes, flushed to disk and renamed over it, so the
/// folder holds the whole old file or the whole new one at every moment. Values that would
/// break the file are refused before anything is written.
RewriteResult RewriteRecord(const std::filesystem::path& scaleFile, std::int16_t job,
                            std::int16_t level, std::int16_t degree, const NewFieldValues& values,
                            const RewriteOptions& options);

/// @brief Puts new contents, a line at a time, in the place of `target` as the rewrite does,
/// through WriteSafely: by default the file a link points at is replaced, under the lock of its
/// folder, through a new file beside it. A target that is not there yet is made.
std::optional<RewriteError> ReplaceFileContents(const std::filesystem::path& target,
                                                const LineWriter& write,
                                                const SafeWriteOptions& options = {});

/// @brief Writes the new contents of a file as they are, in pieces, without adding line ends.
using ByteWriter = std::function<std::optional<RewriteError>(
    const std::function<bool(std::string_view bytes)>& writeBytes)>;

/// @brief As ReplaceFileContents, the bytes written exactly as given.
std::optional<RewriteError> ReplaceFileBytes(const std::filesystem::path& target,
                                             const ByteWriter& write,
                                             const SafeWriteOptions& options = {});

/// @brief The refusal in words, without the file it concerns; `folder` names the folder the new
/// file is written in, as the words need it ("the folder /etc/nuvaro", "مجلد البرنامج").
std::string RewriteRefusalText(const RewriteRefusal& refusal, std::string_view folder,
                               Language language);

/// @brief The fault of the window's rewrite in words, for the window.
std::string DescribeRewriteError(const RewriteError& error);

}  // namespace nuvaro
