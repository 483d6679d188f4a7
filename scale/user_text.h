#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nuvaro {

/// @brief Text in one code page, or none when that code page cannot hold every character of it.
using CodePageEncoder = std::function<std::optional<std::string>(std::string_view utf8)>;

/// @brief The bytes of a text file written for the user (the scale list export), from UTF-8:
/// the system's code page where it holds every character of the text, else UTF-8 after a
/// byte-order mark, which Notepad and every editor on Windows read. No character is ever
/// replaced.
std::string UserTextFileBytes(std::string_view utf8);

/// @brief UserTextFileBytes with the code page given as its encoder.
std::string UserTextFileBytes(std::string_view utf8, const CodePageEncoder& codePage);

}  // namespace nuvaro
