#include "scale/scale_check.h"

#include <cmath>
#include <fstream>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "scale/catalogue.h"
#include "scale/field_value.h"
#include "scale/wording.h"

namespace nuvaro {
namespace {

// A line that holds bytes above 127 and reads whole as UTF-8 was saved in the wrong encoding:
// Windows-1256 Arabic is almost never valid UTF-8.
bool IsUtf8Text(std::string_view line) { return Utf8BeyondAscii(line).value_or(false); }

// One warning for each kind of lone line end, at its first line.
void CheckLineEnds(const std::filesystem::path& file, std::vector<Finding>& warnings) {
    std::ifstream in(file, std::ios::binary);
    struct Lone {
        finding::LoneLineEnds what;
        std::size_t line = 0;
    };
    Lone loneLf{{.count = 0, .lineEnd = '\n'}};
    Lone loneCr{{.count = 0, .lineEnd = '\r'}};
    const auto count = [](Lone& lone, std::size_t line) {
        if (lone.what.count++ == 0) lone.line = line;
    };
    std::size_t line = 1;
    bool afterCr = false;
    // A block at a time: most bytes are neither CR nor LF and cost one look.
    std::vector<char> block(std::size_t{1} << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const auto read = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < read; ++i) {
            const char c = block[i];
            if (c != '\r' && c != '\n' && !afterCr) continue;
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
    }
    if (afterCr) count(loneCr, line);
    for (const Lone& lone : {loneLf, loneCr}) {
        if (lone.what.count > 0) warnings.push_back({.line = lone.line, .what = lone.what});
    }
}

// Each kind of finding in words.
struct FindingWords {
    Language language;
    bool arabic = language == Language::Arabic;

    std::string name(Field field) const { return std::string(NameOf(field, language)); }
    std::string operator()(const finding::Scan& f) const {
        return ScanFaultText(f.error, language);
    }
    std::string operator()(const finding::NotWindows1256& f) const {
        return arabic ? "في " + name(f.field) + " نص بترميز UTF-8، والملف يكتب بترميز Windows-1256"
                      : "the " + name(f.field) + " is UTF-8 text; the file must be Windows-1256";
    }
    std::string operator()(const finding::ControlCharacter& f) const {
        return ValueFaultText(ValueFault::ControlCharacter, f.field, language);
    }
    std::string operator()(const finding::UnknownJob&) const {
        return arabic ? "رمز العمل ليس من 1 إلى 4، فلا يصل إلى السجل أي اختيار"
                      : "the job code is not 1 to 4: no pick reaches this record";
    }
    std::string operator()(const finding::UnknownLevel&) const {
        return arabic ? "رمز المستوى ليس من مستويات هذا العمل، فلا يصل إلى السجل أي اختيار"
                      : "the level code is not one of this job's levels: no pick reaches "
                        "this record";
    }
    std::string operator()(const finding::DuplicateKey& f) const {
        return arabic ? "سجل ثان لنفس العمل والمستوى والدرجة (الأول في السطر " +
                            std::to_string(f.earlierLine) + ")، فالبحث يعرض الأخير"
                      : "a second record of the same job, level and degree (the first at "
                        "line " +
                            std::to_string(f.earlierLine) + "): lookups show the last";
    }
    std::string operator()(const finding::NetMismatch&) const {
        return arabic ? "الصافي لا يساوي المجموع ناقص التقاعد"
                      : "the net salary is not the total less the retirement deduction";
    }
    std::string operator()(const finding::LoneLineEnds& f) const {
        const std::string kind = f.lineEnd == '\n' ? "LF" : "CR";
        const std::string lines = CountOf(f.count, CountedNoun::Line, language);
        if (arabic) {
            return lines + (f.count == 1 ? " ينتهي" : " تنتهي") + " بـ" + kind +
                   " وحده بدل CR LF، أولها هذا";
        }
        return lines + (f.count == 1 ? " ends" : " end") + " with a lone " + kind +
               " instead of CR LF; this is the first";
    }
    std::string operator()(const finding::DecimalComma& f) const {
        return arabic ? "في " + name(f.field) +
                            " فاصلة عشرية بدل النقطة، فلا يقرأ البرنامج القيمة رقما"
                      : "the " + name(f.field) +
                            " has a decimal comma, not a full stop: the program does not "
                            "read it as a number";
    }
    std::string operator()(const finding::FormulaLike& f) const {
        return arabic ? "قيمة " + name(f.field) +
                            " تبدأ كما تبدأ الصيغة، فيحسبها برنامج الجداول بدل أن يعرضها"
                      : "the " + name(f.field) +
                            " starts as a formula does: a spreadsheet would compute it "
                            "instead of showing it";
    }
};

}  // namespace

// A job, level and degree, as a record holds them; a hash table finds a repeated one sooner
// than a tree of a hundred thousand.
struct RecordKey {
    double job;
    double level;
    std::int16_t degree;
    friend bool operator==(const RecordKey&, const RecordKey&) = default;
};

struct RecordKeyHash {
    std::size_t operator()(const RecordKey& key) const {
        const std::size_t job = std::hash<double>{}(key.job);
        const std::size_t level = std::hash<double>{}(key.level);
        return (job * 31 + level) * 65537 + static_cast<std::size_t>(key.degree + 32768);
    }
};

bool LooksLikeFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos &&
           !KeyFieldValue(text);
}

