#pragma once

#include <optional>
#include <string>

namespace nuvaro {

/// @brief The largest whole amount AmountInWords writes: 999,999,999,999 riyals and 99/100.
inline constexpr double kLargestAmountInWords = 999'999'999'999.99;

/// @brief An amount in Arabic words, as a statement writes it: the whole riyals with the
/// grammar of the counted thousands, millions and billions, then the hundredths, when there are
/// any, as " و 25/100". None for a negative amount, one above kLargestAmountInWords, or one
/// that is not a number.
std::optional<std::string> AmountInWords(double amount);

/// @brief The line under an amount on a statement: "فقط " + the words + " ريال لا غير".
std::optional<std::string> AmountInWordsLine(double amount);

}  // namespace nuvaro
