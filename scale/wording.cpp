/*
 * Turns counts and message patterns into the text a user reads, in English or Arabic. CountOf
 * picks a noun form from a fixed table by the count and language, while Fill copies a pattern and
 * puts the pieces in their places. The functions share no changing state, so they can be called in
 * any order.
 */
#include "scale/wording.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nuvaro {
namespace {

// The Arabic forms of a counted noun: alone (one), dual, the plural after 3 to 10, the
// accusative singular after 11 to 99, and the genitive singular after a hundred and the rest.
struct ArabicForms {
    std::string_view one;
    std::string_view two;
    std::string_view few;
    std::string_view many;
    std::string_view other;
};

struct NounForms {
    ArabicForms arabic;
    std::string_view englishOne;
    std::string_view englishMany;
};

const NounForms& FormsOf(CountedNoun noun) {
    static const std::array<NounForms, 5> kForms{{
        {{"سطر واحد", "سطران", "أسطر", "سطرا", "سطر"}, "line", "lines"},
        {{"حرف واحد", "حرفان", "أحرف", "حرفا", "حرف"}, "character", "characters"},
        {{"قيمة واحدة", "قيمتان", "قيم", "قيمة", "قيمة"}, "value", "values"},
        {{"سجل واحد", "سجلان", "سجلات", "سجلا", "سجل"}, "record", "records"},
        {{"سنة واحدة", "سنتان", "سنوات", "سنة", "سنة"}, "year", "years"},
    }};
    // The noun's value is the row index, unchecked, so the rows must keep the order of
    // CountedNoun.
    return kForms[static_cast<std::size_t>(noun)];
}

}  // namespace

std::string CountOf(std::size_t count, CountedNoun noun, Language language) {
    const NounForms& forms = FormsOf(noun);
    const std::string number = std::to_string(count);
    if (language == Language::English) {
        return number + " " + std::string(count == 1 ? forms.englishOne : forms.englishMany);
    }
    const ArabicForms& arabic = forms.arabic;
    // One and two return without a number, since the Arabic noun form already says how many.
    if (count == 1) return std::string(arabic.one);
    if (count == 2) return std::string(arabic.two);
    // The last two digits choose the form: 103 gives 3 and takes few, 111 gives 11 and takes many,
    // while 0, 100 and 102 fall through to other.
    const std::size_t lastTwo = count % 100;
    const std::string_view form = lastTwo >= 3 && lastTwo <= 10    ? arabic.few
                                  : lastTwo >= 11 && lastTwo <= 99 ? arabic.many
                                                                   : arabic.other;
    return number + " " + std::string(form);
}

std::string Fill(std::string_view pattern, std::initializer_list<Piece> pieces) {
    std::string text;
    text.reserve(pattern.size());
    std::size_t from = 0;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
         open = pattern.find('{', from)) {
        const std::size_t close = pattern.find('}', open);
        // An unclosed brace ends the search, and the rest of the pattern is copied as it stands.
        if (close == std::string_view::npos) break;
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const auto* piece = std::find_if(pieces.begin(), pieces.end(),
                                         [&](const Piece& each) { return each.name == name; });
        text += pattern.substr(from, open - from);
        // An unknown name stays in the text with its braces. Inserted text is not searched again,
        // so braces inside a piece are kept literally.
        text += piece == pieces.end() ? pattern.substr(open, close + 1 - open) : piece->text;
        from = close + 1;
    }
    text += pattern.substr(from);
    return text;
}

std::string LeftToRightIsolate(std::string_view text) {
    // LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE.
    return "\u2066" + std::string(text) + "\u2069";
}

}  // namespace nuvaro
