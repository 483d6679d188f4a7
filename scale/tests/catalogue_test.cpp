/*
 * Pins the fixed table of four jobs, then the two lookups by name that go with it. The first tests
 * walk the table itself, the later ones pass single texts to the lookups. Both lookups compare the
 * whole text byte for byte, so a space too many or a similar letter finds nothing. The jobs'
 * names, captions and level counts are repeated here, so a change to the table needs the same
 * change in this place.
 */
#include "scale/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace nuvaro {
namespace {

TEST(JobCatalogueTest, HoldsTheFourJobsInListOrder) {
    const auto jobs = JobCatalogue();
    // Stops the test on another count, because the loop below indexes expected by the table's
    // size.
    ASSERT_EQ(jobs.size(), 4u);
    const struct {
        int code;
        const char* name;
        const char* caption;
        const char* prompt;
        std::size_t levels;
    } expected[] = {{1, "معلم", "المستوى", "حدد المستوى", 6},
                    {2, "موظف", "المرتبة", "حدد المرتبة", 15},
                    {3, "مستخدم", "المرتبة", "حدد المرتبة", 3},
                    {4, "عامل", "الفئة", "حدد الفئة", 4}};
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].code, expected[i].code);
        EXPECT_EQ(jobs[i].name, expected[i].name);
        EXPECT_EQ(jobs[i].levelCaption, expected[i].caption);
        EXPECT_EQ(jobs[i].levelPrompt, expected[i].prompt);
        EXPECT_EQ(jobs[i].levelNames.size(), expected[i].levels);
    }
    // "المستوى" ends in alef maksura U+0649.
    EXPECT_EQ(jobs[0].levelCaption.substr(jobs[0].levelCaption.size() - 2), "\xD9\x89");
}

TEST(JobCatalogueTest, EveryLevelNameHasOneCodeRisingWithItsPlace) {
    // Shared by the four jobs: a level name used by two of them would leave its code ambiguous,
    // since LevelCodeOf is given no job.
    std::set<std::string> seen;
    for (const auto& job : JobCatalogue()) {
        // Starts again for each job, so codes must be above 0 and rise within a job, but may recur
        // in another one.
        int previous = 0;
        for (const auto name : job.levelNames) {
            EXPECT_TRUE(seen.insert(std::string(name)).second) << name;
            const auto code = LevelCodeOf(name);
            ASSERT_TRUE(code) << name;
            EXPECT_GT(*code, previous) << name;
            previous = *code;
        }
    }
    // A code is not the place in the list: the third job's first level has 31.
    EXPECT_EQ(LevelCodeOf(JobCatalogue()[2].levelNames[0]), 31);
    EXPECT_EQ(LevelCodeOf(JobCatalogue()[3].levelNames[3]), 4);
}

TEST(FindJobByNameTest, ComparesWholeNames) {
    ASSERT_NE(FindJobByName("مستخدم"), nullptr);
    EXPECT_EQ(FindJobByName("مستخدم")->code, 3);
    EXPECT_EQ(FindJobByName("حدد العمل"), nullptr);
    EXPECT_EQ(FindJobByName("معلم "), nullptr);
    EXPECT_EQ(FindJobByName(""), nullptr);
}

TEST(LevelCodeOfTest, ComparesWholeTextsExactly) {
    const struct {
        const char* text;
        std::optional<std::int16_t> code;
    } cases[] = {
        {"الأول", 1},
        {"الأولى", 1},
        {"الأول\xD9\x8A", std::nullopt},  // "الأولي" with yeh instead of alef maksura
        {"الثانية", 2},
        {"الثانية عشر", 12},
        {"الثانية والثلاثون", 32},
        {"الثالثة والثلاثون", 33},
        {"الواحدة والثلاثون", 31},
        {"( ب )", 2},
        {"(ب)", std::nullopt},
        {" الأول", std::nullopt},
        {"الأول ", std::nullopt},
        {"حدد المستوى", std::nullopt},
        {"حدد المرتبة", std::nullopt},
        {"حدد الفئة", std::nullopt},
        {"المستوى", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelCodeOf(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace nuvaro
