#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "scale/field.h"

namespace nuvaro {

/// @brief The things the messages count.
enum class CountedNoun { Line, Character, Value, Record, Year };

/// @brief A number with its counted noun in agreement: "1 line", "11 lines"; in Arabic "سطر
/// واحد", "سطران", "3 أسطر", "11 سطرا", "100 سطر".
std::string CountOf(std::size_t count, CountedNoun noun, Language language);

/// @brief A message in both languages, side by side. A name between braces ("{field}") marks
/// where a piece given when the message is said goes.
struct Wording {
    std::string_view arabic;
    std::string_view english;
};

/// @brief A row of the table of one kind of message: a fault and its words.
template <typename Fault>
struct FaultWording {
    Fault fault;
    Wording words;
};

/// @brief What goes in the place of "{name}" in a message.
struct Piece {
    std::string_view name;
    std::string_view text;
};

/// @brief The pattern with each "{name}" that names a piece replaced by the piece's text.
std::string Fill(std::string_view pattern, std::initializer_list<Piece> pieces);

/// @brief Whether a table lists every fault of its kind once, in the order of the kind.
template <typename Fault, std::size_t kCount>
constexpr bool InFaultOrder(const std::array<FaultWording<Fault>, kCount>& table) {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (static_cast<std::size_t>(table[i].fault) != i) return false;
    }
    return true;
}

/// @brief The words of `fault` in its table, in `language`, with their pieces in place.
template <typename Fault, std::size_t kCount>
std::string Say(const std::array<FaultWording<Fault>, kCount>& table, Fault fault,
                Language language, std::initializer_list<Piece> pieces = {}) {
    const auto index = static_cast<std::size_t>(fault);
    if (index >= kCount) return {};
    const Wording& words = table[index].words;
    return Fill(language == Language::Arabic ? words.arabic : words.english, pieces);
}

/// @brief A path or a file name (UTF-8) set apart inside a sentence between U+2066 and U+2069,
/// so that it reads left to right as one piece in Arabic text and leaves the sentence's order.
std::string LeftToRightIsolate(std::string_view text);

}  // namespace nuvaro
