#include "scale/scale_csv.h"

#include <csv.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>

#include "scale/catalogue.h"
#include "scale/cp1256.h"

namespace nuvaro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool WriteRow(std::FILE* out, std::span<const std::string> row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0 && std::fputc(',', out) == EOF) return false;
        if (csv_fwrite(out, row[i].data(), row[i].size()) != 0) return false;
    }
    return std::fputs("\r\n", out) >= 0;
}

// Spreadsheets in Arabic locales separate by semicolons; the header row tells which.
unsigned char Separator(std::string_view text) {
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    return std::count(header.begin(), header.end(), ';') >
                   std::count(header.begin(), header.end(), ',')
               ? ';'
               : ',';
}

struct Parsed {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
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
    parsed->rows.push_back(std::move(parsed->row));
    parsed->row.clear();
}

// Blanks are part of a value: a salary may begin with one.
int NoBlanks(unsigned char /*c*/) { return 0; }

bool WriteByteOrderMark(std::FILE* out) {
    return std::fwrite(kByteOrderMark.data(), 1, kByteOrderMark.size(), out) ==
           kByteOrderMark.size();
}

}  // namespace

bool WriteCsvTable(std::FILE* out, const std::vector<std::vector<std::string>>& rows) {
    bool written = WriteByteOrderMark(out);
    for (const auto& row : rows) written = written && WriteRow(out, row);
    return written && std::fflush(out) == 0;
}

std::optional<ScanError> WriteScaleCsv(const std::filesystem::path& scaleFile, std::FILE* out) {
    std::array<std::string, kCsvColumns> row{"العمل", "المستوى"};
    for (const FieldInfo& info : Fields()) row[2 + IndexOf(info.field)] = std::string(info.name);
    bool written = WriteByteOrderMark(out) && WriteRow(out, row);
    const auto error = ScanScaleFile(scaleFile, [&](const RawRecord& record) {
        const JobType* job = FindJobByCode(record.job);
        row[0] = job ? job->name : std::string_view();
        row[1] =
            job ? LevelNameOf(*job, record.level).value_or(std::string_view()) : std::string_view();
        for (std::size_t i = 0; i < kFieldCount; ++i) row[2 + i] = Cp1256ToUtf8(record.lines[i]);
        written = written && WriteRow(out, row);
    });
    if (error) return error;
    if (!written || std::fflush(out) != 0) return ScanError{.fault = ScanFault::CannotRead};
    return std::nullopt;
}

std::variant<std::vector<std::array<std::string, kFieldCount>>, std::vector<CsvProblem>>
ReadScaleCsv(const std::filesystem::path& csv) {
    std::ifstream in(csv, std::ios::binary);
    if (!in) return std::vector<CsvProblem>{{.fault = CsvFault::CannotRead}};
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::vector<CsvProblem>{{.fault = CsvFault::CannotRead}};
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());

    CsvParser csvParser;
    csv_set_delim(&csvParser.parser, Separator(text));
    csv_set_space_func(&csvParser.parser, NoBlanks);
    Parsed parsed;
    if (csv_parse(&csvParser.parser, text.data(), text.size(), OnValue, OnRowEnd, &parsed) !=
            text.size() ||
        csv_fini(&csvParser.parser, OnValue, OnRowEnd, &parsed) != 0) {
        return std::vector<CsvProblem>{{.fault = CsvFault::NotCsv, .row = parsed.rows.size() + 1}};
    }

    std::vector<std::array<std::string, kFieldCount>> records;
    std::vector<CsvProblem> problems;
    for (std::size_t r = 1; r < parsed.rows.size(); ++r) {  // row 0 is the header
        const auto& values = parsed.rows[r];
        const std::size_t row = r + 1;
        if (values.size() != kCsvColumns) {
            problems.push_back(
                {.fault = CsvFault::ColumnCount, .row = row, .columns = values.size()});
            continue;
        }
        std::array<std::string, kFieldCount> lines;
        bool sound = true;
        for (const FieldInfo& info : Fields()) {
            const std::string& value = values[2 + IndexOf(info.field)];
            const auto refuse = [&](CsvFault fault) {
                problems.push_back({.fault = fault, .row = row, .field = info.field});
                sound = false;
            };
            if (value.find_first_of("\r\n") != std::string::npos) {
                refuse(CsvFault::LineEndInValue);
            } else if (auto bytes = Utf8ToCp1256(value)) {
                lines[IndexOf(info.field)] = std::move(*bytes);
            } else {
                refuse(CsvFault::NotInCodePage);
            }
        }
        if (!sound) continue;
        RawRecord record;
        record.firstLine = 1;
        for (std::size_t i = 0; i < kFieldCount; ++i) record.lines[i] = lines[i];
        if (const auto fault = ReadKeyFields(record)) {
            problems.push_back(
                {.fault = CsvFault::KeyField, .row = row, .field = fault->field, .scan = fault});
            continue;
        }
        records.push_back(std::move(lines));
    }
    if (!problems.empty()) return problems;
    return records;
}

std::optional<RewriteError> WriteScaleFile(
    const std::filesystem::path& scaleFile,
    const std::vector<std::array<std::string, kFieldCount>>& records) {
    return ReplaceFileContents(
        scaleFile,
        [&](const std::function<bool(std::string_view)>& writeLine) -> std::optional<RewriteError> {
            for (const auto& record : records) {
                for (const std::string& line : record) {
                    if (!writeLine(line)) return RewriteRefusal{.fault = RewriteFault::CannotWrite};
                }
            }
            return std::nullopt;
        });
}

std::string DescribeCsvProblem(const CsvProblem& problem, Language language) {
    const bool arabic = language == Language::Arabic;
    const std::string field(problem.field ? NameOf(*problem.field, language) : "");
    switch (problem.fault) {
        case CsvFault::CannotRead:
            return arabic ? "تعذرت قراءة ملف CSV" : "the CSV file cannot be read";
        case CsvFault::NotCsv:
            return arabic ? "ملف CSV غير سليم (علامة تنصيص لم تغلق)"
                          : "the CSV file is broken (a quote left open)";
        case CsvFault::ColumnCount:
            return arabic ? "في الصف " + std::to_string(problem.columns) + " قيمة بدل " +
                                std::to_string(kCsvColumns)
                          : "the row has " + std::to_string(problem.columns) + " values, not " +
                                std::to_string(kCsvColumns);
        case CsvFault::LineEndInValue:
            return arabic ? "في " + field + " سطر جديد" : "the " + field + " holds a line end";
        case CsvFault::NotInCodePage:
            return arabic ? "في " + field + " حرف لا يكتب في ملف البيانات"
                          : "the " + field + " holds a character Windows-1256 cannot hold";
        case CsvFault::KeyField:
            return problem.scan->fault == ScanFault::DegreeOutOfRange
                       ? (arabic ? std::string("الدرجة ليست عددا صحيحا بين -32768 و32767")
                                 : std::string("the degree is not a whole number from -32768 to "
                                               "32767"))
                       : (arabic ? field + " ليس رقما" : "the " + field + " is not a number");
    }
    return {};
}

}  // namespace nuvaro
