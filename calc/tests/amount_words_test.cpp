/*
 * Checks how AmountInWords spells an amount in Arabic and how AmountInWordsLine frames those words
 * for a statement. Whole amounts, fractions and refusals have a test each, and every expected text
 * is compared exactly, so a changed spelling or blank fails.
 */
#include "calc/amount_words.h"

#include <gtest/gtest.h>

#include <limits>

namespace nuvaro {
namespace {

// The rows sit where the grammar changes. The scale noun stands alone for one, takes the dual for
// two, the plural from 3 to 10 and another singular form from 11, so 10000 gives "عشرة آلاف" and
// 11000 "أحد عشر ألفا".
TEST(AmountInWordsTest, WritesArabicNumberGrammar) {
    // After a round hundred, one or two thousand form a group of their own: 101000 reads as 100000
    // and 1000, while 103000 counts 103 thousands together. 200 is "مائتا" right before its noun,
    // as in 200000, but "مائتان" when more number words follow, as in 250000.
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0, "صفر"},
        {1, "واحد"},
        {2, "اثنان"},
        {3, "ثلاثة"},
        {10, "عشرة"},
        {11, "أحد عشر"},
        {12, "اثنا عشر"},
        {19, "تسعة عشر"},
        {20, "عشرون"},
        {21, "واحد وعشرون"},
        {99, "تسعة وتسعون"},
        {100, "مائة"},
        {101, "مائة وواحد"},
        {112, "مائة واثنا عشر"},
        {200, "مائتان"},
        {230, "مائتان وثلاثون"},
        {300, "ثلاثمائة"},
        {999, "تسعمائة وتسعة وتسعون"},
        {1000, "ألف"},
        {1001, "ألف وواحد"},
        {1100, "ألف ومائة"},
        {2000, "ألفان"},
        {2500, "ألفان وخمسمائة"},
        {3000, "ثلاثة آلاف"},
        {7000, "سبعة آلاف"},
        {10000, "عشرة آلاف"},
        {11000, "أحد عشر ألفا"},
        {12000, "اثنا عشر ألفا"},
        {21000, "واحد وعشرون ألفا"},
        {50000, "خمسون ألفا"},
        {100000, "مائة ألف"},
        {101000, "مائة ألف وألف"},
        {102000, "مائة ألف وألفان"},
        {103000, "مائة وثلاثة آلاف"},
        {110000, "مائة وعشرة آلاف"},
        {111000, "مائة وأحد عشر ألفا"},
        {200000, "مائتا ألف"},
        {202000, "مائتا ألف وألفان"},
        {250000, "مائتان وخمسون ألفا"},
        {300000, "ثلاثمائة ألف"},
        {1000000, "مليون"},
        {2000000, "مليونان"},
        {3000000, "ثلاثة ملايين"},
        {15000000, "خمسة عشر مليونا"},
        {200000000, "مائتا مليون"},
        {1000000000, "مليار"},
        {2000000000, "ملياران"},
        {5000000000, "خمسة مليارات"},
        {1002003004, "مليار ومليونان وثلاثة آلاف وأربعة"},
        {1234567, "مليون ومائتان وأربعة وثلاثون ألفا وخمسمائة وسبعة وستون"},
        {999999999999,
         "تسعمائة وتسعة وتسعون مليارا وتسعمائة وتسعة وتسعون مليونا وتسعمائة وتسعة وتسعون ألفا "
         "وتسعمائة وتسعة وتسعون"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountInWords(c.amount), c.words) << c.amount;
}

// Hundredths are written with two digits, so 7.05 ends in 05/100 and 62.5 in 50/100. A zero whole
// part is still spelled out.
TEST(AmountInWordsTest, WritesTheFractionAsHundredths) {
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {1234567.89, "مليون ومائتان وأربعة وثلاثون ألفا وخمسمائة وسبعة وستون و 89/100"},
        {62.5, "اثنان وستون و 50/100"},
        {218.18, "مائتان وثمانية عشر و 18/100"},
        {300.75, "ثلاثمائة و 75/100"},
        {0.25, "صفر و 25/100"},
        {7.05, "سبعة و 05/100"},
        {9.999, "عشرة"},  // to the nearest hundredth, carried into the riyals
        {999999999999.99,
         "تسعمائة وتسعة وتسعون مليارا وتسعمائة وتسعة وتسعون مليونا وتسعمائة وتسعة وتسعون ألفا "
         "وتسعمائة وتسعة وتسعون و 99/100"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountInWords(c.amount), c.words) << c.amount;
}

// The tables above reach 999999999999.99, so 1e12 lies just past the accepted range. The framed
// line passes the refusal on instead of framing an empty text.
TEST(AmountInWordsTest, RefusesWhatItCannotSay) {
    EXPECT_EQ(AmountInWords(-1), std::nullopt);
    EXPECT_EQ(AmountInWords(1e12), std::nullopt);
    EXPECT_EQ(AmountInWords(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(AmountInWords(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(AmountInWordsLine(1e12), std::nullopt);
}

// The fraction stays in front of the currency word, inside the frame.
TEST(AmountInWordsTest, TheStatementLineFramesTheWords) {
    EXPECT_EQ(AmountInWordsLine(2500), "فقط ألفان وخمسمائة ريال لا غير");
    EXPECT_EQ(AmountInWordsLine(62.5), "فقط اثنان وستون و 50/100 ريال لا غير");
}

}  // namespace
}  // namespace nuvaro
