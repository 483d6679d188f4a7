#include "scale/field_value.h"

#include <algorithm>

#include "scale/cp1256.h"
#include "scale/file_io.h"
#include "scale/scale_file.h"
#include "scale/wording.h"

namespace nuvaro {

std::optional<bool> Utf8BeyondAscii(std::string_view text) {
    bool beyond = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
        }
        beyond = beyond || length > 1;
        i += length;
    }
    return beyond;
}

std::optional<char> FirstControlCharacter(std::string_view text) {
    const auto found = std::find_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
    });
    if (found == text.end()) return std::nullopt;
    return *found;
}

std::variant<std::string, ValueFault> EncodeFieldValue(Field field, std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return ValueFault::LineEnd;
    if (FirstControlCharacter(text)) return ValueFault::ControlCharacter;
    if (IsKey(field) && !KeyFieldValue(text)) return ValueFault::NotANumber;
    auto bytes = Utf8ToCp1256(text);
    if (!bytes) return ValueFault::NotInCodePage;
    if (bytes->size() > kLongestLine) return ValueFault::TooLong;
    return std::move(*bytes);
}

std::string LongestLineText(Language language) {
    return CountOf(kLongestLine, CountedNoun::Character, language);
}

std::string ValueFaultText(ValueFault fault, Field field, Language language) {
    const std::string name(NameOf(field, language));
    if (language == Language::English) {
        switch (fault) {
            case ValueFault::LineEnd:
                return "the " + name + " holds a line end";
            case ValueFault::ControlCharacter:
                return "the " + name + " holds a control character (a TAB, a NUL, an escape)";
            case ValueFault::TooLong:
                return "the " + name + " is longer than " + LongestLineText(language);
            case ValueFault::NotInCodePage:
                return "the " + name +
                       " holds a character the scale file cannot hold (it is "
                       "Windows-1256)";
            case ValueFault::NotANumber:
                return "the " + name + " is not a number";
        }
        return {};
    }
    switch (fault) {
        case ValueFault::LineEnd:
            return "في خانة " + name + " سطر جديد";
        case ValueFault::ControlCharacter:
            return "في خانة " + name + " حرف تحكم (مثل TAB أو NUL أو ESC)";
        case ValueFault::TooLong:
            return "خانة " + name + " أطول من " + LongestLineText(language);
        case ValueFault::NotInCodePage:
            return "في خانة " + name + " حرف لا يكتب في ملف البيانات (اكتب الأرقام 0 إلى 9)";
        case ValueFault::NotANumber:
            return "خانة " + name + " ليست رقما";
    }
    return {};
}

}  // namespace nuvaro
