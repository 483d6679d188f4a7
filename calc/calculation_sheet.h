#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/contract_allowances.h"

namespace nuvaro {

/// @brief One line of a statement: a caption, its value, under an amount the amount in words
/// ("فقط … ريال لا غير"), and under a worked-out amount its rule in words and in figures.
struct SheetLine {
    std::string caption;
    std::string value;
    std::string inWords;
    std::string rule;
    std::string figures;
};

/// @brief "فقط … ريال لا غير" of a text that is an amount and nothing else; empty for any other
/// text (a degree, a word, an empty box).
std::string AmountTextInWords(std::string_view text);

enum class ServiceBenefit { Award, Pension, Liquidation };

/// @brief How a calculator of the main window reached its amount from the base salary and the
/// years: the result in figures and words, and the rule in words and figures as the
/// calculator applies it. None when the amount is too large to be shown.
std::optional<SheetLine> ServiceCalculationLine(ServiceBenefit benefit, double salary, int years);

/// @brief The contractors' statement of a typed salary: the contract type, the years (where an
/// item is picked) and each allowance worked out in figures and words. None when an amount is
/// too large to be shown.
std::optional<std::vector<SheetLine>> ContractStatementLines(std::string_view salaryText,
                                                             ContractType contract,
                                                             std::string_view yearsText);

}  // namespace nuvaro
