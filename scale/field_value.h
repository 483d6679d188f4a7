#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "scale/field.h"

namespace nuvaro {

/// @brief Why the scale file cannot take a new value of a field: the scan would refuse it, or it
/// would break the lines and the list's columns.
enum class ValueFault {
    LineEnd,           // CR or LF: the value would become two lines
    ControlCharacter,  // below U+0020 or U+007F: it would move the list's columns or the terminal
    TooLong,           // longer than the scan's line bound
    NotInCodePage,     // a character Windows-1256 cannot hold
    NotANumber,        // a key field that does not read as a number
};

/// @brief How many bytes the UTF-8 character that begins with this byte takes: 1 for ASCII, 2 to
/// 4 for the first byte of a longer one, 0 for a byte no character begins with.
constexpr std::size_t Utf8SequenceLength(unsigned char first) {
    return first < 0x80                     ? 1
           : first >= 0xC2 && first <= 0xDF ? 2
           : first >= 0xE0 && first <= 0xEF ? 3
           : first >= 0xF0 && first <= 0xF4 ? 4
                                            : 0;
}

/// @brief Whether a text is valid UTF-8 that holds at least one character beyond ASCII; none
/// when it is not valid UTF-8.
std::optional<bool> Utf8BeyondAscii(std::string_view text);

/// @brief The first control character of a text (CR and LF among them); none when it has none.
std::optional<char> FirstControlCharacter(std::string_view text);

/// @brief A new value of `field`, given in UTF-8, as the Windows-1256 bytes of its line; or why
/// the file cannot take it.
std::variant<std::string, ValueFault> EncodeFieldValue(Field field, std::string_view text);

/// @brief The fault in words, naming the field.
std::string ValueFaultText(ValueFault fault, Field field, Language language);

/// @brief The text of the scan's line bound: "1048576 characters" and its Arabic form.
std::string LongestLineText(Language language);

}  // namespace nuvaro
