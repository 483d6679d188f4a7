#include "scale/scale_file.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "scale/cp1256.h"
#include "scale/file_io.h"

namespace nuvaro {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int16_t> WholeSixteenBit(double value) {
    if (value != std::trunc(value) || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

std::optional<ScanError> CheckKeyFields(RawRecord& record) {
    std::array<double, kFieldCount> values{};
    for (const FieldInfo& info : Fields()) {
        if (info.kind != FieldKind::Key) continue;
        const auto value = KeyFieldValue(record[info.field]);
        const bool wholeDegree = info.field != Field::Degree || (value && WholeSixteenBit(*value));
        if (!value || !wholeDegree) {
            return ScanError{.fault = value ? ScanFault::DegreeOutOfRange : ScanFault::NotANumber,
                             .line = record.firstLine + IndexOf(info.field),
                             .field = info.field};
        }
        values[IndexOf(info.field)] = *value;
    }
    record.job = values[IndexOf(Field::JobCode)];
    record.level = values[IndexOf(Field::LevelCode)];
    record.degree = static_cast<std::int16_t>(values[IndexOf(Field::Degree)]);
    record.baseSalary = values[IndexOf(Field::BaseSalary)];
    record.netSalary = values[IndexOf(Field::NetSalary)];
    return std::nullopt;
}

}  // namespace

std::filesystem::path ScaleFilePath(const std::filesystem::path& programFolder) {
    return programFolder / "awa";
}

bool CanOpenScaleFile(const std::filesystem::path& file) {
    return std::holds_alternative<FilePtr>(OpenRegularFile(file));
}

std::optional<double> KeyFieldValue(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int digits = 0;
    int stops = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && stops == 0) {
            ++stops;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    if (stops == 0 && digits <= 15) {  // most key fields: a whole number, exact as a double
        std::int64_t whole = 0;
        for (const char c : text) whole = whole * 10 + (c - '0');
        return static_cast<double>(negative ? -whole : whole);
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int16_t> DegreeValue(std::string_view text) {
    const auto value = KeyFieldValue(text);
    if (!value) return std::nullopt;
    return WholeSixteenBit(*value);
}

std::optional<ScanError> ScanScaleFile(const std::filesystem::path& file,
                                       const std::function<void(const RawRecord&)>& onRecord) {
    auto opened = OpenRegularFile(file);
    if (const auto* fault = std::get_if<OpenFault>(&opened)) {
        switch (*fault) {
            case OpenFault::Missing:
                return ScanError{.fault = ScanFault::Missing};
            case OpenFault::CannotOpen:
                return ScanError{.fault = ScanFault::CannotOpen};
            case OpenFault::NotRegular:
                return ScanError{.fault = ScanFault::NotRegular};
        }
    }
    const FilePtr handle = std::move(std::get<FilePtr>(opened));
    LineReader reader(handle.get());
    RawRecord record;
    std::size_t linesSoFar = 0;
    for (;;) {
        // The end of the file is looked for only before the first line of a record.
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            const auto status = reader.Next(record.lines[field]);
            if (status == LineReader::Status::Error || status == LineReader::Status::TooLong) {
                return ScanError{.fault = status == LineReader::Status::Error
                                              ? ScanFault::CannotRead
                                              : ScanFault::LineTooLong,
                                 .line = linesSoFar + 1,
                                 .field = static_cast<Field>(field)};
            }
            if (status == LineReader::Status::End) {
                if (field == 0) return std::nullopt;
                return ScanError{.fault = ScanFault::IncompleteRecord,
                                 .line = record.firstLine,
                                 .field = static_cast<Field>(field),
                                 .linesRead = field};
            }
            if (field == 0) record.firstLine = linesSoFar + 1;
            ++linesSoFar;
        }
        if (auto fault = CheckKeyFields(record)) return fault;
        onRecord(record);
    }
}

ScaleRecord ToScaleRecord(const RawRecord& raw) {
    ScaleRecord record;
    for (std::size_t i = 0; i < kFieldCount; ++i) record.fields[i] = Cp1256ToUtf8(raw.lines[i]);
    return record;
}

std::string DescribeScanError(const ScanError& error) {
    const std::string where = "في ملف البيانات awa، السطر " + std::to_string(error.line) + ": ";
    switch (error.fault) {
        case ScanFault::Missing:
            return "تعذر فتح ملف البيانات awa";
        case ScanFault::CannotOpen:
            return "ملف البيانات awa موجود لكن لا تمكن قراءته (لا يسمح بفتحه)";
        case ScanFault::NotRegular:
            return "ملف البيانات awa ليس ملفا عاديا، فلا يقرأ";
        case ScanFault::LineTooLong:
            return where + "السطر أطول من " + std::to_string(kLongestLine) + " حرف";
        case ScanFault::CannotRead:
            return "تعذرت قراءة ملف البيانات awa عند السطر " + std::to_string(error.line);
        case ScanFault::NotANumber:
            return where + std::string(error.field ? NameOf(*error.field) : "") + " ليس رقما";
        case ScanFault::DegreeOutOfRange:
            return where + "الدرجة ليست عددا صحيحا بين -32768 و32767";
        case ScanFault::IncompleteRecord:
            return where + "السجل الأخير ناقص، فيه " + std::to_string(error.linesRead) +
                   " من 11 سطرا";
    }
    return {};
}

}  // namespace nuvaro
