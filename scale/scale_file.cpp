#include "scale/scale_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "scale/cp1256.h"
#include "scale/field_value.h"
#include "scale/file_io.h"
#include "scale/scale_scan.h"
#include "scale/system_calls.h"
#include "scale/wording.h"

namespace nuvaro {
namespace {

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int16_t> WholeSixteenBit(double value) {
    if (value != std::trunc(value) || value < kLowestDegree || value > kHighestDegree) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::optional<ScanError> ReadKeyFields(RawRecord& record) {
    for (const FieldInfo& info : Fields()) {
        if (info.kind != FieldKind::Key) continue;
        const double value = KeyFieldNumber(record[info.field]);
        const bool number = !std::isnan(value);
        const bool wholeDegree = info.field != Field::Degree || (number && WholeSixteenBit(value));
        if (!number || !wholeDegree) {
            return ScanError{.fault = number ? ScanFault::DegreeOutOfRange : ScanFault::NotANumber,
                             .line = record.firstLine + IndexOf(info.field),
                             .field = info.field};
        }
        switch (info.field) {
            case Field::JobCode:
                record.job = value;
                break;
            case Field::LevelCode:
                record.level = value;
                break;
            case Field::Degree:
                record.degree = static_cast<std::int16_t>(value);
                break;
            case Field::BaseSalary:
                record.baseSalary = value;
                break;
            case Field::NetSalary:
                record.netSalary = value;
                break;
            default:  // the display fields
                break;
        }
    }
    return std::nullopt;
}

std::filesystem::path ScaleFilePath(const std::filesystem::path& programFolder) {
    return programFolder / "awa";
}

bool CanOpenScaleFile(const std::filesystem::path& file) {
    return std::holds_alternative<FilePtr>(OpenRegularFile(file));
}

double KeyFieldNumberOfAnyForm(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t digitsValue = 0;
    int digits = 0;
    int decimals = -1;  // digits after the full stop; -1 while there is none
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digitsValue = digitsValue * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return kNoNumber;
        }
        if (digits > 15) break;  // past what the fast path holds exactly; checked below
    }
    if (digits == 0) return kNoNumber;
    if (digits <= 15) {
        const double value = static_cast<double>(digitsValue) /
                             kPowersOfTen[static_cast<std::size_t>(std::max(decimals, 0))];
        return negative ? -value : value;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return kNoNumber;
    return negative ? -value : value;
}

std::optional<std::int16_t> DegreeValue(std::string_view text) {
    const auto value = KeyFieldValue(text);
    if (!value) return std::nullopt;
    return WholeSixteenBit(*value);
}

namespace {

// Hands every whole record, its lines and first line set, to `onRecord`, which answers a fault
// to stop at, or none to go on; but first offers each record that lies whole in the block read
// to `skip`, which may pass over it without its lines being split.
template <typename Skip, typename OnRecord>
std::optional<ScanError> ReadRecords(const std::filesystem::path& file, Skip skip,
                                     OnRecord onRecord, bool* everyLineEndCrLf = nullptr) {
    ScaleFileScan scan(file);
    for (;;) {
        scan.SkipWhile(skip);
        RawRecord* record = scan.NextLines();
        if (!record) {
            if (everyLineEndCrLf && !scan.Fault()) *everyLineEndCrLf = scan.EveryLineEndCrLf();
            return scan.Fault();
        }
        if (auto stop = onRecord(*record)) return stop;
    }
}

const auto kSkipNone = [](const auto&) { return false; };

// A code as the file writes it, to be compared with a line's first bytes at once.
class CodeText {
  public:
    explicit CodeText(std::int16_t code) {
        const std::string text = std::to_string(code);
        m_size = text.size();
        std::memcpy(&m_bytes, text.data(), m_size);
    }

    // Whether the line, of digits alone, is a code written as codes are (no leading zero, at
    // most five digits) other than this one. Such a line equals the code only when it reads
    // the same; another is told apart only by the full reading.
    bool SurelyDiffers(const char* line, std::size_t size) const {
        if (size == 0 || size > 5 || (size > 1 && line[0] == '0')) return false;
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, line, sizeof bytes);
        return size != m_size || ((bytes ^ m_bytes) & FirstBytes(size)) != 0;
    }

