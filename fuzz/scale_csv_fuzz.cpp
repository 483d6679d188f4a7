// Arbitrary bytes as a CSV brought in by from-csv, and as a scale file taken out by to-csv:
// a CSV that is taken gives a scale file that scans to the very records it holds and checks as
// they did while they were made, and a clean CR LF scale file comes back byte for byte from its
// CSV.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "scale/scale_check.h"
#include "scale/scale_csv.h"

namespace {

// Each finding with its line, in words: what the tool tells of it.
std::vector<std::pair<std::size_t, std::string>> Told(const std::vector<nuvaro::Finding>& found) {
    std::vector<std::pair<std::size_t, std::string>> told;
    told.reserve(found.size());
    for (const nuvaro::Finding& finding : found) {
        told.emplace_back(finding.line,
                          nuvaro::FindingText(finding.what, nuvaro::Language::English));
    }
    return told;
}

// The CSV as it is read back, and the scale file it makes: the same records, line for line,
// and what the check of its records as they were made finds is what a check of the file does.
void CheckCsvTaken(const std::filesystem::path& csv, const std::filesystem::path& scaleFile) {
    nuvaro::RecordCheck check;
    const nuvaro::CsvReadResult read = nuvaro::ReadScaleCsv(csv, &check);
    if (!read.problems.empty()) {
        if (!read.records.empty()) std::abort();  // no partial result
        for (const auto& problem : read.problems) nuvaro::CsvProblemText(problem, {});
        return;
    }
    if (read.records.empty()) std::abort();  // an empty scale file is never written
    if (nuvaro::WriteScaleFile(scaleFile, read.records)) std::abort();
    std::vector<std::string> lines;
    read.records.EachLine([&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    if (lines.size() != read.records.size() * nuvaro::kFieldCount) std::abort();
    std::size_t next = 0;
    const auto error = nuvaro::ScanScaleFile(scaleFile, [&](const nuvaro::RawRecord& record) {
        if (next >= lines.size()) std::abort();
        for (std::size_t i = 0; i < nuvaro::kFieldCount; ++i) {
            if (record.lines[i] != lines[next++]) std::abort();
        }
    });
    if (error || next != lines.size()) std::abort();
    const nuvaro::CheckReport made = check.Finish(std::nullopt);
    const nuvaro::CheckReport written = nuvaro::CheckScaleFile(scaleFile);
    if (made.records != written.records || Told(made.faults) != Told(written.faults) ||
        Told(made.warnings) != Told(written.warnings)) {
        std::abort();
    }
}

// A scale file without faults or lone line ends, ended by CR LF, through to-csv and from-csv.
void CheckRoundTrip(const std::string& bytes, const std::filesystem::path& scaleFile,
                    const std::filesystem::path& csv) {
    WriteFile(scaleFile, bytes);
    const nuvaro::CheckReport report = nuvaro::CheckScaleFile(scaleFile);
    const bool loneEnds =
        std::any_of(report.warnings.begin(), report.warnings.end(), [](const auto& w) {
            return std::holds_alternative<nuvaro::finding::LoneLineEnds>(w.what);
        });
    if (!report.faults.empty() || loneEnds || report.records == 0 || !bytes.ends_with("\r\n")) {
        return;
    }
    std::string text;
    const auto written = nuvaro::WriteScaleCsv(scaleFile, [&](std::string_view row) {
        text.append(row).append("\r\n");
        return true;
    });
    if (written.error || written.records != report.records) std::abort();
    WriteFile(csv, text);
    const nuvaro::CsvReadResult read = nuvaro::ReadScaleCsv(csv);
    if (!read.problems.empty()) std::abort();
    if (nuvaro::WriteScaleFile(scaleFile, read.records)) std::abort();
    if (ReadFile(scaleFile) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto& folder = FuzzFolder();
    const auto csv = folder / "in.csv";
    const auto scaleFile = folder / "awa";
    WriteFile(csv, bytes);
    CheckCsvTaken(csv, scaleFile);
    CheckRoundTrip(bytes, scaleFile, csv);
    return 0;
}
