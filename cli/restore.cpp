// restore FILE N: the version kept before change N back in the file's place, kept itself as a
// change.
#include <string>

#include "cli/commands.h"
#include "cli/history_keeping.h"
#include "scale/scale_history.h"

namespace nuvaro::cli {
namespace {

// Refuses bad arguments before the file is touched, then lets RestoreVersion do the exchange.
// files[1] exists because the command below declares two files.
int Restore(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QString& file = invocation.files[0];
    const auto number = VersionNumber(invocation.files[1]);
    if (!number) {
        return tool.Refuse(tool.Say("restore يحتاج رقم تغيير كما يذكره history",
                                    "restore needs the number of a change, as history lists it"),
                           kWrongUse);
    }
    // Set up before the restore, because its options go into that call and decide how the replaced
    // version is kept.
    const auto keeping = Keeping::For(invocation);
    if (!keeping) return kWrongUse;
    if (const auto error = RestoreVersion(PathOf(file), *number, keeping->Options())) {
        // The status is held back so that the hint can follow the fault it belongs to.
        const int status = tool.WriteFault(Utf8(file), PathOf(file), keeping->Why(*error),
                                           "لم يتغير شيء", "nothing changed");
        keeping->Hint(tool, keeping->Why(*error));
        return status;
    }
    // The Arabic sentence has its verb in front, so only the English one needs an ending.
    std::string done = tool.Say("أعيدت النسخة التي قبل التغيير ", "the version before change ") +
                       std::to_string(*number) + tool.Say("", " restored");
    // Asked after the restore has succeeded. If nothing was kept, the message names no change
    // number.
    if (const auto kept = keeping->Kept()) {
        done +=
            tool.Say("، وحفظ ما حلت محله في التغيير ", "; what it replaced is kept as change ") +
            std::to_string(kept->number);
    }
    SayWritten(tool, file, done);
    keeping->Tell(tool, Utf8(file));
    return kDone;
}

}  // namespace

const Command& RestoreCommand() {
    // Built at the first call and alive until the program ends, so the reference handed out stays
    // valid.
    static const Command command{
        .name = "restore",
        .files = 2,
        .usage = {"ملف رقم", "FILE N"},
        .summary = {"يعيد النسخة التي قبل التغيير ذي الرقم، ويحفظ ما حلت محله",
                    "puts back the version before change N, keeping what it replaces"},
        .options = HistoryOptions(),
        .run = Restore};
    return command;
}

}  // namespace nuvaro::cli
