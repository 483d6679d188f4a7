// An arbitrary scale file and arbitrary new values through the record rewrite, with whatever an
// earlier run or another user left as "2.txt" (nothing, a stale file, a link to the scale file,
// a link to a file elsewhere): the folder then holds the old file unchanged, or a new one that
// scans cleanly with as many records, and the file elsewhere is never touched.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "scale/record_rewrite.h"

namespace {

std::size_t Records(const std::filesystem::path& folder, bool& faulty) {
    std::size_t count = 0;
    faulty = nuvaro::ScanScaleFile(nuvaro::ScaleFilePath(folder), [&](const nuvaro::RawRecord&) {
                 ++count;
             }).has_value();
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto job = input.ConsumeIntegralInRange<std::int16_t>(0, 4);
    const auto level = input.ConsumeIntegralInRange<std::int16_t>(0, 3);
    const auto degree = input.ConsumeIntegralInRange<std::int16_t>(0, 3);
    nuvaro::NewFieldValues values;
    for (const nuvaro::FieldInfo& info : nuvaro::Fields()) {
        // Now and then a field keeps its text, or a key field asks to change.
        if (input.ConsumeIntegralInRange(0, 7) == 0) continue;
        if (!nuvaro::IsKey(info.field) || input.ConsumeIntegralInRange(0, 15) == 0 ||
            info.field == nuvaro::Field::BaseSalary || info.field == nuvaro::Field::NetSalary) {
            values.Set(info.field, input.ConsumeRandomLengthString(16));
        }
    }
    const int leftOver = input.ConsumeIntegralInRange(0, 3);
    const std::string original = input.ConsumeRemainingBytesAsString();
    WriteScaleFile(original);
    const auto& folder = FuzzFolder();
    const auto temporary = folder / "2.txt";
    const auto elsewhere = folder.parent_path() / (folder.filename().string() + "-elsewhere");
    std::filesystem::remove(temporary);
    WriteFile(elsewhere, "elsewhere");
    switch (leftOver) {
        case 1:
            WriteFile(temporary, "stale");
            break;
        case 2:
            std::filesystem::create_symlink("awa", temporary);
            break;
        case 3:
            std::filesystem::create_symlink(elsewhere, temporary);
            break;
        default:
            break;
    }
    bool faultyBefore = false;
    const std::size_t before = Records(folder, faultyBefore);

    const auto error =
        nuvaro::RewriteRecord(nuvaro::ScaleFilePath(folder), job, level, degree, values,
                              {.write = {.staging = nuvaro::Staging::ProgramTemporary}})
            .error;
    if (ReadFile(elsewhere) != "elsewhere") std::abort();
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "awa"))) {
        std::abort();
    }
    if (!error && std::filesystem::exists(std::filesystem::symlink_status(temporary))) std::abort();
    if (error) {
        if (ReadScaleFile() != original) std::abort();
        nuvaro::DescribeRewriteError(*error);
        return 0;
    }
    bool faultyAfter = false;
    if (faultyBefore || Records(folder, faultyAfter) != before || faultyAfter) std::abort();
    return 0;
}
