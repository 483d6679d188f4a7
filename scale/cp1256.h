#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuvaro {

/// @brief Windows-1256 bytes to UTF-8. Every byte value has a character, so this never fails.
std::string Cp1256ToUtf8(std::string_view bytes);

/// @brief Cp1256ToUtf8, appended to `text` without a string of its own.
void AppendCp1256AsUtf8(std::string& text, std::string_view bytes);

/// @brief UTF-8 to Windows-1256 bytes; none when a character has no byte in that code page
/// (the Arabic-Indic digits, for one) or the text is not valid UTF-8. Nothing is substituted.
std::optional<std::string> Utf8ToCp1256(std::string_view text);

}  // namespace nuvaro
