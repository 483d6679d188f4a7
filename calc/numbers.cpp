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
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

}  // namespace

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
    if (!seenDigit) return 0;
    const bool negative = number.front() == '-';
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
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

double SevenDigitSearchValue(float value) { return ReadDouble(GeneralForm(value, 7)); }

}  // namespace nuvaro
