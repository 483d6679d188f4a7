/*
 * Rewrites the scale file by copying it into a new file and putting in new field texts on the way.
 * The new values are encoded and checked before the file is scanned; each record then passes from
 * the scan through a line writer and a byte writer to WriteSafely, which puts the result in place.
 * An error returned by the writing callback abandons the new file, and the same path serves when
 * nothing changed. The writer's faults become refusals or scan faults, which the functions at the
 * end put into words.
 */
#include "scale/record_rewrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <system_error>
#include <variant>

#include "scale/field_value.h"
#include "scale/system_calls.h"
#include "scale/wording.h"

namespace nuvaro {
namespace {

// The Windows-1256 bytes of each new value, at the field's place; none where a field keeps
// its text.
using EncodedValues = std::array<std::optional<std::string>, kFieldCount>;

// The first fault in the order of Fields() is answered and later fields go unchecked, so a caller
// learns of one bad value at a time.
std::variant<EncodedValues, RewriteRefusal> EncodeValues(const NewFieldValues& values) {
    EncodedValues encoded;
    for (const FieldInfo& info : Fields()) {
        const auto& text = values.Of(info.field);
        if (!text) continue;
        // Any text given for a key field is refused, even the one the record already holds.
        if (std::find(kChangeableFields.begin(), kChangeableFields.end(), info.field) ==
            kChangeableFields.end()) {
            return RewriteRefusal{.fault = RewriteFault::KeyOfRecord, .field = info.field};
        }
        auto bytes = EncodeFieldValue(info.field, *text);
        if (const auto* fault = std::get_if<ValueFault>(&bytes)) {
            return RewriteRefusal{
                .fault = RewriteFault::Value, .field = info.field, .value = *fault};
        }
        // Kept at the index the field's line has in RawRecord::lines, because RewriteRecord pairs
        // the two by index.
        encoded[IndexOf(info.field)] = std::move(std::get<std::string>(bytes));
    }
    return encoded;
}

// The lines of a record as the one stretch of the file they make where each but the last ends
// with CR LF: written as a line, it is the record as its lines written one by one make it.
std::optional<std::string_view> WholeRecord(const RawRecord& record) {
    // Addresses are compared as integers: nothing here demands that the lines share a buffer, and
    // arithmetic between pointers into different ones has no defined result.
    const auto address = [](const char* byte) { return reinterpret_cast<std::uintptr_t>(byte); };
    for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
        const std::string_view line = record.lines[i];
        const char* end = line.data() + line.size();
        // The address test must come first: end[0] and end[1] are read only once the next line is
        // known to start two bytes on. A bare LF leaves a gap of one byte, so there is no stretch,
        // and the record is written line by line with CR LF instead.
        if (address(record.lines[i + 1].data()) != address(end) + 2 || end[0] != '\r' ||
            end[1] != '\n') {
            return std::nullopt;
        }
    }
    // The last line's own ending stays outside the stretch, since writeLine adds one.
    const std::string_view last = record.lines.back();
    return std::string_view(
        record.lines.front().data(),
        static_cast<std::size_t>(last.data() + last.size() - record.lines.front().data()));
}

// For faults that concern no single field. RewriteFault::Value must not be made here, as
// RewriteRefusalText dereferences both `value` and `field` for it.
RewriteRefusal Refused(RewriteFault fault) { return RewriteRefusal{.fault = fault}; }

// The writer's fault as the rewrite tells it: a fault of the file that is there is the scale
// file's own.
RewriteError RewriteErrorOf(WriteFault fault) {
    // There is no default, so a compiler that warns of unhandled enumerators points here when
    // WriteFault grows.
    switch (fault) {
        case WriteFault::NoFolder:
            return Refused(RewriteFault::NoFolder);
        case WriteFault::FolderNotAllowed:
            return Refused(RewriteFault::FolderNotAllowed);
        case WriteFault::Busy:
            return Refused(RewriteFault::Busy);
        case WriteFault::Vanished:
            return ScanError{.fault = ScanFault::Missing};
        case WriteFault::NotAFile:
            return ScanError{.fault = ScanFault::NotRegular};
        case WriteFault::CannotRead:
            return ScanError{.fault = ScanFault::CannotOpen};
        case WriteFault::ReadOnly:
            return Refused(RewriteFault::ReadOnly);
        case WriteFault::CannotReplace:
            return Refused(RewriteFault::CannotReplace);
        case WriteFault::Refused:  // the history's keeper, which tells why
            return Refused(RewriteFault::NoHistory);
        case WriteFault::CannotCreate:
        case WriteFault::CannotWrite:
        case WriteFault::Stopped:
            break;
    }
    return Refused(RewriteFault::CannotWrite);
}

}  // namespace

