#include "scale/scale_csv.h"

#include <csv.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <span>

#include "scale/catalogue.h"
#include "scale/cp1256.h"
#include "scale/field_value.h"
#include "scale/scale_check.h"
#include "scale/wording.h"

namespace nuvaro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The readable columns' captions as the English header names them.
constexpr std::string_view kEnglishJobNameCaption = "job";
constexpr std::string_view kEnglishLevelNameCaption = "level";

// One CSV row, every value quoted, without its line end.
std::string CsvRow(std::span<const std::string> values) {
    std::string row;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) row += ',';
        const std::size_t size = csv_write(nullptr, 0, values[i].data(), values[i].size());
        const std::size_t at = row.size();
        row.resize(at + size);
        csv_write(row.data() + at, size, values[i].data(), values[i].size());
    }
    return row;
}

// Spreadsheets in Arabic locales separate by semicolons; the header row tells which.
unsigned char Separator(std::string_view text) {
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    return std::count(header.begin(), header.end(), ';') >
                   std::count(header.begin(), header.end(), ',')
               ? ';'
               : ',';
}

// The rows of a CSV file as the parser ends them, each handed on at once, none kept.
struct Parsed {
    std::function<void(const std::vector<std::string>&)> onRow;
    std::vector<std::string> row;
    std::size_t rows = 0;
};

struct CsvParser {
    csv_parser parser{};
    CsvParser() { csv_init(&parser, CSV_APPEND_NULL); }
    ~CsvParser() { csv_free(&parser); }
    CsvParser(const CsvParser&) = delete;
    CsvParser& operator=(const CsvParser&) = delete;
};

void OnValue(void* value, std::size_t size, void* data) {
    static_cast<Parsed*>(data)->row.emplace_back(static_cast<const char*>(value), size);
}

void OnRowEnd(int /*terminator*/, void* data) {
    auto* parsed = static_cast<Parsed*>(data);
    ++parsed->rows;
    parsed->onRow(parsed->row);
    parsed->row.clear();
}

// Blanks are part of a value: a salary may begin with one.
int NoBlanks(unsigned char /*c*/) { return 0; }

// Whether a text read a block at a time is UTF-8 throughout, a character that the end of a
// block cuts in two included.
class Utf8Check {
  public:
    void Add(std::string_view bytes) {
        if (!m_whole) return;
        std::size_t from = 0;
        if (!m_cut.empty()) {  // completed from the start of these bytes
            from = std::min(bytes.size(), SequenceLength(m_cut.front()) - m_cut.size());
            m_cut.append(bytes.substr(0, from));
            if (m_cut.size() < SequenceLength(m_cut.front())) return;
            m_whole = Utf8BeyondAscii(m_cut).has_value();
            m_cut.clear();
        }
        std::size_t end = bytes.size();
        for (std::size_t back = 1; back <= 3 && back <= end - from; ++back) {
            const auto byte = static_cast<unsigned char>(bytes[end - back]);
            if ((byte & 0xC0) == 0x80) continue;  // a byte inside a character
            if (SequenceLength(bytes[end - back]) > back) end -= back;
            break;
        }
        m_whole = m_whole && Utf8BeyondAscii(bytes.substr(from, end - from)).has_value();
        m_cut.assign(bytes.substr(end));
    }
    // Whether all the bytes added are UTF-8, the last character whole.
    bool Whole() const { return m_whole && m_cut.empty(); }

  private:
    static std::size_t SequenceLength(char first) {
        return Utf8SequenceLength(static_cast<unsigned char>(first));
    }

    bool m_whole = true;
    std::string m_cut;
};

// What a column of the header holds: a field, or one of the readable columns (none).
using Column = std::optional<Field>;

std::optional<Column> ColumnOfCaption(std::string_view caption) {
    if (caption == kJobNameCaption || caption == kLevelNameCaption ||
        caption == kEnglishJobNameCaption || caption == kEnglishLevelNameCaption) {
        return Column(std::nullopt);
    }
    for (const FieldInfo& info : Fields()) {
        if (caption == info.name || caption == info.englishName) return Column(info.field);
    }
    return std::nullopt;
}

