#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "scale/field.h"
#include "scale/scale_file.h"

namespace nuvaro {

// What a finding says, one kind a type, each with what only it needs. The line is the
// Finding's.
namespace finding {

// Faults: the program refuses the file, or the level that holds them.
struct Scan {  // a fault of the scan itself
    ScanError error;
};
struct NotWindows1256 {  // a line is UTF-8 text, not the Windows-1256 of the scale file
    Field field;
};
struct ControlCharacter {  // a TAB, a NUL or an escape would move the list's columns
    Field field;
};
// Warnings: the file reads, but misleads a clerk.
struct UnknownJob {};         // a job code no job has: no pick reaches the record
struct UnknownLevel {};       // a level code its job's levels do not have
struct DuplicateKey {         // a second record of a job, level and degree: a lookup shows the last
    std::size_t earlierLine;  // the first line of the earlier record
};
struct NetMismatch {};    // the net is not the total less the retirement deduction
struct TotalMismatch {};  // the total is not base + transport, as nine in ten of its level are
struct DegreeGap {        // degrees missing inside a level: `first` to `last`, both missing
    std::int16_t first;
    std::int16_t last;
};
struct LoneLineEnds {  // lines ended by a lone LF or a lone CR
    std::size_t count;
    char lineEnd;  // '\n' or '\r'
};
struct DecimalComma {  // "373,5": a number written with a comma, which the program reads as text
    Field field;
};
struct FormulaLike {  // "=A1", "-x": a spreadsheet would take the value for a formula
    Field field;
};

}  // namespace finding

using FindingWhat =
    std::variant<finding::Scan, finding::NotWindows1256, finding::ControlCharacter,
                 finding::UnknownJob, finding::UnknownLevel, finding::DuplicateKey,
                 finding::NetMismatch, finding::TotalMismatch, finding::DegreeGap,
                 finding::LoneLineEnds, finding::DecimalComma, finding::FormulaLike>;

struct Finding {
    std::size_t line = 0;  // 1-based line of the file; 0 for the file as a whole
    FindingWhat what;
};

struct CheckReport {
    std::vector<Finding> faults;
    std::vector<Finding> warnings;
    std::size_t records = 0;
    std::map<double, std::set<double>> levelsOfJob;  // job code to the level codes it has
};

/// @brief Reads the whole scale file and reports every fault, each with its line and field,
/// and what reads but misleads. A fault that stops reading (a line too long, a record cut
/// short, a file that cannot be read) is the last one.
CheckReport CheckScaleFile(const std::filesystem::path& file);

/// @brief The check of CheckScaleFile handed the records one at a time, in file order, as its
/// scan reads them: a writer checks the records of a scale file as it makes them, and need not
/// read the file again. What only the bytes tell, the lone line ends, is left to CheckScaleFile.
class RecordCheck {
  public:
    RecordCheck();
    RecordCheck(const RecordCheck&) = delete;
    RecordCheck& operator=(const RecordCheck&) = delete;
    RecordCheck(RecordCheck&&) = delete;
    RecordCheck& operator=(RecordCheck&&) = delete;
    ~RecordCheck();

    /// A record whose key fields read.
    void Add(const RawRecord& record);
    /// A record whose key fields do not, with the fault the scan found.
    void AddFaulty(const RawRecord& record, const ScanError& fault);
    /// What the records handed over make, once the last one is; `scanError` is the fault that
    /// ended their scan, where one did. The check is spent.
    CheckReport Finish(const std::optional<ScanError>& scanError);

  private:
    struct Levels;

    CheckReport m_report;
    std::unique_ptr<Levels> m_levels;
};

/// @brief What CheckScaleFile finds in the lines of one record: its faults and, where
/// `warnings` is given, its warnings.
void CheckRecordLines(const RawRecord& record, std::vector<Finding>& faults,
                      std::vector<Finding>* warnings);

/// @brief What CheckScaleFile warns of in the records of one job, level and degree, judged
/// with the rest of their level (a total against the rule of its level, a gap before the
/// degree): for a writer that changed those records, in one pass over that level alone.
std::vector<Finding> CheckDegree(const std::filesystem::path& file, std::int16_t job,
                                 std::int16_t level, std::int16_t degree);

/// @brief Whether a display value starts as a spreadsheet formula does ("=", "+", "-", "@")
/// and is not a number.
bool LooksLikeFormula(std::string_view text);

/// @brief Whether a value is a number but for a decimal comma ("373,5").
bool HasDecimalComma(std::string_view text);

/// @brief One finding in words, without its line.
std::string FindingText(const FindingWhat& what, Language language);

}  // namespace nuvaro