std::optional<RewriteError> ReplaceFileContents(const std::filesystem::path& target,
                                                const LineWriter& write,
                                                const SafeWriteOptions& options) {
    return ReplaceFileBytes(
        target,
        [&write](const ByteSink& writeBytes) {
            return write([&writeBytes](std::string_view line) {
                // A line that fails is not followed by its CR LF, and a failure of either piece
                // answers false. `line` may hold several lines, as a stretch from WholeRecord
                // does; then only its end gets a CR LF.
                return writeBytes(line) && writeBytes("\r\n");
            });
        },
        options);
}

std::optional<RewriteError> ReplaceFileBytes(const std::filesystem::path& target,
                                             const ByteWriter& write,
                                             const SafeWriteOptions& options) {
    std::optional<RewriteError> refused;
    const auto fault = WriteSafely(
        target,
        [&](const ByteSink& writeBytes) {
            // The callback can answer WriteSafely only with yes or no, so the reason is kept
            // outside it.
            refused = write(writeBytes);
            return !refused;
        },
        options);
    // The reason given by `write` goes first: stopping for it may come back from WriteSafely as a
    // fault too, one that says less.
    if (refused) return refused;
    if (fault) return RewriteErrorOf(*fault);
    return std::nullopt;
}

RewriteResult RewriteRecord(const std::filesystem::path& scaleFile, std::int16_t job,
                            std::int16_t level, std::int16_t degree, const NewFieldValues& values,
                            const RewriteOptions& options) {
    auto encoded = EncodeValues(values);
    if (auto* refusal = std::get_if<RewriteRefusal>(&encoded)) return {.error = *refusal};
    const auto& newLines = std::get<EncodedValues>(encoded);
    // The rewrite never makes a scale file where there is none.
    std::error_code unknown;
    // ReplaceFileContents makes a target that is not there, so absence has to be caught before it.
    // Any error but a denied permission counts as missing too.
    if (!std::filesystem::exists(scaleFile, unknown)) {
        return {.error = ScanError{.fault = unknown == std::errc::permission_denied
                                                ? ScanFault::CannotOpen
                                                : ScanFault::Missing}};
    }
    // Counted while the lock is held, so the count is what the new file holds.
    std::size_t matched = 0;
    std::size_t changed = 0;
    bool unchanged = false;
    auto error = ReplaceFileContents(
        scaleFile,
        [&](const std::function<bool(std::string_view)>& writeLine) -> std::optional<RewriteError> {
            // Once a write fails this stays false and later writes are skipped; the scan still
            // runs on, as its callbacks return nothing that could stop it.
            bool written = true;
            const auto scanError = ScanForLevel(
                scaleFile, job, level,
                [&](const RawRecord& record) {
                    // The whole key is tested, so a record of another level that the scan hands
                    // over is only copied. Every duplicate of the key gets the new values, whereas
                    // LookupByDegree answers with the last one alone.
                    const bool matches =
                        record.job == job && record.level == level && record.degree == degree;
                    matched += matches ? 1 : 0;
                    if (matches) {
                        bool differs = false;
                        for (std::size_t i = 0; i < kFieldCount; ++i) {
                            // The encoded bytes are compared with the line as it stands in the
                            // file. With two matching records, one of which already holds the new
                            // text, `matched` ends at 2 and `changed` at 1.
                            differs = differs || (newLines[i] && *newLines[i] != record.lines[i]);
                        }
                        changed += differs ? 1 : 0;
                    }
                    // A record left alone goes out in one write. A matching one goes line by line
                    // below, since its new texts lie in other memory and may differ in length, and
                    // so does a record that is no single stretch.
                    if (const auto stretch = WholeRecord(record); stretch && !matches && written) {
                        written = writeLine(*stretch);
                        return;
                    }
                    for (std::size_t i = 0; i < kFieldCount && written; ++i) {
                        written =
                            writeLine(matches && newLines[i] ? *newLines[i] : record.lines[i]);
                    }
                },
                [&](std::string_view lines) { written = written && writeLine(lines); });
            // A scan that stopped midway has copied only part of the file, so its error must keep
            // the new file from taking the name.
            if (scanError) return *scanError;
            if (!written) return Refused(RewriteFault::CannotWrite);
            // Without requireMatch a missing key is no error: the answer has `changed` 0, and the
            // file is still replaced unless leaveUnchanged is set.
            if (matched == 0 && options.requireMatch) {
                return Refused(RewriteFault::NoMatchingRecord);
            }
            // The new file, the same as the old, is thrown away as a refused one is.
            unchanged = changed == 0 && options.leaveUnchanged;
            // CannotWrite serves here only to make the writer give up the new file; `unchanged`
            // turns it into a success below, so the caller never sees it.
            return unchanged ? std::optional<RewriteError>(Refused(RewriteFault::CannotWrite))
                             : std::nullopt;
        },
        options.write);
    // Must come before the test of `error`, which in this case holds the refusal made only to drop
    // the new file.
    if (unchanged) return {.error = std::nullopt, .changed = 0};
    // `changed` stays 0 here whatever was counted, since those changes did not reach the file.
    if (error) return {.error = error};
    return {.error = std::nullopt, .changed = changed};
}

