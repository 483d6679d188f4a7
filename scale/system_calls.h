#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The few calls where Windows and POSIX differ, each with a form for either system.
namespace nuvaro {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/// @brief Opens a file with an fopen mode (wide-character names on Windows, so folders with
/// Arabic names work); null when it cannot be opened.
FilePtr OpenFile(const std::filesystem::path& path, const char* mode);

/// @brief Flushes a written file through to the disk.
bool FlushToDisk(std::FILE* file);

/// @brief Puts `source` in the place of `target` in one step, replacing it, so there is no
/// moment without a file of that name; the move itself reaches the disk.
bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target);

/// @brief Windows-1256 bytes to UTF-8; none when the system cannot convert them.
std::optional<std::string> DecodeCp1256(std::string_view bytes);

/// @brief UTF-8 to Windows-1256 bytes; none when a character has no byte in that code page or
/// the text is not valid UTF-8. Nothing is ever substituted.
std::optional<std::string> EncodeCp1256(std::string_view text);

}  // namespace nuvaro
