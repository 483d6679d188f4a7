#pragma once

#include <string>
#include <string_view>

namespace nuvaro {

/// @brief The years of service a calculator's list offers, first to last.
struct YearsRange {
    int first;
    int last;
};

inline constexpr YearsRange kAwardYears{10, 50};
inline constexpr YearsRange kPensionYears{20, 40};
inline constexpr YearsRange kLiquidationYears{1, 24};

/// @brief A band of years of the award: up to `lastYear`, `rate` riyals a year.
struct AwardBand {
    int lastYear;
    int rate;
    std::string_view words;  // the years it holds, as a statement names them
};

/// @brief The band of the award that holds these years.
const AwardBand& AwardBandOf(int years);

/// @brief A teacher's end-of-service award: years times the rate of the band holding them.
double ServiceAward(int years);

inline constexpr int kPensionDivisor = 40;

/// @brief The monthly retirement pension: salary × years ÷ 40.
double RetirementPension(double salary, int years);

/// @brief How the liquidation works a year out: salary × 12 ÷ `divisor`, the whole amount
/// rounded to hundredths or not.
struct LiquidationRule {
    int divisor;
    bool rounded;
    std::string_view words;  // the years it holds, as a statement names them
};

/// @brief 12 ÷ 11 and rounded up to 10 years, 12 ÷ 10 and not rounded above.
const LiquidationRule& LiquidationRuleOf(int years);

/// @brief The liquidation amount. Up to 10 years: years × salary × 12 ÷ 11, rounded to two
/// decimals half to even; above 10 years: years × salary × 12 ÷ 10, not rounded.
double LiquidationAmount(double salary, int years);

/// @brief "سنوات" for exactly 10 years of the award, "سنة" otherwise.
std::string_view AwardYearsWord(int years);

/// @brief "سنوات" for 1 to 10 years of the liquidation, "سنة" above.
std::string_view LiquidationYearsWord(int years);

/// @brief What the calculators write into the result panel before they check for a row:
/// " اختر " + level caption + " ثم الدرجة ".
std::string CalculatorPrompt(std::string_view levelCaption);

// The result sentences, joined from the texts on the screen.
std::string AwardSentence(std::string_view amountText, std::string_view jobName,
                          std::string_view yearsText, int years);
std::string PensionSentence(std::string_view amountText, std::string_view jobName,
                            std::string_view yearsText, std::string_view salaryText);
std::string LiquidationSentence(std::string_view amountText, std::string_view jobName,
                                std::string_view yearsText, int years, std::string_view salaryText);

}  // namespace nuvaro
