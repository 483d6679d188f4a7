/*
 * Checks a new field value given in UTF-8 and turns it into the bytes of one line, or answers with
 * the first fault met. Printable ASCII takes a short path without conversion; other text passes
 * the line end, control character, number, code page and length checks in that order. A fault
 * becomes a sentence only later, through a table of Arabic and English wordings.
 */
#include "scale/field_value.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "scale/cp1256.h"
#include "scale/file_io.h"
#include "scale/scale_file.h"
#include "scale/wording.h"

namespace nuvaro {
namespace {

// Whether one of the eight bytes from `bytes` has its high bit set.
bool HighBits(const char* bytes) {
    std::uint64_t word = 0;
    // Copying allows any alignment, and the mask treats all eight bytes alike, so byte order does
    // not matter.
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080) != 0;
}

}  // namespace

std::optional<bool> Utf8BeyondAscii(std::string_view text) {
    bool beyond = false;
    for (std::size_t i = 0; i < text.size();) {
        // Most text is ASCII: eight bytes without a high bit are passed over at once.
        if (i + sizeof(std::uint64_t) <= text.size() && !HighBits(text.data() + i)) {
            i += sizeof(std::uint64_t);
            continue;
        }
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        // The length check also keeps the loop below from reading past the end when the last
        // character is cut short.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
        }
        // The answer waits for the end of the text, since a later bad byte must still give none.
        beyond = beyond || length > 1;
        i += length;
    }
    return beyond;
}

std::optional<char> FirstControlCharacter(std::string_view text) {
    const auto found = std::find_if(text.begin(), text.end(), [](char c) {
        // Without the cast, where char is signed, the bytes of Arabic letters would be negative
        // and count as control characters.
        return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
    });
    if (found == text.end()) return std::nullopt;
    return *found;
}

std::variant<std::string, ValueFault> EncodeFieldValue(Field field, std::string_view text) {
    // Printable ASCII, as most values are, holds no line end nor control character, and is
    // its own Windows-1256.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < '\x7F'; })) {
        // An empty text comes this way too, so for a key field KeyFieldValue decides on it.
        if (IsKey(field) && !KeyFieldValue(text)) return ValueFault::NotANumber;
        if (text.size() > kLongestLine) return ValueFault::TooLong;
        return std::string(text);
    }
    // This goes first because FirstControlCharacter would also match CR and LF and hide the more
    // exact fault.
    if (text.find_first_of("\r\n") != std::string_view::npos) return ValueFault::LineEnd;
    if (FirstControlCharacter(text)) return ValueFault::ControlCharacter;
    if (IsKey(field) && !KeyFieldValue(text)) return ValueFault::NotANumber;
    auto bytes = Utf8ToCp1256(text);
    if (!bytes) return ValueFault::NotInCodePage;
    // The bound counts converted bytes: an Arabic letter of two bytes in UTF-8 takes one here.
    if (bytes->size() > kLongestLine) return ValueFault::TooLong;
    return std::move(*bytes);
}

std::string LongestLineText(Language language) {
    return CountOf(kLongestLine, CountedNoun::Character, language);
}

namespace {

// One row for each ValueFault, in the enum's order; a new fault needs its row at the same place.
constexpr std::array<FaultWording<ValueFault>, 5> kValueFaultWords{{
    {ValueFault::LineEnd, {"في خانة {field} سطر جديد", "the {field} holds a line end"}},
    {ValueFault::ControlCharacter,
     {"في خانة {field} حرف تحكم (مثل TAB أو NUL أو ESC)",
      "the {field} holds a control character (a TAB, a NUL, an escape)"}},
    {ValueFault::TooLong,
     {"خانة {field} أطول من {longest}", "the {field} is longer than {longest}"}},
    {ValueFault::NotInCodePage,
     {"في خانة {field} حرف لا يكتب في ملف البيانات (اكتب الأرقام 0 إلى 9)",
      "the {field} holds a character the scale file cannot hold (it is Windows-1256)"}},
    {ValueFault::NotANumber, {"خانة {field} ليست رقما", "the {field} is not a number"}},
}};
static_assert(InFaultOrder(kValueFaultWords));

}  // namespace

std::string ValueFaultText(ValueFault fault, Field field, Language language) {
    return Say(kValueFaultWords, fault, language,
               {{"field", NameOf(field, language)}, {"longest", LongestLineText(language)}});
}

}  // namespace nuvaro