std::string RewriteRefusalText(const RewriteRefusal& refusal, std::string_view folder,
                               Language language) {
    static constexpr std::array<FaultWording<RewriteFault>, 12> kWords{{
        {RewriteFault::Value, {"{value}", "{value}"}},
        {RewriteFault::KeyOfRecord,
         {"خانة {field} تعين السجل فلا تغير", "the {field} names the record and does not change"}},
        {RewriteFault::NoMatchingRecord,
         {"لا سجل لهذا العمل والمستوى والدرجة", "no record has this job, level and degree"}},
        {RewriteFault::NoFolder, {"{where} غير موجود", "{where} is not there"}},
        {RewriteFault::FolderNotAllowed,
         {"لا يسمح لك بالقراءة أو الكتابة في {where}", "you may not read or write in {where}"}},
        {RewriteFault::Busy,
         {"الملف يعدل الآن من مكان آخر، فأعد المحاولة بعد قليل",
          "the file is being changed elsewhere; try again shortly"}},
        {RewriteFault::ReadOnly,
         {"الملف للقراءة فقط أو لا يسمح لك بتعديله",
          "the file is read-only or you may not change it"}},
        {RewriteFault::CannotWrite,
         {"تعذرت كتابة ملف جديد في {where} (لا مكان له، أو لا يسمح بذلك)",
          "a new file could not be written in {where} (no room left, or not allowed)"}},
        {RewriteFault::CannotReplace,
         {"تعذر وضع الملف الجديد مكان الملف في {where}",
          "the new file could not take the file's place in {where}"}},
        {RewriteFault::NoHistory,
         {"تعذر حفظ النسخة التي يحل محلها في سجل تغييراته في {where} (لا مكان لها، أو لا يسمح "
          "بذلك)",
          "the version it replaces could not be kept in its history in {where} (no room left, "
          "or not allowed)"}},
        {RewriteFault::HistoryDamaged,
         {"تعذرت قراءة فهرس سجل تغييراته في {where}",
          "the index of its history in {where} cannot be read"}},
        {RewriteFault::NoSuchVersion,
         {"لا يحفظ سجل تغييراته نسخة بهذا الرقم", "its history keeps no version of that number"}},
    }};
    // The rows stand in the order of the enum, so a new RewriteFault needs its row at the matching
    // place and a larger array.
    static_assert(InFaultOrder(kWords));
    // The optionals are dereferenced for Value alone, where EncodeValues has filled both; a
    // KeyOfRecord refusal has a field but no value.
    const std::string value = refusal.fault == RewriteFault::Value
                                  ? ValueFaultText(*refusal.value, *refusal.field, language)
                                  : std::string();
    // The names in braces in the wordings come from these pairs and must match them. A KeyOfRecord
    // refusal for Field::Degree puts that field's name at {field}, and `folder` goes in at
    // {where}.
    return Say(kWords, refusal.fault, language,
               {{"value", value},
                {"field", refusal.field ? NameOf(*refusal.field, language) : ""},
                {"where", folder}});
}

std::string DescribeRewriteError(const RewriteError& error) {
    // Both branches open with the Arabic for "the record was not saved"; a scan fault then has its
    // own words and no closing clause.
    if (const auto* scan = std::get_if<ScanError>(&error)) {
        return "لم يحفظ السجل: " + DescribeScanError(*scan);
    }
    // The closing clause says that the data file stayed as it was, and the folder is called the
    // program's folder. The language is fixed to Arabic here, unlike in RewriteRefusalText.
    return "لم يحفظ السجل: " +
           RewriteRefusalText(std::get<RewriteRefusal>(error), "مجلد البرنامج", Language::Arabic) +
           "، وبقي ملف البيانات كما كان";
}

}  // namespace nuvaro
