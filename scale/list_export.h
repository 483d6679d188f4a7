#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvaro {

class LevelRows;

enum class ExportVariant { File, Clipboard };

/// @brief The shown scale as text, in UTF-8: the title between parentheses, 41 hyphens, an
/// empty line, the nine column captions each followed by its separator, and the level's rows
/// as the list shows them, every line ended by CR LF. The file separates the captions by TABs,
/// the clipboard by blanks.
std::string ExportText(std::string_view title, std::span<const std::string> captions,
                       const LevelRows& rows, ExportVariant variant);

/// @brief Whether a typed export name (UTF-8) stays a plain file name inside the export folder
/// on every system: no folder separators, nothing Windows cannot hold in a name, no device.
bool IsPlainFileName(std::string_view name);

enum class ExportFault {
    NotAFile,       // a folder, a pipe or a device has that name
    ReadOnly,       // the file of that name is marked read-only
    CannotCreate,   // no new file could be made in the folder
    CannotWrite,    // the new file could not be written whole (a full disk, say)
    CannotReplace,  // the new file could not take the name
};

/// @brief Puts `bytes` under the name `target` as a whole new file: written to a new file
/// beside it, flushed to disk and renamed over the name, so the name holds the whole old file
/// or the whole new one, and a failure leaves nothing of its own. Only a regular file of that
/// name is replaced, and then with its mode; a link of that name is replaced as a name, so
/// what it points at is never written. Nothing is ever opened at the name itself.
std::optional<ExportFault> WriteExportFile(const std::filesystem::path& target,
                                           std::string_view bytes);

}  // namespace nuvaro
