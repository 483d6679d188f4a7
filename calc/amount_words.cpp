#include "calc/amount_words.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nuvaro {
namespace {

// The counted noun is "ريال", masculine, so 3 to 10 take their feminine form.
constexpr std::array<std::string_view, 20> kUnits = {
    "",          "واحد",     "اثنان",   "ثلاثة",    "أربعة",      "خمسة",     "ستة",
    "سبعة",      "ثمانية",   "تسعة",    "عشرة",     "أحد عشر",    "اثنا عشر", "ثلاثة عشر",
    "أربعة عشر", "خمسة عشر", "ستة عشر", "سبعة عشر", "ثمانية عشر", "تسعة عشر"};
constexpr std::array<std::string_view, 10> kTens = {"",      "",     "عشرون", "ثلاثون", "أربعون",
                                                    "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
// "مائة" throughout, joined to its count as one word ("ثلاثمائة").
constexpr std::array<std::string_view, 10> kHundreds = {"",         "مائة",    "مائتان", "ثلاثمائة",
                                                        "أربعمائة", "خمسمائة", "ستمائة", "سبعمائة",
                                                        "ثمانمائة", "تسعمائة"};

// The forms of a thousand, a million and a billion after the count they follow.
struct ScaleWord {
    std::string_view one;         // 1, and after a whole hundred: "ألف"
    std::string_view two;         // "ألفان"
    std::string_view plural;      // after 3 to 10: "آلاف"
    std::string_view accusative;  // after 11 to 99: "ألفا"
};

constexpr std::array<ScaleWord, 3> kScaleWords = {{
    {"ألف", "ألفان", "آلاف", "ألفا"},
    {"مليون", "مليونان", "ملايين", "مليونا"},
    {"مليار", "ملياران", "مليارات", "مليارا"},
}};

constexpr std::string_view kAnd = " و";

// 1 to 99.
std::string BelowHundred(std::size_t number) {
    if (number < 20) return std::string(kUnits[number]);
    std::string words;
    if (number % 10 != 0) {
        words += kUnits[number % 10];
        words += kAnd;
    }
    words += kTens[number / 10];
    return words;
}

// 1 to 999 standing alone.
std::string BelowThousand(std::size_t number) {
    std::string words(kHundreds[number / 100]);
    if (number % 100 != 0) {
        if (!words.empty()) words += kAnd;
        words += BelowHundred(number % 100);
    }
    return words;
}

// 1 to 999 thousands (millions, billions): the counted word agrees with the part of the count
// next to it.
std::string CountedGroup(std::size_t count, const ScaleWord& scale) {
    const std::size_t hundreds = count / 100;
    const std::size_t rest = count % 100;
    const auto join = [](std::string_view left, std::string_view right) {
        return std::string(left) + " " + std::string(right);
    };
    // Two hundred before its noun loses its nun: "مائتا ألف".
    const std::string_view hundredBeforeNoun = hundreds == 2 ? "مائتا" : kHundreds[hundreds];
    if (rest == 0) return join(hundredBeforeNoun, scale.one);
    std::string words;
    if (hundreds != 0) {
        // "مائة وألف" would read as 1100: a hundred thousand and one thousand say it whole.
        words = rest <= 2 ? join(hundredBeforeNoun, scale.one) : std::string(kHundreds[hundreds]);
        words += kAnd;
    }
    if (rest == 1) return words + std::string(scale.one);
    if (rest == 2) return words + std::string(scale.two);
    if (rest <= 10) return words + join(kUnits[rest], scale.plural);
    return words + join(BelowHundred(rest), scale.accusative);
}

std::string WholeInWords(std::uint64_t whole) {
    if (whole == 0) return "صفر";
    std::string words;
    const auto append = [&words](const std::string& part) {
        if (!words.empty()) words += kAnd;
        words += part;
    };
    constexpr std::array<std::uint64_t, 3> kScaleValues = {1'000, 1'000'000, 1'000'000'000};
    for (std::size_t scale = kScaleValues.size(); scale-- > 0;) {
        const auto count = static_cast<std::size_t>(whole / kScaleValues[scale] % 1000);
        if (count != 0) append(CountedGroup(count, kScaleWords[scale]));
    }
    if (whole % 1000 != 0) append(BelowThousand(static_cast<std::size_t>(whole % 1000)));
    return words;
}

}  // namespace

std::optional<std::string> AmountInWords(double amount) {
    if (!std::isfinite(amount) || amount < 0 || amount > kLargestAmountInWords) {
        return std::nullopt;
    }
    // The nearest hundredth of the value held, worked in whole hundredths from here on.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    const std::string_view text(buffer, result.ptr);
    const auto stop = text.find('.');
    std::uint64_t whole = 0;
    std::from_chars(text.data(), text.data() + stop, whole);
    const std::string_view hundredths = text.substr(stop + 1);

    std::string words = WholeInWords(whole);
    if (hundredths != "00") {
        words += " و ";
        words += hundredths;
        words += "/100";
    }
    return words;
}

std::optional<std::string> AmountInWordsLine(double amount) {
    auto words = AmountInWords(amount);
    if (!words) return std::nullopt;
    return "فقط " + *words + " ريال لا غير";
}

}  // namespace nuvaro
