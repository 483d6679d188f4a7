/*
 * Checks the lines a calculation statement is made of: the value, its words, the rule applied and
 * the figures behind it. ServiceCalculationLine gives one line for one benefit,
 * ContractStatementLines the whole list for a contract, and AmountTextInWords only the words for
 * an amount text. Where a floor or cap applies, the figures show the result before it and the
 * value the result after it.
 */
#include "calc/calculation_sheet.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace nuvaro {
namespace {

// The award does not depend on a salary, hence the 0. Years 16 and 31 each open a band, and 2 and
// 11 lie on either side of the liquidation's ten-year limit, where the divisor changes and the
// rounding note disappears from the rule.
TEST(CalculationSheetTest, EachCalculatorTellsItsRuleAsItAppliesIt) {
    // The cases' fields in the order a reader takes them, not the one that packs them best.
    const struct {  // NOLINT(clang-analyzer-optin.performance.Padding)
        ServiceBenefit benefit;
        double salary;
        int years;
        const char* value;
        const char* inWords;
        const char* rule;
        const char* figures;
    } cases[] = {
        {ServiceBenefit::Pension, 100, 25, "62.5 ريال", "فقط اثنان وستون و 50/100 ريال لا غير",
         "1/40 من أصل الراتب عن كل سنة", "100 × 25 ÷ 40 = 62.5"},
        {ServiceBenefit::Award, 0, 16, "16000 ريال", "فقط ستة عشر ألفا ريال لا غير",
         "1000 ريال عن كل سنة لمن خدم من 16 إلى 20 سنة", "16 × 1000 = 16000"},
        {ServiceBenefit::Award, 0, 31, "93000 ريال", "فقط ثلاثة وتسعون ألفا ريال لا غير",
         "3000 ريال عن كل سنة لمن خدم 31 سنة فأكثر", "31 × 3000 = 93000"},
        {ServiceBenefit::Liquidation, 100, 2, "218.18 ريال",
         "فقط مائتان وثمانية عشر و 18/100 ريال لا غير",
         "لمن خدم حتى 10 سنوات: أصل الراتب × 12 ÷ 11 عن كل سنة، مقربا إلى أقرب هللة",
         "2 × (100 × 12 ÷ 11) = 218.18"},
        {ServiceBenefit::Liquidation, 50, 11, "660 ريال", "فقط ستمائة وستون ريال لا غير",
         "لمن خدم أكثر من 10 سنوات: أصل الراتب × 12 ÷ 10 عن كل سنة", "11 × (50 × 12 ÷ 10) = 660"},
    };
    for (const auto& c : cases) {
        const auto line = ServiceCalculationLine(c.benefit, c.salary, c.years);
        // ASSERT ends the test here, before an empty optional would be dereferenced below.
        ASSERT_TRUE(line) << c.figures;
        EXPECT_EQ(line->value, c.value);
        EXPECT_EQ(line->inWords, c.inWords);
        EXPECT_EQ(line->rule, c.rule);
        EXPECT_EQ(line->figures, c.figures);
    }
    // An infinite salary gives no line at all, not a line with some of its texts blank.
    EXPECT_EQ(ServiceCalculationLine(ServiceBenefit::Pension,
                                     std::numeric_limits<double>::infinity(), 20),
              std::nullopt);
}

// The inputs reach both limits: 3 × 2000 = 6000 is raised to 8000, and 2000 ÷ 2 × 60 = 60000 is
// cut to 50000. The salary 2000 is also the lower edge of the 350 transport band, and 60 years
// count although the years list ends at 50.
TEST(CalculationSheetTest, TheContractStatementWorksOutEveryAllowance) {
    const auto lines = ContractStatementLines("2000", ContractType::Personal, "60");
    ASSERT_TRUE(lines);
    // An empty text is a column left blank. Amounts picked from a band name that band as their
    // rule and have no figures, since nothing is multiplied.
    const struct {
        const char* caption;
        const char* value;
        const char* inWords;
        const char* rule;
        const char* figures;
    } expected[] = {
        {"الراتب الشهري", "2000 ريال", "فقط ألفان ريال لا غير", "", ""},
        {"نوع العقد", "عقد شخصي", "", "", ""},
        {"مبلغ الانتداب", "113 ريال", "فقط مائة وثلاثة عشر ريال لا غير", "لراتب أقل من 2655 ريال",
         ""},
        {"مبلغ بدل السكن", "8000 ريال", "فقط ثمانية آلاف ريال لا غير", "3 رواتب، وأقله 8000",
         "3 × 2000 = 6000"},
        {"مبلغ بدل النقل", "350 ريال", "فقط ثلاثمائة وخمسون ريال لا غير",
         "لراتب من 2000 إلى 3500 ريال", ""},
        {"سنوات الخدمة", "60", "", "", ""},
        {"استحقاق نهاية الخدمة", "50000 ريال", "فقط خمسون ألفا ريال لا غير",
         "نصف الراتب عن كل سنة، وأكثره 50000", "2000 ÷ 2 × 60 = 60000"},
    };
    // The loop below indexes expected by the size of lines, so unequal sizes have to stop the test
    // first.
    ASSERT_EQ(lines->size(), std::size(expected));
    for (std::size_t i = 0; i < lines->size(); ++i) {
        EXPECT_EQ((*lines)[i].caption, expected[i].caption);
        EXPECT_EQ((*lines)[i].value, expected[i].value) << expected[i].caption;
        EXPECT_EQ((*lines)[i].inWords, expected[i].inWords) << expected[i].caption;
        EXPECT_EQ((*lines)[i].rule, expected[i].rule) << expected[i].caption;
        EXPECT_EQ((*lines)[i].figures, expected[i].figures) << expected[i].caption;
    }
}

// The list's prompt is no number of years, yet the statement is not refused: it ends at the years
// line and leaves out the end of service.
TEST(CalculationSheetTest, AContractStatementWithoutYearsSaysSo) {
    const auto lines = ContractStatementLines("401", ContractType::Official, "عدد سنوات الخدمة");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->back().caption, "سنوات الخدمة");
    EXPECT_EQ(lines->back().value, "لم تحدد");
    // Index 3 is housing, after salary, contract kind and mandate.
    EXPECT_EQ((*lines)[3].figures, "3 × 401 = 1203");
    // With years given, the last line is the end of service: 401 ÷ 4 = 100.25, times 3 is 300.75.
    const auto official = ContractStatementLines("401", ContractType::Official, "3");
    ASSERT_TRUE(official);
    EXPECT_EQ(official->back().value, "300.75 ريال");
    EXPECT_EQ(official->back().inWords, "فقط ثلاثمائة و 75/100 ريال لا غير");
    EXPECT_EQ(official->back().rule, "ربع الراتب عن كل سنة، وأكثره 50000");
    EXPECT_EQ(official->back().figures, "401 ÷ 4 × 3 = 300.75");
    // The salary 1e308 itself still fits a double; one amount that does not fit withholds the
    // whole statement.
    EXPECT_EQ(ContractStatementLines("1" + std::string(308, '0'), ContractType::Official, "3"),
              std::nullopt);  // three salaries are more than a double holds
}

// The entire text has to be an amount. "12abc" gives no words, although LeadingNumber would read
// 12 from it, while a leading blank does no harm. A refusal here is an empty string, not an empty
// optional.
TEST(CalculationSheetTest, OnlyATextThatIsAnAmountIsPutInWords) {
    EXPECT_EQ(AmountTextInWords("4300"), "فقط أربعة آلاف وثلاثمائة ريال لا غير");
    EXPECT_EQ(AmountTextInWords(" 481.5"), "فقط أربعمائة وواحد وثمانون و 50/100 ريال لا غير");
    EXPECT_EQ(AmountTextInWords(""), "");
    EXPECT_EQ(AmountTextInWords("T"), "");
    EXPECT_EQ(AmountTextInWords("12abc"), "");
    EXPECT_EQ(AmountTextInWords("-5"), "");
}

}  // namespace
}  // namespace nuvaro
