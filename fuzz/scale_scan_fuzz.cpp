// Arbitrary bytes as the scale file, through the scan and every query.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "scale/cp1256.h"
#include "scale/queries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteScaleFile(std::string(reinterpret_cast<const char*>(data), size));
    const auto scaleFile = nuvaro::ScaleFilePath(FuzzFolder());
    std::size_t scanned = 0;
    std::size_t ofTheLevel = 0;
    nuvaro::LevelRows every;
    const auto scanError = nuvaro::ScanScaleFile(scaleFile, [&](const nuvaro::RawRecord& record) {
        ++scanned;
        if (record.job == 1 && record.level == 1) ++ofTheLevel;
        every.Add(record);
        // The row's columns are its record's fields, whatever TABs they hold.
        const auto row = every.size() - 1;
        if (nuvaro::Cp1256ToUtf8(record[nuvaro::Field::NetSalary]) !=
            every.Text(row, nuvaro::Field::NetSalary)) {
            std::abort();
        }
        nuvaro::ToScaleRecord(record);
    });
    const auto level = nuvaro::LevelRecords(scaleFile, 1, 1);
    // Every query sees the same file: the same fault, or none.
    if (level.error != scanError) std::abort();
    if (level.error && !level.value.empty()) std::abort();  // no partial result
    if (!level.error && level.value.size() != ofTheLevel) std::abort();
    if (nuvaro::LookupByDegree(scaleFile, 1, 1, 1).error != scanError) std::abort();
    if (nuvaro::LookupByBaseSalary(scaleFile, 1, 1, 100).error != scanError) std::abort();
    if (nuvaro::LookupByNetSalary(scaleFile, 1, 1, 90).error != scanError) std::abort();
    if (scanError) nuvaro::DescribeScanError(*scanError);
    return 0;
}
