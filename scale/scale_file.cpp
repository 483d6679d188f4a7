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

// The first `count` bytes of a word read from memory, up to 8.
constexpr std::uint64_t FirstBytes(std::size_t count) {
    if (count == 0) return 0;
    const std::uint64_t all = ~std::uint64_t{0};
    return std::endian::native == std::endian::little ? all >> (64 - 8 * count)
                                                      : all << (64 - 8 * count);
}

std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Up to 16 bytes as the file writes them, to be compared with a line's first bytes at once.
class Text16 {
  public:
    explicit Text16(std::string_view text) : m_size(text.size()) {
        std::array<char, 16> bytes{};
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
        m_words = {WordAt(bytes.data()), WordAt(bytes.data() + 8)};
        m_masks = {FirstBytes(std::min<std::size_t>(m_size, 8)),
                   FirstBytes(std::clamp<std::size_t>(m_size, 8, 16) - 8)};
    }

    // Whether the `size` bytes from `line` on, of which 16 may be loaded, are the text.
    bool Same(const char* line, std::size_t size) const {
        return size == m_size && PrefixSame(line);
    }
    // Whether the text is the first bytes from `bytes` on.
    bool PrefixSame(const char* bytes) const {
        return (((WordAt(bytes) ^ m_words[0]) & m_masks[0]) |
                ((WordAt(bytes + 8) ^ m_words[1]) & m_masks[1])) == 0;
    }

  private:
    std::size_t m_size;
    std::array<std::uint64_t, 2> m_words{};
    std::array<std::uint64_t, 2> m_masks{};
};

// The codes of a level as the file writes them: a job type and a level code, and the two
// lines of both with CR LF after each, as a record of the level begins where every line end is
// a CR LF. A code written as codes are (digits alone, no leading zero) equals the code only
// when it reads the same; another is told apart only by the full reading.
class LevelText {
  public:
    LevelText(std::int16_t job, std::int16_t level)
        : m_job(std::to_string(job)),
          m_level(std::to_string(level)),
          m_crLfLines(std::to_string(job) + "\r\n" + std::to_string(level) + "\r\n") {}

    // Whether the record's codes, written as codes are, are this level's.
    template <typename Whole>
    bool Same(const Whole& record) const {
        const char* bytes = record.Bytes();
        if constexpr (Whole::kCrLfOnly) {
            return m_crLfLines.PrefixSame(bytes);
        } else {
            const std::size_t levelBegin = record.Begin(Field::LevelCode);
            return m_job.Same(bytes, record.End(Field::JobCode)) &&
                   m_level.Same(bytes + levelBegin, record.End(Field::LevelCode) - levelBegin);
        }
    }

  private:
    Text16 m_job;
    Text16 m_level;
    Text16 m_crLfLines;
};

// The first `count` bytes of `text`, up to 8, as a number whose order is theirs.
std::uint64_t InTextOrder(const char* text, std::size_t count) {
    std::uint64_t bytes = WordAt(text);
    if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
    return bytes >> (64 - 8 * count);
}

// Whether the record is surely of a level other than `level`, and its key fields surely read,
// the degree as a 16-bit whole number, so that reading it would change nothing: its codes are
// written as codes are and differ, and each key field is digits with at most a full stop among
// them in the salaries, short enough to read exactly. Any other record may be of the level, or
// faulty, and is read in full. It runs for nearly every record of the file: inlined, and with
// its tests joined without a branch, but for the codes, which tell the level's records.
template <typename Whole>
[[gnu::always_inline]] inline bool SurelyAnotherLevel(const Whole& record, const LevelText& level) {
    if (level.Same(record)) return false;
    const char* bytes = record.Bytes();
    const std::size_t baseEnd = record.End(Field::BaseSalary);
    if (baseEnd > 63) return false;
    const auto sizeOf = [&](Field field) { return record.End(field) - record.Begin(field); };
    const std::size_t jobSize = sizeOf(Field::JobCode);
    const std::size_t levelSize = sizeOf(Field::LevelCode);
    const std::size_t degreeSize = sizeOf(Field::Degree);
    const std::size_t baseSize = sizeOf(Field::BaseSalary);
    const std::size_t netSize = sizeOf(Field::NetSalary);
    // Each holds one to 16 bytes, which tells the size less one of each, below 16, at once.
    const bool sizes = ((jobSize - 1) | (levelSize - 1) | (baseSize - 1) | (netSize - 1)) < 16;
    // The codes have no leading zero.
    const bool codes = ((jobSize == 1) | (bytes[0] != '0')) &
                       ((levelSize == 1) | (bytes[record.Begin(Field::LevelCode)] != '0'));
    // A degree of five digits is at most the highest, which the order of its text tells.
    static_assert(kHighestDegree == 32767);
    const bool degree = (degreeSize - 1 < 4) |
                        ((degreeSize == 5) & (InTextOrder(bytes + record.Begin(Field::Degree), 5) <=
                                              InTextOrder("32767\0\0\0", 5)));
    // The codes and the degree are digits alone; each salary has at most one other byte, not
    // alone, which must be a full stop.
    const std::size_t baseBegin = record.Begin(Field::BaseSalary);
    const std::size_t netBegin = record.Begin(Field::NetSalary);
    const std::uint64_t keyOthers = record.Others(0, baseEnd);
    const std::uint64_t netOthers =
        record.Others(netBegin, netBegin + std::min<std::size_t>(netSize, 16));
    const bool digits = (keyOthers & ((std::uint64_t{1} << baseBegin) - 1)) == 0;
    const bool atMostOne = ((keyOthers & (keyOthers - 1)) | (netOthers & (netOthers - 1))) == 0;
    const bool notAlone = ((keyOthers == 0) | (baseSize > 1)) & ((netOthers == 0) | (netSize > 1));
    if (!(sizes & codes & degree & digits & atMostOne & notAlone)) return false;
    const std::uint64_t baseOthers = keyOthers >> baseBegin;
    const auto stop = [&](std::uint64_t others, std::size_t begin) {
        return others == 0 || bytes[begin + static_cast<unsigned>(std::countr_zero(others))] == '.';
    };
    return stop(baseOthers, baseBegin) && stop(netOthers, netBegin);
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
    const LevelText levelText(job, level);
    return ReadRecords(
        file,
        // Most records are of another level, which their plain codes tell at once; they are
        // checked as every record is, but not read.
        [&](const auto& whole) { return SurelyAnotherLevel(whole, levelText); },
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
    const LevelText levelText(job, level);
    return ReadRecords(
        file,
        [&](const auto& whole) {
            // Where a block holds a lone line end, each record is read and its lines written.
            if constexpr (std::is_same_v<std::decay_t<decltype(whole)>,
                                         RecordReader::Whole<true>>) {
                if (!SurelyAnotherLevel(whole, levelText)) return false;
                onOther({whole.Bytes(), whole.End(Field::ExternalMandate)});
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
