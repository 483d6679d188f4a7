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
