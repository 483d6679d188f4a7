#include "scale/scale_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "scale/catalogue.h"
#include "scale/field_value.h"
#include "scale/line_ends.h"
#include "scale/system_calls.h"
#include "scale/wording.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nuvaro {
namespace {

// A line that holds bytes above 127 and reads whole as UTF-8 was saved in the wrong encoding:
// Windows-1256 Arabic is almost never valid UTF-8.
bool IsUtf8Text(std::string_view line) { return Utf8BeyondAscii(line).value_or(false); }

// Whether every byte is printable ASCII but a comma, or a CR or an LF; 16 bytes at a time
// where the processor can.
bool IsPlainText(std::string_view text) {
#ifdef __SSE2__
    if (text.size() >= 16) {
        const __m128i beforeSpace = _mm_set1_epi8(' ' - 1);
        const __m128i del = _mm_set1_epi8('\x7F');
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const auto plain = [&](std::size_t at) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            // Compared as signed bytes, those above 127 are below the space.
            const __m128i printable = _mm_andnot_si128(
                _mm_cmpeq_epi8(bytes, comma),
                _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeSpace), _mm_cmplt_epi8(bytes, del)));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
            return _mm_movemask_epi8(_mm_or_si128(printable, ends)) == 0xFFFF;
        };
        // The last 16 bytes overlap the ones before them rather than leave a rest.
        for (std::size_t at = 0; at + 16 < text.size(); at += 16) {
            if (!plain(at)) return false;
        }
        return plain(text.size() - 16);
    }
#endif
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= ' ' && c <= '~' && c != ',') || c == '\r' || c == '\n';
    });
}

// Whether a text starts as a formula does, which its first byte tells without a call; only
// then is it read as a number.
bool StartsAsFormula(std::string_view text) {
    return !text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' ||
                             text.front() == '@');
}

// One warning for each kind of lone line end, at its first line.
std::vector<Finding> CheckLineEnds(const std::filesystem::path& file) {
    std::vector<Finding> warnings;
    // The scan has read it as a regular file; a file put in its place since is not read.
    auto opened = OpenRegularFile(file);
    if (!std::holds_alternative<FilePtr>(opened)) return warnings;
    const FilePtr in = std::move(std::get<FilePtr>(opened));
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
    const auto step = [&](char c) {
        if (c != '\r' && c != '\n' && !afterCr) return;
        if (afterCr) {
            afterCr = false;
            if (c == '\n') {  // CR LF
                ++line;
                return;
            }
            count(loneCr, line++);
        }
        if (c == '\r') {
            afterCr = true;
        } else if (c == '\n') {
            count(loneLf, line++);
        }
    };
    // A block at a time, 64 bytes a word: in a word whose every LF follows a CR and whose
    // every CR is followed by an LF, the lines are counted by its marks alone.
    constexpr std::size_t kWords = std::size_t{1} << 10;
    std::vector<char> block(kWords * 64);
    std::vector<std::uint64_t> crs(kWords);
    std::vector<std::uint64_t> lfs(kWords);
    std::vector<std::uint64_t> others(kWords);
    const LineEndMarker mark = FastestLineEndSearch().mark;
    for (std::size_t read = 0; (read = std::fread(block.data(), 1, block.size(), in.get())) > 0;) {
        const std::size_t words = read / 64;
        mark(block.data(), words, crs.data(), lfs.data(), others.data());
        for (std::size_t w = 0; w < words; ++w) {
            if (lfs[w] == ((crs[w] << 1) | (afterCr ? 1 : 0))) {
                line += static_cast<std::size_t>(std::popcount(lfs[w]));
                afterCr = (crs[w] >> 63) != 0;
                continue;
            }
            std::for_each_n(block.data() + 64 * w, 64, step);
        }
        std::for_each(block.data() + 64 * words, block.data() + read, step);
    }
    if (afterCr) count(loneCr, line);
    for (const Lone& lone : {loneLf, loneCr}) {
        if (lone.what.count > 0) warnings.push_back({.line = lone.line, .what = lone.what});
    }
    return warnings;
}

