/*
 * Checks the award, pension and liquidation amounts together with the wording that goes with them.
 * The amounts are tested on both sides of each change of rate or rule, the sentences character by
 * character, because callers pass in finished texts that are only joined.
 */
#include "calc/service_benefits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nuvaro {
namespace {

// The band's rate applies to all the years, not just those inside the band, so the award jumps at
// an edge: 15 × 700 = 10500, but 16 × 1000 = 16000.
TEST(ServiceAwardTest, UsesTheRateOfTheBand) {
    const struct {
        int years;
        double award;
    } cases[] = {{10, 7000},  {15, 10500}, {16, 16000}, {20, 20000}, {21, 31500},
                 {25, 37500}, {26, 52000}, {30, 60000}, {31, 93000}, {50, 150000}};
    for (const auto& c : cases) EXPECT_EQ(ServiceAward(c.years), c.award) << c.years;
}

TEST(ServiceAwardTest, YearsWordIsPluralOnlyForTen) {
    EXPECT_EQ(AwardYearsWord(10), "سنوات");
    for (const int years : {11, 15, 16, 31, 50}) EXPECT_EQ(AwardYearsWord(years), "سنة");
}

// 400 × 23 ÷ 40 = 230; the result is not rounded.
TEST(RetirementPensionTest, IsSalaryTimesYearsOverForty) {
    EXPECT_EQ(RetirementPension(400, 23), 230);
    EXPECT_EQ(RetirementPension(100, 25), 62.5);
    EXPECT_EQ(RetirementPension(0, 40), 0);
}

// 100 × 12 ÷ 11 × 10 = 1090.909… becomes 1090.91, whereas 50 × 12 ÷ 10 × 11 is exactly 660.
TEST(LiquidationAmountTest, UsesElevenUpToTenYearsAndTenAbove) {
    const struct {
        double salary;
        int years;
        double amount;
    } cases[] = {
        {110, 1, 120},  {100, 2, 218.18},    // 218.1818... rounded
        {110, 9, 1080}, {100, 10, 1090.91},  // ten years take the rounded 12 / 11 rule
        {50, 11, 660},  {100, 24, 2880},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LiquidationAmount(c.salary, c.years), c.amount)
            << c.salary << " " << c.years;
    }
}

// The 1e14 row gives about 1.09e14, past 2^53 / 100 (about 9.007e13), where the rounding step
// returns its input unchanged.
TEST(LiquidationAmountTest, TheLargestSalariesStayFinite) {
    // The amounts worked out by hand. Multiplied by 12 and by the years before it is divided,
    // 1e307 would pass the largest double, and so would its amount in cents.
    const struct {
        double salary;
        int years;
        double amount;
    } cases[] = {
        {1e307, 2, 2.1818181818181818e307},  // 2 x 1e307 x 12 / 11
        {1e307, 11, 1.32e308},               // 11 x 1e307 x 12 / 10
        {1e14, 1, 109090909090909.0909},     // beyond cents: as computed
    };
    for (const auto& c : cases) {
        const double amount = LiquidationAmount(c.salary, c.years);
        EXPECT_TRUE(std::isfinite(amount)) << c.salary << " " << c.years;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.salary << " " << c.years;
    }
}

// Unlike the award's word, this one is plural for every count up to ten.
TEST(LiquidationAmountTest, YearsWordGroupsOneToTen) {
    for (const int years : {1, 2, 10}) EXPECT_EQ(LiquidationYearsWord(years), "سنوات");
    for (const int years : {11, 24}) EXPECT_EQ(LiquidationYearsWord(years), "سنة");
}

// The double blanks after "خدم" and before "وأصل راتبه" are part of the expected text. The years
// go in twice where the noun varies: the text is printed, the number picks the noun.
TEST(SentencesTest, AreJoinedExactly) {
    EXPECT_EQ(CalculatorPrompt("المستوى"), " اختر المستوى ثم الدرجة ");
    EXPECT_EQ(AwardSentence("7000", "معلم", "10", 10), "7000 ريال مكافأة لـمعلم خدم  10 سنوات");
    EXPECT_EQ(PensionSentence("230", "معلم", "23", "400"),
              "230 ريال الراتب الشهري لـمعلم خدم  23 سنة  وأصل راتبه 400 ريال");
    EXPECT_EQ(LiquidationSentence("660", "موظف", "11", 11, "50"),
              "660 ريال إجمالي مبلغ التصفية لـموظف خدم  11 سنة  وأصل راتبه 50 ريال");
}

}  // namespace
}  // namespace nuvaro
