/*
 * Holds the fixed tables of job types and level names and finds entries in them by name or by
 * code. One table, shared by the jobs, turns a level name into its code; the way back tries the
 * level names of a single job against that same table, so a code that only another job uses gives
 * nothing. The tables are constant data of static storage, so the pointers, spans and views handed
 * out stay valid for the whole run.
 */
#include "scale/catalogue.h"

#include <algorithm>

namespace nuvaro {
namespace {

using namespace std::string_view_literals;

constexpr std::array kTeacherLevels{"الأول"sv,  "الثاني"sv, "الثالث"sv,
                                    "الرابع"sv, "الخامس"sv, "السادس"sv};
constexpr std::array kEmployeeLevels{
    "الأولى"sv,      "الثانية"sv,     "الثالثة"sv,     "الرابعة"sv,     "الخامسة"sv,
    "السادسة"sv,     "السابعة"sv,     "الثامنة"sv,     "التاسعة"sv,     "العاشرة"sv,
    "الحادية عشر"sv, "الثانية عشر"sv, "الثالثة عشر"sv, "الرابعة عشر"sv, "الخامسة عشر"sv};
constexpr std::array kStaffLevels{"الواحدة والثلاثون"sv, "الثانية والثلاثون"sv,
                                  "الثالثة والثلاثون"sv};
constexpr std::array kWorkerLevels{"( أ )"sv, "( ب )"sv, "( ج )"sv, "( د )"sv};

constexpr std::array kJobs{
    JobType{1, "معلم", "المستوى", "حدد المستوى", kTeacherLevels},
    JobType{2, "موظف", "المرتبة", "حدد المرتبة", kEmployeeLevels},
    JobType{3, "مستخدم", "المرتبة", "حدد المرتبة", kStaffLevels},
    JobType{4, "عامل", "الفئة", "حدد الفئة", kWorkerLevels},
};

// One row per level code: the masculine ordinal, the feminine ordinal and the worker's letter
// that stand for the same number.
struct LevelCodeRow {
    std::int16_t code;
    std::array<std::string_view, 3> names;
};

// A level name of a job that had no row here could never be found by its code. The order of names
// within a row does not matter to the search.
constexpr std::array kLevelCodes{
    LevelCodeRow{1, {"الأول", "الأولى", "( أ )"}},
    LevelCodeRow{2, {"الثانية", "الثاني", "( ب )"}},
    LevelCodeRow{3, {"الثالثة", "الثالث", "( ج )"}},
    LevelCodeRow{4, {"الرابعة", "الرابع", "( د )"}},
    LevelCodeRow{5, {"الخامس", "الخامسة"}},
    LevelCodeRow{6, {"السادس", "السادسة"}},
    LevelCodeRow{7, {"السابعة"}},
    LevelCodeRow{8, {"الثامنة"}},
    LevelCodeRow{9, {"التاسعة"}},
    LevelCodeRow{10, {"العاشرة"}},
    LevelCodeRow{11, {"الحادية عشر"}},
    LevelCodeRow{12, {"الثانية عشر"}},
    LevelCodeRow{13, {"الثالثة عشر"}},
    LevelCodeRow{14, {"الرابعة عشر"}},
    LevelCodeRow{15, {"الخامسة عشر"}},
    LevelCodeRow{31, {"الواحدة والثلاثون"}},
    LevelCodeRow{32, {"الثانية والثلاثون"}},
    LevelCodeRow{33, {"الثالثة والثلاثون"}},
};

}  // namespace

std::span<const JobType> JobCatalogue() { return kJobs; }

const JobType& TeacherJob() { return kJobs.front(); }

const JobType* FindJobByName(std::string_view name) {
    const auto found = std::find_if(kJobs.begin(), kJobs.end(),
                                    [&](const JobType& job) { return job.name == name; });
    return found == kJobs.end() ? nullptr : &*found;
}

const JobType* FindJobByCode(double code) {
    // The whole number is compared as a double, so 2.0 finds a job and 2.5 finds none.
    const auto found = std::find_if(kJobs.begin(), kJobs.end(),
                                    [&](const JobType& job) { return job.code == code; });
    return found == kJobs.end() ? nullptr : &*found;
}

std::optional<std::string_view> LevelNameOf(const JobType& job, double levelCode) {
    // For a worker and code 2, "( أ )" gives 1 and is passed over, then "( ب )" gives 2 and is
    // returned.
    for (const auto name : job.levelNames) {
        if (const auto code = LevelCodeOf(name); code && *code == levelCode) return name;
    }
    return std::nullopt;
}

std::optional<std::int16_t> LevelCodeOf(std::string_view levelName) {
    // Without this an empty name would match the free slot in the row of code 5 and return 5.
    if (levelName.empty()) return std::nullopt;  // the unused slots of a row are empty
    for (const auto& row : kLevelCodes) {
        if (std::find(row.names.begin(), row.names.end(), levelName) != row.names.end()) {
            return row.code;
        }
    }
    return std::nullopt;
}

}  // namespace nuvaro
