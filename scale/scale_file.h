#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "scale/field.h"

namespace nuvaro {

/// @brief One record of the scale file: the exact text of each of its eleven lines, in UTF-8.
struct ScaleRecord {
    std::array<std::string, kFieldCount> fields;

    const std::string& operator[](Field field) const { return fields[IndexOf(field)]; }
    std::string& operator[](Field field) { return fields[IndexOf(field)]; }
};

/// @brief A record as the scan read it: the Windows-1256 bytes of its lines, valid only while
/// the scan hands the record over, and the values of its key fields, which the scan has
/// already checked.
struct RawRecord {
    std::array<std::string_view, kFieldCount> lines;

    std::string_view operator[](Field field) const { return lines[IndexOf(field)]; }

    std::size_t firstLine = 0;  // 1-based line of the file where the record starts
    double job = 0;
    double level = 0;
    std::int16_t degree = 0;
    double baseSalary = 0;
    double netSalary = 0;
};

/// @brief The range of a degree: a signed 16-bit whole number.
inline constexpr std::int16_t kLowestDegree = std::numeric_limits<std::int16_t>::min();
inline constexpr std::int16_t kHighestDegree = std::numeric_limits<std::int16_t>::max();

enum class ScanFault {
    Missing,     // there is no scale file
    CannotOpen,  // the file is there, but may not be read
    NotRegular,  // a folder, a pipe or a device stands in the file's place
    CannotRead,
    LineTooLong,       // a line longer than kLongestLine
    NotANumber,        // a key field does not read as a number
    DegreeOutOfRange,  // field 3 is not a whole number from kLowestDegree to kHighestDegree
    IncompleteRecord,  // the file ends inside a record
};

struct ScanError {
    ScanFault fault = ScanFault::Missing;
    std::size_t line = 0;  // 1-based line of the file; 0 when the file could not be opened
    std::optional<Field> field = std::nullopt;  // the field of the record the fault concerns
    std::size_t linesRead = 0;                  // lines of an incomplete record
    friend bool operator==(const ScanError&, const ScanError&) = default;
};

/// @brief The scale file "awa" in the program's folder.
std::filesystem::path ScaleFilePath(const std::filesystem::path& programFolder);

/// @brief Whether the scale file can be opened for reading now: a regular file, never a pipe or
/// a device, which would block or never end.
bool CanOpenScaleFile(const std::filesystem::path& file);

/// @brief The powers of ten that up to fifteen decimals divide by; each is an exact double, as is
/// the number their digits make, so the one rounding of the division gives what reading the
/// decimal text gives.
inline constexpr std::array<double, 16> kPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/// @brief KeyFieldNumber of a text in any form: blanks, a sign, more digits than a double holds.
double KeyFieldNumberOfAnyForm(std::string_view text);

/// @brief As KeyFieldValue, with NaN for a text that is no number (a key field never reads as
/// NaN): a plain double, which the loops over every record keep in a register.
inline double KeyFieldNumber(std::string_view text) {
    // Most key fields are a few plain digits, some with a full stop among them: read where
    // they are asked for, without a call.
    if (!text.empty() && text.size() <= 15) {
        std::uint64_t whole = 0;
        std::size_t point = text.size();  // the end while there is no full stop
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const auto digit = static_cast<unsigned char>(text[i] - '0');
            if (digit <= 9) {
                whole = whole * 10 + digit;
            } else if (text[i] == '.' && point == text.size()) {
                point = i;
            } else {
                break;
            }
        }
        if (i == text.size() && point == text.size()) return static_cast<double>(whole);
        if (i == text.size() && text.size() > 1) {
            return static_cast<double>(whole) / kPowersOfTen[text.size() - 1 - point];
        }
    }
    return KeyFieldNumberOfAnyForm(text);
}

/// @brief Reads a key field as a number: optional blanks or tabs around an optional sign and
/// decimal digits with at most one full stop. None when the text is anything else.
inline std::optional<double> KeyFieldValue(std::string_view text) {
    const double value = KeyFieldNumber(text);
    if (std::isnan(value)) return std::nullopt;
    return value;
}

/// @brief Reads a degree as the 16-bit whole number it must be; none otherwise.
std::optional<std::int16_t> DegreeValue(std::string_view text);

/// @brief Reads and checks the key fields of a record whose lines are set, as the scan does,
/// and puts their values into it; the fault names the line from `firstLine` on, and the values
/// of a faulty record are not all set.
std::optional<ScanError> ReadKeyFields(RawRecord& record);

/// @brief One pass over the whole scale file in file order, handing every record to
/// `onRecord`. Stops at the first fault and returns it; records before it were delivered.
std::optional<ScanError> ScanScaleFile(const std::filesystem::path& file,
                                       const std::function<void(const RawRecord&)>& onRecord);

/// @brief As ScanScaleFile, but a record whose key fields fail goes to `onFaultyRecord` with its
/// fault, and the scan goes on while that answers true. Faults of the file itself (it cannot be
/// read, a line too long, a record cut short) still end the scan. Where the whole file was read
/// and `everyLineEndCrLf` is given, it tells whether every line end of the file is a CR LF.
std::optional<ScanError> ScanEveryRecord(
    const std::filesystem::path& file, const std::function<void(const RawRecord&)>& onRecord,
    const std::function<bool(const RawRecord&, const ScanError&)>& onFaultyRecord,
    bool* everyLineEndCrLf = nullptr);

/// @brief As ScanScaleFile, handing over only the records of one job type and level. Every
/// other record is checked as a scan checks it, without its numbers being worked out.
std::optional<ScanError> ScanLevel(const std::filesystem::path& file, std::int16_t job,
                                   std::int16_t level,
                                   const std::function<void(const RawRecord&)>& onRecord);

/// @brief One pass over the whole scale file in file order, as ScanScaleFile, for a writer
/// that changes records of one job type and level: a record surely of another level, checked
/// as a scan checks it, whose line ends are all CR LF goes to `onOther` as it stands, the bytes
/// of its lines with the CR LF between them; every other record is read and goes to `onRecord`.
std::optional<ScanError> ScanForLevel(const std::filesystem::path& file, std::int16_t job,
                                      std::int16_t level,
                                      const std::function<void(const RawRecord&)>& onRecord,
                                      const std::function<void(std::string_view lines)>& onOther);

/// @brief The record's fields in UTF-8.
ScaleRecord ToScaleRecord(const RawRecord& raw);

/// @brief The fault in words, without where it lies (the file, and `error.line` where it is not
/// 0), so that each message can name the place its own way.
std::string ScanFaultText(const ScanError& error, Language language);

/// @brief The fault in words for the window, naming the scale file awa and the line.
std::string DescribeScanError(const ScanError& error);

}  // namespace nuvaro
