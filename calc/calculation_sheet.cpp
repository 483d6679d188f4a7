/*
 * Builds the lines of the statements: amounts in figures and Arabic words, with the rule and the
 * arithmetic behind those that are worked out. A service benefit is calculated first, refused if
 * it is not finite, and only then described. The contractors' statement checks the salary the same
 * way, then lists the allowances and ends with the years and the end of service, when there are
 * years to count. Nothing is kept between calls.
 */
#include "calc/calculation_sheet.h"

#include <cmath>
#include <initializer_list>

#include "calc/amount_words.h"
#include "calc/numbers.h"
#include "calc/service_benefits.h"
#include "scale/scale_file.h"

namespace nuvaro {
namespace {

constexpr std::string_view kRiyal = " ريال";

// The pieces are views, often of temporaries made in the call itself. Those live until the whole
// expression ends, and the result owns its copy, so it may outlive them.
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const auto piece : pieces) text += piece;
    return text;
}

std::string Whole(int value) { return std::to_string(value); }

// An amount that can be shown: in figures, in words, and its rule in words and figures.
SheetLine AmountLine(std::string_view caption, double amount, std::string rule,
                     std::string figures) {
    // The words are read back from this figure, not from the amount, so that the two columns state
    // the same value.
    const std::string figure = AmountText(amount);
    return {std::string(caption), figure + std::string(kRiyal), AmountTextInWords(figure),
            std::move(rule), std::move(figures)};
}

// Describes the amount without working it out: the caller passes what ServiceAmount gave for the
// same benefit, salary and years, or the printed equation would not hold.
SheetLine ServiceLine(ServiceBenefit benefit, double salary, int years, double amount) {
    const std::string salaryFigure = AmountText(salary);
    const std::string amountFigure = AmountText(amount);
    switch (benefit) {
        case ServiceBenefit::Award: {
            const AwardBand& band = AwardBandOf(years);
            const std::string rate = Whole(band.rate);
            return AmountLine("مكافأة نهاية الخدمة", amount,
                              Join({rate, " ريال عن كل سنة لمن خدم ", band.words}),
                              Join({Whole(years), " × ", rate, " = ", amountFigure}));
        }
        case ServiceBenefit::Pension: {
            const std::string divisor = Whole(kPensionDivisor);
            return AmountLine(
                "المعاش الشهري", amount, Join({"1/", divisor, " من أصل الراتب عن كل سنة"}),
                Join({salaryFigure, " × ", Whole(years), " ÷ ", divisor, " = ", amountFigure}));
        }
        case ServiceBenefit::Liquidation: {
            // The divisor and the note on rounding come from the rule picked by the years, so the
            // text follows the rule's own values.
            const LiquidationRule& rule = LiquidationRuleOf(years);
            const std::string divisor = Whole(rule.divisor);
            return AmountLine("مبلغ التصفية", amount,
                              Join({"لمن خدم ", rule.words, ": أصل الراتب × 12 ÷ ", divisor,
                                    " عن كل سنة", rule.rounded ? "، مقربا إلى أقرب هللة" : ""}),
                              Join({Whole(years), " × (", salaryFigure, " × 12 ÷ ", divisor,
                                    ") = ", amountFigure}));
        }
    }
    return {};
}

// A new benefit needs a case both here and in ServiceLine; without them its amount is 0 and its
// line empty.
double ServiceAmount(ServiceBenefit benefit, double salary, int years) {
    switch (benefit) {
        case ServiceBenefit::Award:
            return ServiceAward(years);
        case ServiceBenefit::Pension:
            return RetirementPension(salary, years);
        case ServiceBenefit::Liquidation:
            return LiquidationAmount(salary, years);
    }
    return 0;
}

}  // namespace

std::string AmountTextInWords(std::string_view text) {
    const auto value = KeyFieldValue(text);
    if (!value) return {};
    // A negative amount, or one above kLargestAmountInWords, has no words and gives an empty text,
    // so its line still shows the figure alone.
    return AmountInWordsLine(*value).value_or(std::string());
}

std::optional<SheetLine> ServiceCalculationLine(ServiceBenefit benefit, double salary, int years) {
    const double amount = ServiceAmount(benefit, salary, years);
    // The salary is checked by itself because the award depends on the years alone: its amount
    // stays finite even when the salary is not.
    if (!std::isfinite(amount) || !std::isfinite(salary)) return std::nullopt;
    return ServiceLine(benefit, salary, years, amount);
}

std::optional<std::vector<SheetLine>> ContractStatementLines(std::string_view salaryText,
                                                             ContractType contract,
                                                             std::string_view yearsText) {
    const double salary = LeadingNumber(salaryText);
    const double tripled = kHousingMonths * salary;
    // A finite product also means a finite salary, since infinity or NaN times any number is never
    // finite. One check thus covers both.
    if (!std::isfinite(tripled)) return std::nullopt;
    const std::string salaryFigure = AmountText(salary);
    const bool personal = contract == ContractType::Personal;
    const ContractBand& mandate = ContractMandateBand(salary);
    const ContractBand& transport = ContractTransportBand(salary);
    const std::string months = AmountText(kHousingMonths);
    // The mandate and transport amounts are read from their bands, so they have a rule but no
    // equation. The housing equation shows the plain product; where that is below kLeastHousing
    // the value is the minimum, which the rule names.
    std::vector<SheetLine> lines{
        {"الراتب الشهري", salaryFigure + std::string(kRiyal), AmountTextInWords(salaryFigure), "",
         ""},
        {"نوع العقد", personal ? "عقد شخصي" : "عقد رسمي", "", "", ""},
        AmountLine("مبلغ الانتداب", LeadingNumber(mandate.amount), Join({"لراتب ", mandate.words}),
                   ""),
        AmountLine("مبلغ بدل السكن", ContractHousing(salary),
                   Join({months, " رواتب، وأقله ", AmountText(kLeastHousing)}),
                   Join({months, " × ", salaryFigure, " = ", AmountText(tripled)})),
        AmountLine("مبلغ بدل النقل", LeadingNumber(transport.amount),
                   Join({"لراتب ", transport.words}), ""),
    };
    const auto endOfService = ContractEndOfService(salary, contract, yearsText);
    // Years that are empty or not all digits end the statement here, with six lines instead of
    // seven.
    if (!endOfService) {
        lines.push_back({"سنوات الخدمة", "لم تحدد", "", "", ""});
        return lines;
    }
    const double divisor = EndOfServiceDivisor(contract);
    lines.push_back({"سنوات الخدمة", std::string(yearsText), "", "", ""});
    // The equation shows the product before the limit, the value the amount after it. They differ
    // once kMostEndOfService applies, as the rule text says.
    lines.push_back(
        AmountLine("استحقاق نهاية الخدمة", *endOfService,
                   Join({personal ? "نصف" : "ربع", " الراتب عن كل سنة، وأكثره ",
                         AmountText(kMostEndOfService)}),
                   Join({salaryFigure, " ÷ ", AmountText(divisor), " × ", yearsText, " = ",
                         AmountText(salary / divisor * LeadingNumber(yearsText))})));
    return lines;
}

}  // namespace nuvaro