bool HasDecimalComma(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        return false;
    }
    std::string point(text);
    point[comma] = '.';
    return KeyFieldValue(point).has_value();
}

CheckReport CheckScaleFile(const std::filesystem::path& file) {
    CheckReport report;
    std::unordered_map<RecordKey, std::size_t, RecordKeyHash> firstOfKey;
    enum class LevelFinding { Known, UnknownJob, UnknownLevel };
    std::unordered_map<RecordKey, LevelFinding, RecordKeyHash> levels;  // degree 0
    const auto checkLines = [&](const RawRecord& record) {
        // Most records are printable ASCII without a comma: then no line is UTF-8 or holds a
        // control character or a decimal comma, and only a formula is left to look for.
        const std::string_view first = record.lines.front();
        const std::string_view last = record.lines.back();
        const std::string_view lines(
            first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
        const bool plain = std::all_of(lines.begin(), lines.end(), [](char c) {
            return (c >= ' ' && c <= '~' && c != ',') || c == '\r' || c == '\n';
        });
        for (const FieldInfo& info : Fields()) {
            const std::string_view text = record[info.field];
            const std::size_t line = record.firstLine + IndexOf(info.field);
            if (plain) {
                if (info.kind == FieldKind::Display && LooksLikeFormula(text)) {
                    report.warnings.push_back({line, finding::FormulaLike{info.field}});
                }
                continue;
            }
            if (IsUtf8Text(text)) {
                report.faults.push_back({line, finding::NotWindows1256{info.field}});
            }
            if (FirstControlCharacter(text)) {
                report.faults.push_back({line, finding::ControlCharacter{info.field}});
            }
            if (info.kind == FieldKind::Key) continue;
            if (HasDecimalComma(text)) {
                report.warnings.push_back({line, finding::DecimalComma{info.field}});
            } else if (LooksLikeFormula(text)) {
                report.warnings.push_back({line, finding::FormulaLike{info.field}});
            }
        }
    };
    const auto scanError = ScanEveryRecord(
        file,
        [&](const RawRecord& record) {
            ++report.records;
            checkLines(record);
            // What a job and level are is worked out once for each pair the file holds.
            const auto [known, isNewLevel] =
                levels.try_emplace(RecordKey{record.job, record.level, 0}, LevelFinding::Known);
            if (isNewLevel) {
                report.levelsOfJob[record.job].insert(record.level);
                const JobType* job = FindJobByCode(record.job);
                if (!job) {
                    known->second = LevelFinding::UnknownJob;
                } else if (!LevelNameOf(*job, record.level)) {
                    known->second = LevelFinding::UnknownLevel;
                }
            }
            if (known->second == LevelFinding::UnknownJob) {
                report.warnings.push_back({record.firstLine, finding::UnknownJob{}});
            } else if (known->second == LevelFinding::UnknownLevel) {
                report.warnings.push_back({record.firstLine + 1, finding::UnknownLevel{}});
            }
            const auto [first, isNew] = firstOfKey.try_emplace(
                RecordKey{record.job, record.level, record.degree}, record.firstLine);
            if (!isNew) {
                report.warnings.push_back({record.firstLine, finding::DuplicateKey{first->second}});
            }
            const auto total = KeyFieldValue(record[Field::GrossTotal]);
            const auto retirement = KeyFieldValue(record[Field::RetirementDeduction]);
            // More than a riyal apart is more than rounding.
            if (total && retirement && std::fabs(record.netSalary - (*total - *retirement)) > 1) {
                report.warnings.push_back(
                    {record.firstLine + IndexOf(Field::NetSalary), finding::NetMismatch{}});
            }
        },
        [&](const RawRecord& record, const ScanError& fault) {
            ++report.records;
            checkLines(record);
            report.faults.push_back({fault.line, finding::Scan{fault}});
            return true;
        });
    if (scanError) report.faults.push_back({scanError->line, finding::Scan{*scanError}});
    if (!scanError || scanError->line > 0) CheckLineEnds(file, report.warnings);
    return report;
}

std::string FindingText(const FindingWhat& what, Language language) {
    return std::visit(FindingWords{language}, what);
}

}  // namespace nuvaro
