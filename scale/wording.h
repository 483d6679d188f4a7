#pragma once

#include <cstddef>
#include <string>

#include "scale/field.h"

namespace nuvaro {

/// @brief The things the messages count.
enum class CountedNoun { Line, Character, Value, Record };

/// @brief A number with its counted noun in agreement: "1 line", "11 lines"; in Arabic "سطر
/// واحد", "سطران", "3 أسطر", "11 سطرا", "100 سطر".
std::string CountOf(std::size_t count, CountedNoun noun, Language language);

}  // namespace nuvaro
