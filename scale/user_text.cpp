/*
 * Encodes text for the user, falling back to marked UTF-8 when the encoder returns nothing.
 */
#include "scale/user_text.h"

#include "scale/system_calls.h"

namespace nuvaro {

std::string UserTextFileBytes(std::string_view utf8) {
    return UserTextFileBytes(utf8, EncodeInSystemCodePage);
}

std::string UserTextFileBytes(std::string_view utf8, const CodePageEncoder& codePage) {
    // Tests the optional, not the string, so empty text counts as encoded and gets no mark.
    if (auto bytes = codePage(utf8)) return std::move(*bytes);
    std::string marked = "\xEF\xBB\xBF";
    marked += utf8;
    return marked;
}

}  // namespace nuvaro
