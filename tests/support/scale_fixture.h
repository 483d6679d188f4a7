#pragma once

#include <array>
#include <string>

#include "scale/record_rewrite.h"
#include "tests/support/temp_folder.h"

namespace nuvaro::testing {

// Eleven lines, each ended by CR LF, as the scale file holds a record.
inline std::string RecordLines(const std::array<std::string, kFieldCount>& fields) {
    std::string text;
    for (const auto& field : fields) text += field + "\r\n";
    return text;
}

// A record whose display fields name its degree, so a test can tell records apart.
inline std::string Record(const std::string& job, const std::string& level,
                          const std::string& degree, const std::string& base,
                          const std::string& net, const std::string& tag = "") {
    return RecordLines({job, level, degree, base, "T" + tag, "G" + tag, "I" + tag, "R" + tag, net,
                        "M" + tag, "X" + tag});
}

// New texts for every field a rewrite may change.
inline NewFieldValues NewValues() {
    NewFieldValues values;
    const std::array<const char*, kChangeableFields.size()> texts{"3100", "310",  "3410", "160",
                                                                  "279",  "3131", "210",  "420"};
    for (std::size_t i = 0; i < texts.size(); ++i) values.Set(kChangeableFields[i], texts[i]);
    return values;
}

// The window's own rewrite of the "awa" in a program folder, through "2.txt" there.
inline std::optional<RewriteError> ProgramRewrite(
    const std::filesystem::path& programFolder, std::int16_t job, std::int16_t level,
    std::int16_t degree, const NewFieldValues& values,
    std::chrono::milliseconds lockWait = kRewriteLockWait) {
    return RewriteRecord(ScaleFilePath(programFolder), job, level, degree, values,
                         {.write = {.staging = Staging::ProgramTemporary, .lockWait = lockWait}})
        .error;
}

}  // namespace nuvaro::testing
