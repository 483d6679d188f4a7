#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuvaro {

/// @brief The number at the start of a text. Blanks, tabs and line feeds anywhere are skipped;
/// an optional sign, digits and at most one full stop are read up to the first other
/// character. A text that does not start with a number reads as 0, a number beyond the range
/// of a double as infinity.
double LeadingNumber(std::string_view text);

/// @brief The value of a decimal digit as a keyboard types it: "0" to "9", and the Arabic-Indic
/// (U+0660 to U+0669) and extended Arabic-Indic (U+06F0 to U+06F9) digits of an Arabic
/// keyboard; none for any other character.
std::optional<int> DigitValue(char32_t character);

/// @brief A UTF-8 text with its Arabic-Indic and extended Arabic-Indic digits written as the
/// digits "0" to "9" and the Arabic decimal separator (U+066B) as a full stop, so that the
/// number an Arabic keyboard typed reads as the same number; every other character stays.
std::string WithAsciiDigits(std::string_view text);

/// @brief An amount as the user sees it: rounded to 15 significant digits, a full stop as
/// decimal point, no grouping, no trailing zeros and no point for whole values.
std::string AmountText(double amount);

/// @brief AmountText of an amount that can be shown; none for infinity or not-a-number, which
/// a salary too large to hold gives.
std::optional<std::string> FiniteAmountText(double amount);

/// @brief What the user is told when FiniteAmountText gives none.
inline constexpr std::string_view kAmountTooLarge =
    "الراتب أكبر من أن يحسب منه مبلغ، فتأكد من الرقم";

/// @brief A picked base or net salary as the single-precision number it is held in; none when
/// the text is not a number or lies outside that type's range.
std::optional<float> SingleValueOf(std::string_view text);

/// @brief The value a single-precision search value is compared as: written with at most
/// seven significant digits and read back as a double.
double SevenDigitSearchValue(float value);

}  // namespace nuvaro