// A table found by open addressing: its slots lie in one array, none allocated on its own,
// and none is ever removed. A slot says whether it is empty, the hash of its key, and whether
// it holds the key of another.
template <typename Slot>
class OpenTable {
  public:
    // The slot of the entry's key, and whether it is new: then the entry was put in it. The
    // slot stays where it is until the next insert.
    std::pair<Slot&, bool> Insert(const Slot& entry) {
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        Slot& slot = PlaceOf(entry);
        if (!slot.Empty()) return {slot, false};
        slot = entry;
        ++m_count;
        return {slot, true};
    }
    std::size_t size() const { return m_count; }

  private:
    Slot& PlaceOf(const Slot& entry) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = entry.Hash() & mask;
        while (!m_slots[i].Empty() && !m_slots[i].SameKey(entry)) i = (i + 1) & mask;
        return m_slots[i];
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (!slot.Empty()) PlaceOf(slot) = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

// Spreads the bits of a key over the low bits a table takes.
std::size_t Mixed(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

// More than a riyal apart is more than rounding; an amount that is no number (NaN) is apart
// from nothing.
constexpr double kAmountTolerance = 1;
bool Apart(double amount, double other) { return std::fabs(amount - other) > kAmountTolerance; }

// The share of its level's records that keep total = base + transport for a record that does
// not to be warned of: the level follows the rule, and that record slipped.
constexpr double kTotalRuleShare = 0.9;

// The records of a level whose three amounts are numbers: how many keep total = base +
// transport, and the lines of the totals of those that do not.
struct TotalRule {
    std::size_t kept = 0;
    std::vector<std::size_t> broken;
};

enum class LevelFinding;

// A pair of job and level codes the file holds, numbered in the order met, with what the
// catalogue says of it.
struct LevelSlot {
    double job = 0;
    double level = 0;
    std::uint32_t number = 0;
    LevelFinding finding{};
    bool used = false;
    // The group of degrees its last record fell in: the next mostly falls in it too.
    std::uint64_t lastGroupKey = ~std::uint64_t{0};
    std::size_t lastGroup = 0;

    bool Empty() const { return !used; }
    // Both zeros are one code.
    std::size_t Hash() const {
        return Mixed(std::bit_cast<std::uint64_t>(job + 0.0) * 31 +
                     Mixed(std::bit_cast<std::uint64_t>(level + 0.0)));
    }
    bool SameKey(const LevelSlot& other) const { return job == other.job && level == other.level; }
};

// Sixteen neighbouring degrees of a numbered level: where the first lines of their first
// records lie. The degrees of a level mostly come in order, so their lines are looked up and
// kept side by side, not all over a table as large as the file.
constexpr unsigned kDegreeGroupBits = 4;
using DegreeGroup = std::array<std::size_t, std::size_t{1} << kDegreeGroupBits>;  // 0: none yet

struct DegreeGroupSlot {
    std::uint64_t key = 0;   // the level's number, then the high bits of the degree
    std::size_t number = 0;  // from 1, in the order the groups were met; 0 while empty

    bool Empty() const { return number == 0; }
    std::size_t Hash() const { return Mixed(key); }
    bool SameKey(const DegreeGroupSlot& other) const { return key == other.key; }
};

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
    std::string operator()(const finding::TotalMismatch&) const {
        return arabic ? "المجموع لا يساوي الراتب زائد النقل كما في أغلب سجلات مستواه"
                      : "the total is not the base salary plus the transport allowance, as it "
                        "is in most records of its level";
    }
    std::string operator()(const finding::DegreeGap& f) const {
        const std::string first = std::to_string(f.first);
        const std::string last = std::to_string(f.last);
        const std::string before = std::to_string(f.first - 1);
        const std::string after = std::to_string(f.last + 1);
        if (f.first == f.last) {
            return arabic ? "الدرجة " + first + " ليست في المستوى بين " + before + " و" + after
                          : "degree " + first + " is missing between " + before + " and " + after;
        }
        return arabic ? "الدرجات من " + first + " إلى " + last + " ليست في المستوى بين " + before +
                            " و" + after
                      : "degrees " + first + " to " + last + " are missing between " + before +
                            " and " + after;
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

bool LooksLikeFormula(std::string_view text) {
    return StartsAsFormula(text) && !KeyFieldValue(text);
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

void CheckRecordLines(const RawRecord& record, std::vector<Finding>& faults,
                      std::vector<Finding>* warnings) {
    // Most records are printable ASCII without a comma: then no line is UTF-8 or holds a
    // control character or a decimal comma, and only a formula is left to look for.
    const std::string_view first = record.lines.front();
    const std::string_view last = record.lines.back();
    const std::string_view lines(
        first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
    const bool plain = IsPlainText(lines);
    if (plain && !warnings) return;
    for (const FieldInfo& info : Fields()) {
        const std::string_view text = record[info.field];
        const std::size_t line = record.firstLine + IndexOf(info.field);
        if (plain) {
            if (info.kind == FieldKind::Display && LooksLikeFormula(text)) {
                warnings->push_back({line, finding::FormulaLike{info.field}});
            }
            continue;
        }
        if (IsUtf8Text(text)) faults.push_back({line, finding::NotWindows1256{info.field}});
        if (FirstControlCharacter(text)) {
            faults.push_back({line, finding::ControlCharacter{info.field}});
        }
        if (info.kind == FieldKind::Key || !warnings) continue;
        if (HasDecimalComma(text)) {
            warnings->push_back({line, finding::DecimalComma{info.field}});
        } else if (LooksLikeFormula(text)) {
            warnings->push_back({line, finding::FormulaLike{info.field}});
        }
    }
}

namespace {

// Whether the net is not the total less the retirement deduction.
bool NetApart(const RawRecord& record) {
    return Apart(record.netSalary, KeyFieldNumber(record[Field::GrossTotal]) -
                                       KeyFieldNumber(record[Field::RetirementDeduction]));
}

// Counts the record into its level's rule of totals, where its three amounts are numbers.
void CountTotal(const RawRecord& record, TotalRule& rule) {
    const double total = KeyFieldNumber(record[Field::GrossTotal]);
    const double transport = KeyFieldNumber(record[Field::TransportAllowance]);
    if (std::isnan(total) || std::isnan(transport)) return;
    if (Apart(total, record.baseSalary + transport)) {
        rule.broken.push_back(record.firstLine + IndexOf(Field::GrossTotal));
    } else {
        ++rule.kept;
    }
}

// The totals that break the rule their level keeps.
void TellTotals(const TotalRule& rule, std::vector<Finding>& warnings) {
    const auto records = static_cast<double>(rule.kept + rule.broken.size());
    if (static_cast<double>(rule.kept) < kTotalRuleShare * records) return;
    for (const std::size_t line : rule.broken) warnings.push_back({line, finding::TotalMismatch{}});
}

// The gaps among a level's degrees, each with the first line of a record of it, told at the
// degree after the gap.
void TellGaps(std::vector<std::pair<std::int16_t, std::size_t>> degrees,
              std::vector<Finding>& warnings) {
    std::sort(degrees.begin(), degrees.end());
    for (std::size_t i = 1; i < degrees.size(); ++i) {
        const int before = degrees[i - 1].first;
        const int after = degrees[i].first;
        if (after - before < 2) continue;
        warnings.push_back({degrees[i].second + IndexOf(Field::Degree),
                            finding::DegreeGap{static_cast<std::int16_t>(before + 1),
                                               static_cast<std::int16_t>(after - 1)}});
    }
}

// What the catalogue says of a job and level code.
enum class LevelFinding { Known, UnknownJob, UnknownLevel };

LevelFinding FindLevel(double jobCode, double levelCode) {
    const JobType* job = FindJobByCode(jobCode);
    if (!job) return LevelFinding::UnknownJob;
    return LevelNameOf(*job, levelCode) ? LevelFinding::Known : LevelFinding::UnknownLevel;
}

void TellLevel(LevelFinding level, const RawRecord& record, std::vector<Finding>& warnings) {
    if (level == LevelFinding::UnknownJob) {
        warnings.push_back({record.firstLine, finding::UnknownJob{}});
    } else if (level == LevelFinding::UnknownLevel) {
        warnings.push_back({record.firstLine + 1, finding::UnknownLevel{}});
    }
}

}  // namespace

// What the check keeps of the levels and degrees met so far.
struct RecordCheck::Levels {
    OpenTable<LevelSlot> levels;
    OpenTable<DegreeGroupSlot> degreeGroups;
    std::vector<DegreeGroup> firstLines;
    std::vector<std::uint64_t> groupKeys;  // of each group of firstLines
    std::vector<TotalRule> totalRules;     // of each level by its number
};

RecordCheck::RecordCheck() : m_levels(std::make_unique<Levels>()) {}

RecordCheck::~RecordCheck() = default;

void RecordCheck::Add(const RawRecord& record) {
    Levels& seen = *m_levels;
    ++m_report.records;
    CheckRecordLines(record, m_report.faults, &m_report.warnings);
    // What a job and level are is worked out once for each pair the file holds.
    const auto [level, isNewLevel] =
        seen.levels.Insert({.job = record.job,
                            .level = record.level,
                            .number = static_cast<std::uint32_t>(seen.levels.size()),
                            .used = true});
    if (isNewLevel) {
        seen.totalRules.emplace_back();
        m_report.levelsOfJob[record.job].insert(record.level);
        level.finding = FindLevel(record.job, record.level);
    }
    TellLevel(level.finding, record, m_report.warnings);
    const auto degree = static_cast<std::uint16_t>(record.degree);
    const std::uint64_t groupKey =
        (std::uint64_t{level.number} << (16 - kDegreeGroupBits)) | (degree >> kDegreeGroupBits);
    if (groupKey != level.lastGroupKey) {
        const auto [group, isNewGroup] =
            seen.degreeGroups.Insert({.key = groupKey, .number = seen.firstLines.size() + 1});
        if (isNewGroup) {
            seen.firstLines.emplace_back();
            seen.groupKeys.push_back(groupKey);
        }
        level.lastGroupKey = groupKey;
        level.lastGroup = group.number;
    }
    std::size_t& firstLine =
        seen.firstLines[level.lastGroup - 1][degree & ((1U << kDegreeGroupBits) - 1)];
    if (firstLine == 0) {
        firstLine = record.firstLine;
    } else {
        m_report.warnings.push_back({record.firstLine, finding::DuplicateKey{firstLine}});
    }
    if (NetApart(record)) {
        m_report.warnings.push_back(
            {record.firstLine + IndexOf(Field::NetSalary), finding::NetMismatch{}});
    }
    CountTotal(record, seen.totalRules[level.number]);
}

void RecordCheck::AddFaulty(const RawRecord& record, const ScanError& fault) {
    ++m_report.records;
    CheckRecordLines(record, m_report.faults, &m_report.warnings);
    m_report.faults.push_back({fault.line, finding::Scan{fault}});
}

CheckReport RecordCheck::Finish(const std::optional<ScanError>& scanError) {
    const Levels seen = std::move(*m_levels);
    CheckReport report = std::move(m_report);
    if (scanError) report.faults.push_back({scanError->line, finding::Scan{*scanError}});
    const std::size_t levelWarnings = report.warnings.size();
    for (const TotalRule& rule : seen.totalRules) TellTotals(rule, report.warnings);
    // The degrees of each level, from their groups, with the first lines of their records.
    std::vector<std::vector<std::pair<std::int16_t, std::size_t>>> degreesOfLevel(
        seen.levels.size());
    for (std::size_t group = 0; group < seen.groupKeys.size(); ++group) {
        const std::uint64_t key = seen.groupKeys[group];
        const std::uint64_t high = key & ((std::uint64_t{1} << (16 - kDegreeGroupBits)) - 1);
        for (std::size_t low = 0; low < seen.firstLines[group].size(); ++low) {
            if (seen.firstLines[group][low] == 0) continue;
            const auto degree = static_cast<std::int16_t>(
                static_cast<std::uint16_t>((high << kDegreeGroupBits) | low));
            degreesOfLevel[key >> (16 - kDegreeGroupBits)].emplace_back(
                degree, seen.firstLines[group][low]);
        }
    }
    for (auto& degrees : degreesOfLevel) TellGaps(std::move(degrees), report.warnings);
    std::sort(report.warnings.begin() + static_cast<std::ptrdiff_t>(levelWarnings),
              report.warnings.end(),
              [](const Finding& one, const Finding& other) { return one.line < other.line; });
    return report;
}

CheckReport CheckScaleFile(const std::filesystem::path& file) {
    RecordCheck check;
    bool everyLineEndCrLf = false;
    const auto scanError = ScanEveryRecord(
        file, [&](const RawRecord& record) { check.Add(record); },
        [&](const RawRecord& record, const ScanError& fault) {
            check.AddFaulty(record, fault);
            return true;
        },
        &everyLineEndCrLf);
    CheckReport report = check.Finish(scanError);
    // A file read whole whose line ends are all CR LF has no lone one to look for.
    if ((!scanError && !everyLineEndCrLf) || (scanError && scanError->line > 0)) {
        const std::vector<Finding> loneLineEnds = CheckLineEnds(file);
        report.warnings.insert(report.warnings.end(), loneLineEnds.begin(), loneLineEnds.end());
    }
    return report;
}

std::vector<Finding> CheckDegree(const std::filesystem::path& file, std::int16_t job,
                                 std::int16_t level, std::int16_t degree) {
    CheckReport report;
    TotalRule rule;
    std::vector<std::pair<std::int16_t, std::size_t>> degrees;
    std::vector<std::size_t> firstLines;  // of the degree's records
    std::vector<Finding> levelWide;
    static_cast<void>(ScanLevel(file, job, level, [&](const RawRecord& record) {
        CountTotal(record, rule);
        if (record.degree != degree) {
            degrees.emplace_back(record.degree, record.firstLine);
            return;
        }
        if (firstLines.empty()) degrees.emplace_back(record.degree, record.firstLine);
        CheckRecordLines(record, report.faults, &report.warnings);
        TellLevel(FindLevel(record.job, record.level), record, report.warnings);
        if (!firstLines.empty()) {
            report.warnings.push_back(
                {record.firstLine, finding::DuplicateKey{firstLines.front()}});
        }
        if (NetApart(record)) {
            report.warnings.push_back(
                {record.firstLine + IndexOf(Field::NetSalary), finding::NetMismatch{}});
        }
        firstLines.push_back(record.firstLine);
    }));
    // The level's own warnings, of the degree's records only.
    TellTotals(rule, levelWide);
    std::stable_sort(degrees.begin(), degrees.end(), [](const auto& one, const auto& other) {
        return one.first < other.first || (one.first == other.first && one.second < other.second);
    });
    degrees.erase(
        std::unique(degrees.begin(), degrees.end(),
                    [](const auto& one, const auto& other) { return one.first == other.first; }),
        degrees.end());
    TellGaps(std::move(degrees), levelWide);
    std::sort(levelWide.begin(), levelWide.end(),
              [](const Finding& one, const Finding& other) { return one.line < other.line; });
    for (const Finding& warning : levelWide) {
        const bool ofTheDegree =
            std::any_of(firstLines.begin(), firstLines.end(), [&](std::size_t first) {
                return warning.line >= first && warning.line < first + kFieldCount;
            });
        if (ofTheDegree) report.warnings.push_back(warning);
    }
    return report.warnings;
}

std::string FindingText(const FindingWhat& what, Language language) {
    return std::visit(FindingWords{language}, what);
}

}  // namespace nuvaro
