#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "scale/field.h"

namespace nuvaro {

/// @brief The things the messages count.
enum class CountedNoun { Line, Character, Value, Record, Year };

/// @brief A number with its counted noun in agreement: "1 line", "11 lines"; in Arabic "سطر
/// واحد", "سطران", "3 أسطر", "11 سطرا", "100 سطر".
std::string CountOf(std::size_t count, CountedNoun noun, Language language);

/// @brief A path or a file name (UTF-8) set apart inside a sentence between U+2066 and U+2069,
/// so that it reads left to right as one piece in Arabic text and leaves the sentence's order.
std::string LeftToRightIsolate(std::string_view text);

}  // namespace nuvaro
