#include "scale/scale_check.h"

#include <cmath>
#include <fstream>
#include <tuple>

#include "scale/catalogue.h"

namespace nuvaro {
namespace {

// A line that holds bytes above 127 and reads whole as UTF-8 was saved in the wrong encoding:
// Windows-1256 Arabic is almost never valid UTF-8.
bool IsUtf8Text(std::string_view line) {
    bool multibyte = false;
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        std::size_t length = 1;
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
        } else if (byte >= 0x80) {
            return false;
        }
        if (i + length > line.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
        }
        multibyte = multibyte || length > 1;
        i += length;
    }
    return multibyte;
}

// One warning for each kind of lone line end, at its first line.
void CheckLineEnds(const std::filesystem::path& file, std::vector<Finding>& warnings) {
    std::ifstream in(file, std::ios::binary);
    Finding loneLf{.kind = FindingKind::LoneLineEnds, .lineEnd = '\n'};
    Finding loneCr{.kind = FindingKind::LoneLineEnds, .lineEnd = '\r'};
    const auto count = [](Finding& finding, std::size_t line) {
        if (finding.count++ == 0) finding.line = line;
    };
    std::size_t line = 1;
    bool afterCr = false;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        const char c = *it;
        if (afterCr) {
            afterCr = false;
            if (c == '\n') {  // CR LF
                ++line;
                continue;
            }
            count(loneCr, line++);
        }
        if (c == '\r') {
            afterCr = true;
        } else if (c == '\n') {
            count(loneLf, line++);
        }
    }
    if (afterCr) count(loneCr, line);
    for (const Finding& finding : {loneLf, loneCr}) {
        if (finding.count > 0) warnings.push_back(finding);
    }
}

}  // namespace

CheckReport CheckScaleFile(const std::filesystem::path& file) {
    CheckReport report;
    std::map<std::tuple<double, double, std::int16_t>, std::size_t> firstOfKey;
    const auto checkLines = [&](const RawRecord& record) {
        for (const FieldInfo& info : Fields()) {
            if (IsUtf8Text(record[info.field])) {
                report.faults.push_back({.kind = FindingKind::NotWindows1256,
                                         .line = record.firstLine + IndexOf(info.field),
                                         .field = info.field});
            }
        }
    };
    const auto scanError = ScanEveryRecord(
        file,
        [&](const RawRecord& record) {
            ++report.records;
            checkLines(record);
            report.levelsOfJob[record.job].insert(record.level);
            const JobType* job = FindJobByCode(record.job);
            if (!job) {
                report.warnings.push_back({.kind = FindingKind::UnknownJob,
                                           .line = record.firstLine,
                                           .field = Field::JobCode});
            } else if (!LevelNameOf(*job, record.level)) {
                report.warnings.push_back({.kind = FindingKind::UnknownLevel,
                                           .line = record.firstLine + 1,
                                           .field = Field::LevelCode});
            }
            const auto [first, isNew] = firstOfKey.try_emplace(
                std::tuple{record.job, record.level, record.degree}, record.firstLine);
            if (!isNew) {
                report.warnings.push_back({.kind = FindingKind::DuplicateKey,
                                           .line = record.firstLine,
                                           .field = Field::Degree,
                                           .earlierLine = first->second});
            }
            const auto total = KeyFieldValue(record[Field::GrossTotal]);
            const auto retirement = KeyFieldValue(record[Field::RetirementDeduction]);
            // More than a riyal apart is more than rounding.
            if (total && retirement && std::fabs(record.netSalary - (*total - *retirement)) > 1) {
                report.warnings.push_back({.kind = FindingKind::NetMismatch,
                                           .line = record.firstLine + IndexOf(Field::NetSalary),
                                           .field = Field::NetSalary});
            }
        },
        [&](const RawRecord& record, const ScanError& fault) {
            ++report.records;
            checkLines(record);
            report.faults.push_back({.kind = FindingKind::ScanFault,
                                     .line = fault.line,
                                     .field = fault.field,
                                     .scan = fault});
            return true;
        });
    if (scanError) {
        report.faults.push_back({.kind = FindingKind::ScanFault,
                                 .line = scanError->line,
                                 .field = scanError->field,
                                 .scan = scanError});
    }
    if (!scanError || scanError->line > 0) CheckLineEnds(file, report.warnings);
    return report;
}

std::string DescribeFinding(const Finding& finding, Language language) {
    const bool arabic = language == Language::Arabic;
    const std::string field(finding.field ? NameOf(*finding.field, language) : "");
    switch (finding.kind) {
        case FindingKind::ScanFault: {
            // The scan's own words, without the file and line it names at their start.
            std::string text = DescribeScanError(*finding.scan, language);
            const auto colon = text.find(": ");
            return finding.scan->line > 0 && colon != std::string::npos ? text.substr(colon + 2)
                                                                        : text;
        }
        case FindingKind::NotWindows1256:
            return arabic ? "في " + field + " نص بترميز UTF-8، والملف يكتب بترميز Windows-1256"
                          : "the " + field + " is UTF-8 text; the file must be Windows-1256";
        case FindingKind::UnknownJob:
            return arabic ? "رمز العمل ليس من 1 إلى 4، فلا يصل إلى السجل أي اختيار"
                          : "the job code is not 1 to 4: no pick reaches this record";
        case FindingKind::UnknownLevel:
            return arabic ? "رمز المستوى ليس من مستويات هذا العمل، فلا يصل إلى السجل أي اختيار"
                          : "the level code is not one of this job's levels: no pick reaches "
                            "this record";
        case FindingKind::DuplicateKey:
            return arabic ? "سجل ثان لنفس العمل والمستوى والدرجة (الأول في السطر " +
                                std::to_string(finding.earlierLine) + ")، فالبحث يعرض الأخير"
                          : "a second record of the same job, level and degree (the first at "
                            "line " +
                                std::to_string(finding.earlierLine) + "): lookups show the last";
        case FindingKind::NetMismatch:
            return arabic ? "الصافي لا يساوي المجموع ناقص التقاعد"
                          : "the net salary is not the total less the retirement deduction";
        case FindingKind::LoneLineEnds: {
            const std::string kind = finding.lineEnd == '\n' ? "LF" : "CR";
            return arabic ? std::to_string(finding.count) + " سطرا تنتهي بـ" + kind +
                                " وحده بدل CR LF، أولها هذا"
                          : std::to_string(finding.count) + " lines end with a lone " + kind +
                                " instead of CR LF, this the first";
        }
    }
    return {};
}

}  // namespace nuvaro
