#include "calc/service_benefits.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace nuvaro {
namespace {

constexpr std::string_view kYearsPlural = "سنوات";
constexpr std::string_view kYear = "سنة";

constexpr AwardBand kAwardBands[] = {
    {15, 700, "من 10 إلى 15 سنة"},
    {20, 1000, "من 16 إلى 20 سنة"},
    {25, 1500, "من 21 إلى 25 سنة"},
    {30, 2000, "من 26 إلى 30 سنة"},
    {std::numeric_limits<int>::max(), 3000, "31 سنة فأكثر"},
};

// nearbyint in the default rounding mode takes a value exactly halfway to the even neighbour.
// From 2^53 / 100 on, amount * 100 is a whole number already, so nothing is left to round, and
// for the largest amounts amount * 100 would overflow to infinity.
double RoundHalfEvenToCents(double amount) {
    if (std::fabs(amount) >= 0x1p53 / 100) return amount;
    return std::nearbyint(amount * 100) / 100;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const auto piece : pieces) text += piece;
    return text;
}

}  // namespace

const AwardBand& AwardBandOf(int years) {
    return *std::find_if(std::begin(kAwardBands), std::end(kAwardBands) - 1,
                         [years](const AwardBand& band) { return years <= band.lastYear; });
}

double ServiceAward(int years) { return static_cast<double>(years) * AwardBandOf(years).rate; }

double RetirementPension(double salary, int years) { return salary * years / kPensionDivisor; }

const LiquidationRule& LiquidationRuleOf(int years) {
    static constexpr LiquidationRule kUpToTen{11, true, "حتى 10 سنوات"};
    static constexpr LiquidationRule kAboveTen{10, false, "أكثر من 10 سنوات"};
    return years <= 10 ? kUpToTen : kAboveTen;
}

double LiquidationAmount(double salary, int years) {
    const LiquidationRule& rule = LiquidationRuleOf(years);
    const double amount = years * (salary * 12 / rule.divisor);
    return rule.rounded ? RoundHalfEvenToCents(amount) : amount;
}

std::string_view AwardYearsWord(int years) { return years == 10 ? kYearsPlural : kYear; }

std::string_view LiquidationYearsWord(int years) { return years <= 10 ? kYearsPlural : kYear; }

std::string CalculatorPrompt(std::string_view levelCaption) {
    return Join({" اختر ", levelCaption, " ثم الدرجة "});
}

// The sentences are the program's established wording, double blanks before the years (and
// before " وأصل راتبه") included: clerks paste them into letters as they always read.
std::string AwardSentence(std::string_view amountText, std::string_view jobName,
                          std::string_view yearsText, int years) {
    return Join({amountText, " ", "ريال", " ", "مكافأة لـ", jobName, " ", "خدم ", " ", yearsText,
                 " ", AwardYearsWord(years)});
}

std::string PensionSentence(std::string_view amountText, std::string_view jobName,
                            std::string_view yearsText, std::string_view salaryText) {
    return Join({amountText, " ", "ريال", " ", "الراتب الشهري لـ", jobName, " ", "خدم ", " ",
                 yearsText, " ", kYear, " ", " وأصل راتبه", " ", salaryText, " ", "ريال"});
}

std::string LiquidationSentence(std::string_view amountText, std::string_view jobName,
                                std::string_view yearsText, int years,
                                std::string_view salaryText) {
    return Join({amountText, " ", "ريال", " ", "إجمالي مبلغ التصفية لـ", jobName, " ", "خدم ", " ",
                 yearsText, " ", LiquidationYearsWord(years), " ", " وأصل راتبه", " ", salaryText,
                 " ", "ريال"});
}

}  // namespace nuvaro