// The columns the header names, or the problems of the header.
std::variant<std::vector<Column>, std::vector<CsvProblem>> ReadHeader(
    const std::vector<std::string>& captions) {
    std::vector<Column> columns;
    std::vector<CsvProblem> problems;
    std::map<std::string_view, bool> seen;
    std::array<bool, kFieldCount> found{};
    for (const std::string& caption : captions) {
        const auto column = ColumnOfCaption(caption);
        if (!column) {
            problems.push_back({.fault = CsvFault::UnknownCaption, .row = 1, .caption = caption});
            continue;
        }
        if (seen[caption] || (*column && found[IndexOf(**column)])) {
            problems.push_back({.fault = CsvFault::RepeatedCaption, .row = 1, .caption = caption});
            continue;
        }
        seen[caption] = true;
        if (*column) found[IndexOf(**column)] = true;
        columns.push_back(*column);
    }
    if (std::none_of(captions.begin(), captions.end(),
                     [](const std::string& caption) { return ColumnOfCaption(caption); })) {
        return std::vector<CsvProblem>{{.fault = CsvFault::NoHeader, .row = 1}};
    }
    for (const FieldInfo& info : Fields()) {
        if (!found[IndexOf(info.field)]) {
            problems.push_back({.fault = CsvFault::MissingCaption, .row = 1, .field = info.field});
        }
    }
    if (!problems.empty()) return problems;
    return columns;
}

}  // namespace

bool WriteCsvTable(const std::vector<std::vector<std::string>>& rows,
                   const std::function<bool(std::string_view row)>& writeRow) {
    bool written = true;
    for (std::size_t i = 0; i < rows.size() && written; ++i) {
        written =
            writeRow((i == 0 ? std::string(kByteOrderMark) : std::string()) + CsvRow(rows[i]));
    }
    return written;
}

CsvWriteResult WriteScaleCsv(const std::filesystem::path& scaleFile,
                             const std::function<bool(std::string_view row)>& writeRow) {
    std::array<std::string, kCsvColumnsWritten> row{std::string(kJobNameCaption),
                                                    std::string(kLevelNameCaption)};
    for (const FieldInfo& info : Fields()) row[2 + IndexOf(info.field)] = std::string(info.name);
    bool written = writeRow(std::string(kByteOrderMark) + CsvRow(row));
    std::size_t records = 0;
    const auto error = ScanScaleFile(scaleFile, [&](const RawRecord& record) {
        if (!written) return;
        const JobType* job = FindJobByCode(record.job);
        row[0] = job ? job->name : std::string_view();
        row[1] =
            job ? LevelNameOf(*job, record.level).value_or(std::string_view()) : std::string_view();
        for (std::size_t i = 0; i < kFieldCount; ++i) row[2 + i] = Cp1256ToUtf8(record.lines[i]);
        written = writeRow(CsvRow(row));
        records += written ? 1 : 0;
    });
    if (error) return {.error = *error, .records = records};
    if (!written)
        return {.error = RewriteRefusal{.fault = RewriteFault::CannotWrite}, .records = records};
    return {.error = std::nullopt, .records = records};
}

