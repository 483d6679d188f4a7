/*
 * Turns typed text into numbers and numbers into display text through from_chars and to_chars, so
 * the program's locale never changes the decimal point. LeadingNumber first gathers a plain run of
 * digits and then hands it to ReadDouble. It stops at the bytes of Arabic digits, so
 * WithAsciiDigits has to run before it on text that may hold them. GeneralForm serves both the
 * 15-digit text users see and the seven-digit text that SevenDigitSearchValue reads back.
 */
#include "calc/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "scale/scale_file.h"

namespace nuvaro {
namespace {

// Digits with at most one full stop, as LeadingNumber and the seven-digit form give them. A
// number beyond the range of a double reads as infinity, one too small for it as 0.
double ReadDouble(std::string_view text) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // On this error from_chars leaves value untouched, so the text decides: 309 nines have a
    // nonzero digit before any stop and give infinity, while "0.00…1" has its first one after the
    // stop and gives 0.
    if (error == std::errc::result_out_of_range) {
        const auto firstDigit = text.find_first_not_of("0.");
        const bool huge = firstDigit != std::string_view::npos && firstDigit < text.find('.');
        return huge ? std::numeric_limits<double>::infinity() : 0;
    }
    return value;
}

std::string GeneralForm(double value, int significantDigits) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significantDigits);
    // to_chars writes no terminating null; result.ptr marks where the text ends.
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// Arabic-Indic digits lie in U+0660 to U+0669, the decimal separator at U+066B and the extended
// digits in U+06F0 to U+06F9: two UTF-8 bytes each, led by D9 or DB.
constexpr char32_t kArabicDecimalSeparator = 0x066B;
constexpr unsigned char kArabicIndicLead = 0xD9;
constexpr unsigned char kExtendedArabicIndicLead = 0xDB;

}  // namespace

std::optional<int> DigitValue(char32_t character) {
    for (const char32_t zero : {U'0', U'\u0660', U'\u06F0'}) {
        if (character >= zero && character <= zero + 9) return static_cast<int>(character - zero);
    }
    return std::nullopt;
}

std::string WithAsciiDigits(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and a negative value would never equal 0xD9 or 0xDB.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : '\0');
        if ((lead == kArabicIndicLead || lead == kExtendedArabicIndicLead) &&
            (next & 0xC0) == 0x80) {
            // The lead gives five bits and the next byte six: D9 A5 becomes 0x640 | 0x25 = U+0665,
            // the digit 5.
            const char32_t character = (char32_t{lead} & 0x1F) << 6 | (char32_t{next} & 0x3F);
            const auto digit = DigitValue(character);
            if (digit || character == kArabicDecimalSeparator) {
                ascii += digit ? static_cast<char>('0' + *digit) : '.';
                // The second byte is used up as well; without this step it would be copied after
                // the digit.
                ++i;
                continue;
            }
        }
        ascii += text[i];
    }
    return ascii;
}

double LeadingNumber(std::string_view text) {
    std::string number;
    bool seenDigit = false;
    bool seenStop = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if ((c == '+' || c == '-') && number.empty()) {
            number += c;
        } else if (c >= '0' && c <= '9') {
            number += c;
            seenDigit = true;
        } else if (c == '.' && !seenStop) {
            number += c;
            seenStop = true;
        } else {
            break;
        }
    }
    // This also keeps front() below from being called on an empty string.
    if (!seenDigit) return 0;
    const bool negative = number.front() == '-';
    // from_chars accepts no plus, and a minus left in place would count as the first nonzero
    // character in ReadDouble, turning a tiny negative number into infinity.
    if (number.front() == '+' || negative) number.erase(0, 1);
    const double value = ReadDouble(number);
    return negative ? -value : value;
}

std::optional<std::string> FiniteAmountText(double amount) {
    if (!std::isfinite(amount)) return std::nullopt;
    return AmountText(amount);
}

std::string AmountText(double amount) {
    if (amount == 0) return "0";  // no "-0"
    return GeneralForm(amount, 15);
}

std::optional<float> SingleValueOf(std::string_view text) {
    const auto value = KeyFieldValue(text);
    // The range is checked before the cast because converting a double outside float's range is
    // undefined.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

// Widening alone would keep the float's binary error: 12345.67f is 12345.669921875, but by way of
// "12345.67" it equals the double 12345.67.
double SevenDigitSearchValue(float value) { return ReadDouble(GeneralForm(value, 7)); }

}  // namespace nuvaro
