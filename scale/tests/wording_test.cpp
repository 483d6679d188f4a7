/*
 * Checks the pieces that messages in Arabic and English are built from: counted nouns, paths set
 * inside right-to-left text, templates with named places, and tables of fault wordings. Expected
 * texts are written out in full, so a change of wording shows up here.
 */
#include "scale/wording.h"

#include <gtest/gtest.h>

namespace nuvaro {
namespace {

// The Arabic cases sit on the borders of the grammar. 1 and 2 are words without a digit, 3 to 10
// take the plural, 11 to 99 the accusative singular. From 100 on the last two digits decide, so
// 103 takes the plural like 3, but 102 is no dual.
TEST(CountOfTest, TheCountedNounAgreesWithItsNumber) {
    const struct {
        std::size_t count;
        const char* arabic;
        const char* english;
    } cases[] = {
        {1, "سطر واحد", "1 line"},      {2, "سطران", "2 lines"},
        {3, "3 أسطر", "3 lines"},       {10, "10 أسطر", "10 lines"},
        {11, "11 سطرا", "11 lines"},    {99, "99 سطرا", "99 lines"},
        {100, "100 سطر", "100 lines"},  {102, "102 سطر", "102 lines"},
        {103, "103 أسطر", "103 lines"}, {0, "0 سطر", "0 lines"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountOf(c.count, CountedNoun::Line, Language::Arabic), c.arabic) << c.count;
        EXPECT_EQ(CountOf(c.count, CountedNoun::Line, Language::English), c.english) << c.count;
    }
    EXPECT_EQ(CountOf(1, CountedNoun::Value, Language::Arabic), "قيمة واحدة");
    EXPECT_EQ(CountOf(12, CountedNoun::Value, Language::Arabic), "12 قيمة");
    EXPECT_EQ(CountOf(2, CountedNoun::Year, Language::Arabic), "سنتان");
    EXPECT_EQ(CountOf(5, CountedNoun::Year, Language::Arabic), "5 سنوات");
    EXPECT_EQ(CountOf(20, CountedNoun::Year, Language::Arabic), "20 سنة");
}

// The marks U+2066 and U+2069 enclose the path, so the Arabic around or inside it cannot reorder
// its parts on display.
TEST(LeftToRightIsolateTest, APathReadsLeftToRightAsOnePiece) {
    EXPECT_EQ(LeftToRightIsolate("/home/clerk/Documents/معلمي المستوى الأول.txt"),
              "\u2066/home/clerk/Documents/معلمي المستوى الأول.txt\u2069");
}

TEST(FillTest, EachNamedPlaceTakesItsPieceAndNothingElseChanges) {
    // A piece is placed as it is, even one that reads as a place: a caption typed "{field}".
    EXPECT_EQ(Fill("خانة {field} في {where}.", {{"where", "{field}"}, {"field", "الراتب"}}),
              "خانة الراتب في {field}.");
    // One piece fills each place that bears its name.
    EXPECT_EQ(Fill("{field}{field}", {{"field", "x"}}), "xx");
    // A place no piece names, and braces that close nothing, stay.
    EXPECT_EQ(Fill("a {other} b {", {{"field", "x"}}), "a {other} b {");
    EXPECT_EQ(Fill("", {}), "");
}

TEST(FillTest, ATableOutOfItsKindsOrderIsTold) {
    enum class Kind { First, Second };
    constexpr std::array<FaultWording<Kind>, 2> inOrder{
        {{Kind::First, {"أ", "a"}}, {Kind::Second, {"ب", "b"}}}};
    constexpr std::array<FaultWording<Kind>, 2> swapped{
        {{Kind::Second, {"ب", "b"}}, {Kind::First, {"أ", "a"}}}};
    // Both tables are constants, so the order is checked while compiling and a wrong one stops the
    // build.
    static_assert(InFaultOrder(inOrder) && !InFaultOrder(swapped));
    EXPECT_EQ(Say(inOrder, Kind::Second, Language::Arabic), "ب");
    EXPECT_EQ(Say(inOrder, Kind::Second, Language::English), "b");
}

}  // namespace
}  // namespace nuvaro