CsvReadResult ReadScaleCsv(const std::filesystem::path& csv, RecordCheck* check) {
    const auto refused = [](CsvProblem problem) {
        return CsvReadResult{.records = {}, .problems = {std::move(problem)}, .decimalCommas = {}};
    };
    std::ifstream in(csv, std::ios::binary);
    if (!in) return refused({.fault = CsvFault::CannotRead});

    // Each row becomes its record as the parser ends it: the file is never held as rows.
    CsvReadResult result;
    // A record's lines take fewer bytes than its CSV row, which quotes them and names its job.
    std::error_code unknownSize;
    const auto size = std::filesystem::file_size(csv, unknownSize);
    if (!unknownSize) result.records.Reserve(static_cast<std::size_t>(size));
    std::optional<std::variant<std::vector<Column>, std::vector<CsvProblem>>> header;
    std::array<std::string, kFieldCount> lines;
    Parsed parsed;
    parsed.onRow = [&](const std::vector<std::string>& values) {
        if (!header) {
            header = ReadHeader(values);
            return;
        }
        const auto* columns = std::get_if<std::vector<Column>>(&*header);
        if (!columns) return;
        const std::size_t row = parsed.rows;
        if (values.size() != columns->size()) {
            result.problems.push_back({.fault = CsvFault::ColumnCount,
                                       .row = row,
                                       .columns = values.size(),
                                       .expected = columns->size()});
            return;
        }
        bool sound = true;
        for (std::size_t c = 0; c < columns->size(); ++c) {
            if (!(*columns)[c]) continue;
            const Field field = *(*columns)[c];
            auto bytes = EncodeFieldValue(field, values[c]);
            if (const auto* fault = std::get_if<ValueFault>(&bytes)) {
                result.problems.push_back(
                    {.fault = CsvFault::Value, .row = row, .field = field, .value = *fault});
                sound = false;
                continue;
            }
            if (!IsKey(field) && HasDecimalComma(values[c])) {
                result.decimalCommas.push_back({.row = row, .field = field});
            }
            lines[IndexOf(field)] = std::move(std::get<std::string>(bytes));
        }
        if (!sound) return;
        // Every key field reads as a number by now: only the degree's range is left.
        if (!DegreeValue(lines[IndexOf(Field::Degree)])) {
            result.problems.push_back(
                {.fault = CsvFault::DegreeOutOfRange, .row = row, .field = Field::Degree});
            return;
        }
        // Once a row is at fault nothing is written: the records are no longer kept.
        if (!result.problems.empty()) return;
        RawRecord record = result.records.Add(lines);
        if (!check) return;
        // Checked as a scan of the file it goes to reads it.
        if (const auto fault = ReadKeyFields(record)) {
            check->AddFaulty(record, *fault);
        } else {
            check->Add(record);
        }
    };
    // The file is read and parsed a block at a time, never held whole. The separator is known
    // once the header row is read; until then the blocks gather.
    CsvParser csvParser;
    csv_set_space_func(&csvParser.parser, NoBlanks);
    Utf8Check utf8;
    bool parsedWhole = true;
    const auto parse = [&](std::string_view bytes) {
        utf8.Add(bytes);
        parsedWhole = parsedWhole && csv_parse(&csvParser.parser, bytes.data(), bytes.size(),
                                               OnValue, OnRowEnd, &parsed) == bytes.size();
    };
    constexpr std::size_t kBlock = std::size_t{1} << 18;
    std::string head;
    std::vector<char> block(kBlock);
    bool separatorKnown = false;
    // The bytes gathered up to the header row's end, or the file's, tell the separator.
    const auto parseHead = [&] {
        if (head.starts_with(kByteOrderMark)) head.erase(0, kByteOrderMark.size());
        csv_set_delim(&csvParser.parser, Separator(head));
        separatorKnown = true;
        parse(head);
        head = std::string();
    };
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const std::string_view bytes(block.data(), static_cast<std::size_t>(in.gcount()));
        if (separatorKnown) {
            parse(bytes);
            continue;
        }
        head.append(bytes);
        if (head.find_first_of("\r\n", kByteOrderMark.size()) == std::string::npos) continue;
        parseHead();
    }
    if (in.bad()) return refused({.fault = CsvFault::CannotRead});
    if (!separatorKnown) parseHead();  // one row, without a line end
    // One message for a file that is no text of ours, not one a row.
    if (!utf8.Whole()) return refused({.fault = CsvFault::NotUtf8});
    if (!parsedWhole || csv_fini(&csvParser.parser, OnValue, OnRowEnd, &parsed) != 0) {
        return refused({.fault = CsvFault::NotCsv, .row = parsed.rows + 1});
    }
    if (!header) return refused({.fault = CsvFault::NoRecord});
    if (auto* problems = std::get_if<std::vector<CsvProblem>>(&*header)) {
        return {.records = {}, .problems = std::move(*problems), .decimalCommas = {}};
    }
    if (parsed.rows == 1) return refused({.fault = CsvFault::NoRecord, .row = 1});
    if (!result.problems.empty()) result.records.clear();
    return result;
}

RawRecord CsvRecords::Add(const std::array<std::string, kFieldCount>& lines) {
    // The record's room is made once, then each line and its CR LF copied into it.
    std::size_t bytes = 2 * lines.size();
    for (const std::string& line : lines) bytes += line.size();
    const std::size_t at = m_lines.size();
    m_lines.resize(at + bytes);
    RawRecord record;
    record.firstLine = m_count * kFieldCount + 1;
    char* out = m_lines.data() + at;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        record.lines[i] = std::string_view(out, lines[i].size());
        out = std::copy(lines[i].begin(), lines[i].end(), out);
        *out++ = '\r';
        *out++ = '\n';
    }
    ++m_count;
    return record;
}