  private:
    static constexpr std::uint64_t FirstBytes(std::size_t count) {
        const std::uint64_t low = (std::uint64_t{1} << (8 * count)) - 1;
        return std::endian::native == std::endian::little ? low
                                                          : ~(~std::uint64_t{0} >> (8 * count));
    }

    std::uint64_t m_bytes = 0;
    std::size_t m_size = 0;
};

// Whether the record is surely of a level other than `job` and `level`, and its key fields
// surely read, the degree as a 16-bit whole number, so that reading it would change nothing:
// its codes are plain digits that differ, and each key field is digits with at most a full
// stop among them in the salaries, short enough to read exactly. Any other record may be of
// the level, or faulty, and is read in full.
template <typename Whole>
bool SurelyAnotherLevel(const Whole& record, const CodeText& job, const CodeText& level) {
    const char* bytes = record.Bytes();
    const std::size_t first = record.Begin(Field::JobCode);
    const std::size_t baseBegin = record.Begin(Field::BaseSalary);
    const std::size_t baseEnd = record.End(Field::BaseSalary);
    if (baseEnd - first > 63) return false;
    const std::size_t jobSize = record.End(Field::JobCode) - first;
    const std::size_t levelBegin = record.Begin(Field::LevelCode);
    const std::size_t levelSize = record.End(Field::LevelCode) - levelBegin;
    if (!job.SurelyDiffers(bytes + first, jobSize) &&
        !level.SurelyDiffers(bytes + levelBegin, levelSize)) {
        return false;
    }
    // A line of one full stop alone is no number.
    const auto plainNumber = [&](std::uint64_t others, std::size_t begin, std::size_t size) {
        return size - 1 < 16 &&
               (others == 0 ||
                ((others & (others - 1)) == 0 && size > 1 &&
                 bytes[begin + static_cast<unsigned>(std::countr_zero(others))] == '.'));
    };
    const std::uint64_t keyOthers = record.Others(first, baseEnd);
    const std::uint64_t baseOthers = keyOthers >> (baseBegin - first);
    if (keyOthers != baseOthers << (baseBegin - first) ||
        !plainNumber(baseOthers, baseBegin, baseEnd - baseBegin)) {
        return false;
    }
    const std::size_t degreeBegin = record.Begin(Field::Degree);
    const std::size_t degreeSize = record.End(Field::Degree) - degreeBegin;
    const auto fiveDigits = [&] {
        unsigned value = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            value = value * 10 + static_cast<unsigned>(bytes[degreeBegin + i] - '0');
        }
        return value;
    };
    const std::size_t netBegin = record.Begin(Field::NetSalary);
    const std::size_t netEnd = record.End(Field::NetSalary);
    return jobSize - 1 < 16 && levelSize - 1 < 16 &&
           (degreeSize - 1 < 4 ||
            (degreeSize == 5 && fiveDigits() <= static_cast<unsigned>(kHighestDegree))) &&
           netEnd - netBegin <= 16 &&  // short enough for its marks to be taken
           plainNumber(record.Others(netBegin, netEnd), netBegin, netEnd - netBegin);
}

}  // namespace

std::optional<ScanError> ScanEveryRecord(
    const std::filesystem::path& file, const std::function<void(const RawRecord&)>& onRecord,
    const std::function<bool(const RawRecord&, const ScanError&)>& onFaultyRecord,
    bool* everyLineEndCrLf) {
    return ReadRecords(
        file, kSkipNone,
        [&](RawRecord& record) -> std::optional<ScanError> {
            if (auto fault = ReadKeyFields(record)) {
                if (!onFaultyRecord(record, *fault)) return fault;
                return std::nullopt;
            }
            onRecord(record);
            return std::nullopt;
        },
        everyLineEndCrLf);
}

std::optional<ScanError> ScanScaleFile(const std::filesystem::path& file,
                                       const std::function<void(const RawRecord&)>& onRecord) {
    return ScanEveryRecord(file, onRecord,
                           [](const RawRecord&, const ScanError&) { return false; });
}

