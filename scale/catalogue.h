#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nuvaro {

/// @brief One job type: its code in the scale file, its name in the job list, its word for
/// "level", the prompt of the level list and its level names in list order.
struct JobType {
    std::int16_t code;
    std::string_view name;
    std::string_view levelCaption;
    std::string_view levelPrompt;
    std::span<const std::string_view> levelNames;
};

/// @brief The teacher, the one job type with an end-of-service award.
const JobType& TeacherJob();

/// @brief The four job types in the order of the job list.
std::span<const JobType> JobCatalogue();

/// @brief The job type whose name is exactly `name`; null when there is none.
const JobType* FindJobByName(std::string_view name);

/// @brief The job type of a job code as the scale file holds it; null when there is none.
const JobType* FindJobByCode(double code);

/// @brief The name of one of the job's levels by its code in the scale file; none when the job
/// has no such level.
std::optional<std::string_view> LevelNameOf(const JobType& job, double levelCode);

/// @brief The level code of a level name, compared whole and exactly; the job does not matter.
std::optional<std::int16_t> LevelCodeOf(std::string_view levelName);

}  // namespace nuvaro