void CsvRecords::clear() {
    m_lines = std::string();
    m_count = 0;
}

bool CsvRecords::EachLine(const std::function<bool(std::string_view)>& onLine) const {
    // No value holds a CR or an LF: each CR LF ends a line.
    const std::string_view lines = m_lines;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find("\r\n", start);
        if (!onLine(lines.substr(start, end - start))) return false;
        start = end + 2;
    }
    return true;
}

std::optional<RewriteError> WriteScaleFile(const std::filesystem::path& scaleFile,
                                           const CsvRecords& records,
                                           const SafeWriteOptions& options) {
    // The lines are the file's bytes already, each with its CR LF: they go out as they are,
    // a MiB at a time.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    return ReplaceFileBytes(
        scaleFile,
        [&](const std::function<bool(std::string_view)>& writeBytes)
            -> std::optional<RewriteError> {
            const std::string_view bytes = records.Bytes();
            for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
                if (!writeBytes(bytes.substr(at, kPiece))) {
                    return RewriteRefusal{.fault = RewriteFault::CannotWrite};
                }
            }
            return std::nullopt;
        },
        options);
}

std::string CsvProblemText(const CsvProblem& problem, Language language) {
    static constexpr std::array<FaultWording<CsvFault>, 11> kWords{{
        {CsvFault::CannotRead, {"تعذرت قراءة ملف CSV", "the CSV file cannot be read"}},
        {CsvFault::NotUtf8,
         {"الملف ليس نصا بترميز UTF-8 (احفظه من برنامج الجداول بصيغة CSV UTF-8)",
          "the file is not UTF-8 text (save it from the spreadsheet as CSV UTF-8)"}},
        {CsvFault::NotCsv,
         {"ملف CSV غير سليم (علامة تنصيص لم تغلق)", "the CSV file is broken (a quote left open)"}},
        {CsvFault::NoHeader,
         {"الصف الأول ليس صف العناوين، وهو مطلوب (\"رمز العمل\"، \"الدرجة\"، …)",
          "the first row is not the header row, which must be there (\"job code\", \"degree\", "
          "...)"}},
        {CsvFault::UnknownCaption,
         {"عنوان عمود لا يعرف: \"{caption}\"",
          "a column caption that names no column: \"{caption}\""}},
        {CsvFault::RepeatedCaption,
         {"عنوان عمود مكرر: \"{caption}\"", "a column caption given twice: \"{caption}\""}},
        {CsvFault::MissingCaption,
         {"لا عمود بعنوان \"{field}\"", "there is no column captioned \"{field}\""}},
        {CsvFault::NoRecord,
         {"لا سجل في الملف بعد صف العناوين، فلا يكتب ملف بيانات فارغ",
          "the file holds no record after the header row: an empty scale file is not written"}},
        {CsvFault::ColumnCount,
         {"في الصف {columns} بدل {expected}", "the row has {columns}, not {expected}"}},
        {CsvFault::Value, {"{value}", "{value}"}},
        {CsvFault::DegreeOutOfRange, {"{degree}", "{degree}"}},
    }};
    static_assert(InFaultOrder(kWords));
    const std::string value = problem.fault == CsvFault::Value
                                  ? ValueFaultText(*problem.value, *problem.field, language)
                                  : std::string();
    const std::string degree =
        problem.fault == CsvFault::DegreeOutOfRange
            ? ScanFaultText({.fault = ScanFault::DegreeOutOfRange, .field = Field::Degree},
                            language)
            : std::string();
    return Say(kWords, problem.fault, language,
               {{"caption", problem.caption},
                {"field", problem.field ? NameOf(*problem.field, language) : ""},
                {"columns", CountOf(problem.columns, CountedNoun::Value, language)},
                {"expected", std::to_string(problem.expected)},
                {"value", value},
                {"degree", degree}});
}

std::string CsvWarningText(const CsvWarning& warning, Language language) {
    return FindingText(finding::DecimalComma{warning.field}, language);
}

}  // namespace nuvaro
