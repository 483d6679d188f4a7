#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace nuvaro {
namespace {

TEST(LeadingNumberTest, ReadsTheNumberAtTheStart) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"4250", 4250},
        {"  4250  ", 4250},
        {"1 2\t3\n4", 1234},  // blanks, tabs and line feeds anywhere are skipped
        {"-12.5", -12.5},
        {"+7", 7},
        {"12.5.3", 12.5},  // a second full stop ends the number
        {".5", 0.5},
        {"12abc", 12},
        {"abc12", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"١٢٣", 0},  // Arabic-Indic digits are read through WithAsciiDigits first
        {"1e3", 1},  // no exponent
        {"1,000", 1},
        {"1234567890123456789012345678901234567890", 1.234567890123456789e39},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(LeadingNumberTest, ANumberBeyondADoubleIsInfiniteAndOneBelowItZero) {
    EXPECT_EQ(LeadingNumber(std::string(309, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumber("-" + std::string(400, '9') + ".5"),
              -std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(LeadingNumber("000" + std::string(400, '0') + "7"), 7);  // leading zeros fit
}

TEST(DigitValueTest, TakesTheDigitsOfAnArabicKeyboard) {
    const struct {
        char32_t character;
        std::optional<int> value;
    } cases[] = {
        {U'0', 0},
        {U'9', 9},
        {U'\u0660', 0},  // ٠
        {U'\u0665', 5},  // ٥
        {U'\u0669', 9},  // ٩
        {U'\u06F0', 0},  // ۰, extended, as Persian and Urdu keyboards type it
        {U'\u06F4', 4},  // ۴
        {U'\u06F9', 9},  // ۹
        {U'/', std::nullopt},
        {U':', std::nullopt},
        {U'\u065F', std::nullopt},  // the mark before ٠
        {U'\u066A', std::nullopt},  // the Arabic percent sign after ٩
        {U'\u066B', std::nullopt},  // the decimal separator is no digit
        {U'\u06EF', std::nullopt},
        {U'\u06FA', std::nullopt},
        {U'\u0966', std::nullopt},  // Devanagari zero: not typed by an Arabic keyboard
        {U'a', std::nullopt},
        {U'\u0627', std::nullopt},  // alef
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DigitValue(c.character), c.value) << static_cast<unsigned>(c.character);
    }
}

TEST(WithAsciiDigitsTest, ReadsArabicDigitsAsTheSameNumber) {
    const struct {
        const char* text;
        const char* ascii;
        double leading;  // LeadingNumber of the result
    } cases[] = {
        {"٥٠٠٠", "5000", 5000},
        {"۵۰۰۰", "5000", 5000},
        {"٥0٠0", "5000", 5000},  // mixed with ASCII digits
        {"۱٢3", "123", 123},     // all three kinds in one number
        {"١٢٫٥", "12.5", 12.5},  // U+066B as a full stop
        {"٣٦٠٠ ريال", "3600 ريال", 3600},
        {"ريال ٣", "ريال 3", 0},
        {"٬١٠٠٠", "٬1000", 0},  // the thousands separator U+066C stays
        {"", "", 0},
        {"4250", "4250", 4250},
        {"٠٫", "0.", 0},
        {"\xD9", "\xD9", 0},           // a lead byte cut off at the end stays
        {"\xD9\xA5\xD9", "5\xD9", 5},  // and after a digit
        {"\xD9"
         "5",
         "\xD9"
         "5",
         0},  // a lead byte before an ASCII digit is no digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithAsciiDigits(c.text), c.ascii) << c.text;
        EXPECT_DOUBLE_EQ(LeadingNumber(WithAsciiDigits(c.text)), c.leading) << c.text;
    }
}

TEST(FiniteAmountTextTest, RefusesWhatCannotBeShown) {
    EXPECT_EQ(FiniteAmountText(62.5), "62.5");
    EXPECT_EQ(FiniteAmountText(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(FiniteAmountText(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(FiniteAmountText(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(AmountTextTest, WritesTheGeneralForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {62.5, "62.5"},
        {700, "700"},
        {218.18, "218.18"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary error
        {123456789012.345, "123456789012.345"},
        {100.25, "100.25"},
        {50000, "50000"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountText(c.value), c.text) << c.value;
}

TEST(SevenDigitSearchValueTest, KeepsSevenSignificantDigits) {
    const struct {
        const char* picked;
        double searched;
    } cases[] = {
        {"4250", 4250},
        {"4250.75", 4250.75},
        {"12345.67", 12345.67},   // seven digits are searched as written
        {"123456.78", 123456.8},  // eight digits are rounded to seven first
        {"9999999", 9999999},
        {"12345678", 12345680},
        {"0.1", 0.1},
    };
    for (const auto& c : cases) {
        const auto single = SingleValueOf(c.picked);
        ASSERT_TRUE(single) << c.picked;
        EXPECT_EQ(SevenDigitSearchValue(*single), c.searched) << c.picked;
    }
}

TEST(SingleValueOfTest, RefusesWhatIsNoSingleNumber) {
    EXPECT_FALSE(SingleValueOf("abc"));
    EXPECT_FALSE(SingleValueOf(""));
    EXPECT_FALSE(SingleValueOf(std::string(60, '9')));
    EXPECT_EQ(SingleValueOf(" 07 "), 7.0f);
}

}  // namespace
}  // namespace nuvaro
