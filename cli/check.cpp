// check FILE: every fault and warning of a scale file, and a summary.
#include "cli/commands.h"
#include "scale/catalogue.h"
#include "scale/scale_check.h"

namespace nuvaro::cli {
namespace {

// Tells the faults first, then the warnings, then one summary line that comes even when nothing
// was found. Only faults decide the exit status: a file with warnings alone still ends in kDone.
int Check(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QString& file = invocation.files[0];
    const CheckReport report = CheckScaleFile(PathOf(file));
    const std::string name = Utf8(file);
    for (const Finding& fault : report.faults) {
        tool.Out(tool.Located(name, fault.line, false, FindingText(fault.what, tool.language)));
    }
    for (const Finding& warning : report.warnings) {
        tool.Out(tool.Located(name, warning.line, true, FindingText(warning.what, tool.language)));
    }
    std::string levels;
    // Each job gives its name and the number of its level codes; a job the catalogue lacks is told
    // by its code. A known job with 4 levels and an unlisted job 7 with 2 read as "NAME 4, code 7
    // 2".
    for (const auto& [job, codes] : report.levelsOfJob) {
        const JobType* type = FindJobByCode(job);
        const std::string jobName =
            type ? std::string(type->name)
                 : tool.Say("رمز ", "code ") + std::to_string(static_cast<long long>(job));
        levels += (levels.empty() ? "" : tool.Say("، ", ", ")) + jobName + " " +
                  std::to_string(codes.size());
    }
    tool.Out(tool.Say("السجلات: ", "records: ") + std::to_string(report.records) +
             tool.Say("؛ المستويات: ", "; levels: ") + (levels.empty() ? "-" : levels) +
             tool.Say("؛ الأخطاء: ", "; faults: ") + std::to_string(report.faults.size()) +
             tool.Say("؛ التنبيهات: ", "; warnings: ") + std::to_string(report.warnings.size()));
    return report.faults.empty() ? kDone : kFaults;
}

}  // namespace

const Command& CheckCommand() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. kCommands can be constexpr because it holds the functions and not the entries.
    static const Command command{
        .name = "check",
        .files = 1,
        .usage = {"ملف", "FILE"},
        .summary = {"يفحص الملف كله ويذكر كل خطأ وتنبيه",
                    "reads the whole file and reports every fault and warning"},
        .options = {},
        .run = Check};
    return command;
}

}  // namespace nuvaro::cli
