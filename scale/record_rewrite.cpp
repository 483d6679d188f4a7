#include "scale/record_rewrite.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>
#include <variant>

#include "scale/cp1256.h"
#include "scale/system_calls.h"

namespace nuvaro {
namespace {

// The Windows-1256 bytes of each new value, at the field's place; none where a field keeps
// its text.
using EncodedValues = std::array<std::optional<std::string>, kFieldCount>;

std::variant<EncodedValues, RewriteRefusal> EncodeValues(const NewFieldValues& values) {
    EncodedValues encoded;
    for (const FieldInfo& info : Fields()) {
        const auto& text = values.Of(info.field);
        if (!text) continue;
        const auto refused = [&](RewriteFault fault) {
            return RewriteRefusal{.fault = fault, .field = info.field};
        };
        if (std::find(kChangeableFields.begin(), kChangeableFields.end(), info.field) ==
            kChangeableFields.end()) {
            return refused(RewriteFault::KeyOfRecord);
        }
        if (text->find_first_of("\r\n") != std::string::npos) {
            return refused(RewriteFault::LineEndInValue);
        }
        if (info.kind == FieldKind::Key && !KeyFieldValue(*text)) {
            return refused(RewriteFault::NotANumber);
        }
        auto bytes = Utf8ToCp1256(*text);
        if (!bytes) return refused(RewriteFault::NotInCodePage);
        encoded[IndexOf(info.field)] = std::move(*bytes);
    }
    return encoded;
}

bool WriteLine(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fwrite("\r\n", 1, 2, file) == 2;
}

RewriteRefusal Refused(RewriteFault fault) { return RewriteRefusal{.fault = fault}; }

}  // namespace

std::optional<RewriteError> RewriteRecord(const std::filesystem::path& programFolder,
                                          std::int16_t job, std::int16_t level, std::int16_t degree,
                                          const NewFieldValues& values,
                                          std::chrono::milliseconds lockWait) {
    auto encoded = EncodeValues(values);
    if (auto* refusal = std::get_if<RewriteRefusal>(&encoded)) return *refusal;
    const auto& newLines = std::get<EncodedValues>(encoded);

    // A linked scale file is rewritten where it lies, so every link to it sees the change.
    std::error_code error;
    const auto scaleFile = std::filesystem::canonical(ScaleFilePath(programFolder), error);
    if (error) return ScanError{.fault = ScanFault::Missing};
    const auto lock = FolderLock::Take(scaleFile.parent_path(), lockWait);
    if (!lock) return Refused(RewriteFault::Busy);
    if (const auto opened = OpenRegularFile(scaleFile); std::holds_alternative<OpenFault>(opened)) {
        const auto fault = std::get<OpenFault>(opened);
        return ScanError{.fault = fault == OpenFault::NotRegular ? ScanFault::NotRegular
                                                                 : ScanFault::CannotOpen};
    }
    if (!MayReplace(scaleFile)) return Refused(RewriteFault::ReadOnly);

    // A "2.txt" left by a rewrite that was cut off, or put there as a link, is only a name to
    // take away: removing it never touches what a link points at.
    const auto temporary = scaleFile.parent_path() / "2.txt";
    if (std::filesystem::is_directory(std::filesystem::symlink_status(temporary))) {
        return Refused(RewriteFault::CannotWrite);
    }
    std::filesystem::remove(temporary, error);
    if (error) return Refused(RewriteFault::CannotWrite);
    FilePtr output = CreateFileLike(temporary, scaleFile);
    if (!output) return Refused(RewriteFault::CannotWrite);

    bool written = true;
    const auto scanError = ScanScaleFile(scaleFile, [&](const RawRecord& record) {
        const bool matches = record.job == job && record.level == level && record.degree == degree;
        for (std::size_t i = 0; i < kFieldCount && written; ++i) {
            written =
                WriteLine(output.get(), matches && newLines[i] ? *newLines[i] : record.lines[i]);
        }
    });
    // The data reaches the disk before the new file takes the scale file's name.
    written = written && !scanError && FlushToDisk(output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (scanError || !written || !closed) {
        std::filesystem::remove(temporary, error);
        if (scanError) return *scanError;
        return Refused(RewriteFault::CannotWrite);
    }
    if (!MoveFileOver(temporary, scaleFile)) {
        std::filesystem::remove(temporary, error);
        return Refused(RewriteFault::CannotReplace);
    }
    return std::nullopt;
}

std::string DescribeRewriteError(const RewriteError& error) {
    if (const auto* scan = std::get_if<ScanError>(&error)) {
        return "لم يحفظ السجل: " + DescribeScanError(*scan);
    }
    const auto& refusal = std::get<RewriteRefusal>(error);
    const std::string field(refusal.field ? NameOf(*refusal.field) : "");
    switch (refusal.fault) {
        case RewriteFault::LineEndInValue:
            return "لا يحفظ السجل: في خانة " + field + " سطر جديد";
        case RewriteFault::NotANumber:
            return "لا يحفظ السجل: خانة " + field + " ليست رقما";
        case RewriteFault::NotInCodePage:
            return "لا يحفظ السجل: في خانة " + field +
                   " حرف لا يكتب في ملف البيانات (اكتب الأرقام 0 إلى 9)";
        case RewriteFault::KeyOfRecord:
            return "لا يحفظ السجل: خانة " + field + " تعين السجل فلا تغير";
        case RewriteFault::Busy:
            return "لم يحفظ السجل: ملف البيانات يعدل الآن من مكان آخر، فأعد المحاولة بعد قليل";
        case RewriteFault::ReadOnly:
            return "لم يحفظ السجل: ملف البيانات للقراءة فقط أو لا يسمح لك بتعديله، وبقي كما كان";
        case RewriteFault::CannotWrite:
            return "لم يحفظ السجل: تعذرت كتابة الملف 2.txt في مجلد البرنامج، وبقي ملف البيانات كما "
                   "كان";
        case RewriteFault::CannotReplace:
            return "لم يحفظ السجل: تعذر وضع الملف الجديد مكان ملف البيانات، وبقي ملف البيانات كما "
                   "كان";
    }
    return {};
}

}  // namespace nuvaro
