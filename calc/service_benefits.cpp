#include "calc/service_benefits.h"

#include <cmath>

namespace nuvaro {
namespace {

constexpr std::string_view kYearsPlural = "سنوات";
constexpr std::string_view kYear = "سنة";

int AwardRate(int years) {
    if (years <= 15) return 700;
    if (years <= 20) return 1000;
    if (years <= 25) return 1500;
    if (years <= 30) return 2000;
    return 3000;
}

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

double ServiceAward(int years) { return static_cast<double>(years) * AwardRate(years); }

double RetirementPension(double salary, int years) { return salary * years / 40; }

double LiquidationAmount(double salary, int years) {
    if (years <= 10) return RoundHalfEvenToCents(years * (salary * 12 / 11));
    return years * (salary * 12 / 10);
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