std::optional<ScanError> ScanLevel(const std::filesystem::path& file, std::int16_t job,
                                   std::int16_t level,
                                   const std::function<void(const RawRecord&)>& onRecord) {
    const CodeText jobCode(job);
    const CodeText levelCode(level);
    return ReadRecords(
        file,
        // Most records are of another level, which their plain codes tell at once; they are
        // checked as every record is, but not read.
        [&](const auto& whole) { return SurelyAnotherLevel(whole, jobCode, levelCode); },
        [&](RawRecord& record) -> std::optional<ScanError> {
            if (auto fault = ReadKeyFields(record)) return fault;
            if (record.job == job && record.level == level) onRecord(record);
            return std::nullopt;
        });
}

std::optional<ScanError> ScanForLevel(const std::filesystem::path& file, std::int16_t job,
                                      std::int16_t level,
                                      const std::function<void(const RawRecord&)>& onRecord,
                                      const std::function<void(std::string_view lines)>& onOther) {
    const CodeText jobCode(job);
    const CodeText levelCode(level);
    return ReadRecords(
        file,
        [&](const auto& whole) {
            // Where a block holds a lone line end, each record is read and its lines written.
            if constexpr (std::is_same_v<std::decay_t<decltype(whole)>,
                                         RecordReader::Whole<true>>) {
                if (!SurelyAnotherLevel(whole, jobCode, levelCode)) return false;
                const std::size_t begin = whole.Begin(Field::JobCode);
                onOther({whole.Bytes() + begin, whole.End(Field::ExternalMandate) - begin});
                return true;
            } else {
                return false;
            }
        },
        [&](RawRecord& record) -> std::optional<ScanError> {
            if (auto fault = ReadKeyFields(record)) return fault;
            onRecord(record);
            return std::nullopt;
        });
}

ScaleRecord ToScaleRecord(const RawRecord& raw) {
    ScaleRecord record;
    for (std::size_t i = 0; i < kFieldCount; ++i) record.fields[i] = Cp1256ToUtf8(raw.lines[i]);
    return record;
}

namespace {

constexpr std::array<FaultWording<ScanFault>, 8> kScanFaultWords{{
    {ScanFault::Missing, {"لا ملف بهذا الاسم", "there is no such file"}},
    {ScanFault::CannotOpen,
     {"الملف موجود لكن لا تمكن قراءته (لا يسمح بفتحه)", "the file is there but may not be read"}},
    {ScanFault::NotRegular,
     {"ليس ملفا عاديا (مجلد أو أنبوب أو جهاز)، فلا يقرأ",
      "it is not a regular file (a folder, a pipe or a device)"}},
    {ScanFault::CannotRead, {"تعذرت قراءة الملف هنا", "the file could not be read here"}},
    {ScanFault::LineTooLong, {"السطر أطول من {longest}", "the line is longer than {longest}"}},
    {ScanFault::NotANumber, {"{field} {is not} رقما", "the {field} is not a number"}},
    {ScanFault::DegreeOutOfRange,
     {"الدرجة ليست عددا صحيحا بين {lowest} و{highest}",
      "the degree is not a whole number from {lowest} to {highest}"}},
    {ScanFault::IncompleteRecord,
     {"السجل الأخير ناقص، فيه {lines} من 11", "the last record is incomplete: {lines} of 11"}},
}};
static_assert(InFaultOrder(kScanFaultWords));

}  // namespace

std::string ScanFaultText(const ScanError& error, Language language) {
    const std::string_view field = error.field ? NameOf(*error.field, language) : "";
    // The degree is feminine; the other key fields are masculine.
    const std::string_view isNot = error.field == Field::Degree ? "ليست" : "ليس";
    return Say(kScanFaultWords, error.fault, language,
               {{"field", field},
                {"is not", isNot},
                {"longest", LongestLineText(language)},
                {"lowest", std::to_string(kLowestDegree)},
                {"highest", std::to_string(kHighestDegree)},
                {"lines", CountOf(error.linesRead, CountedNoun::Line, language)}});
}

std::string DescribeScanError(const ScanError& error) {
    const std::string text = ScanFaultText(error, Language::Arabic);
    // The file's name reads as one piece inside the Arabic sentence.
    const std::string file = LeftToRightIsolate("awa");
    if (error.line == 0) return "ملف البيانات " + file + ": " + text;
    return "في ملف البيانات " + file + "، السطر " + std::to_string(error.line) + ": " + text;
}

}  // namespace nuvaro
