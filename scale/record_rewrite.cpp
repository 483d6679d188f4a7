#include "record_rewrite.h"

#include <array>
#include <cstdio>
#include <system_error>
#include <variant>

#include "cp1256.h"
#include "system_calls.h"

namespace nuvaro {
namespace {

constexpr std::size_t kFirstNewField = 4;

using EncodedValues = std::array<std::string, kLinesPerRecord - kFirstNewField + 1>;

std::variant<EncodedValues, RewriteRefusal> EncodeValues(const NewFieldValues& values) {
    const std::array<const std::string*, 8> texts{
        &values.BaseSalary,      &values.TransportAllowance,  &values.GrossTotal,
        &values.Increment,       &values.RetirementDeduction, &values.NetSalary,
        &values.InternalMandate, &values.ExternalMandate};
    EncodedValues encoded;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t field = kFirstNewField + i;
        const std::string& text = *texts[i];
        if (text.find_first_of("\r\n") != std::string::npos) {
            return RewriteRefusal{RewriteFault::LineEndInValue, field};
        }
        if ((field == 4 || field == 9) && !KeyFieldValue(text)) {
            return RewriteRefusal{RewriteFault::NotANumber, field};
        }
        auto bytes = Utf8ToCp1256(text);
        if (!bytes) return RewriteRefusal{RewriteFault::NotInCodePage, field};
        encoded[i] = std::move(*bytes);
    }
    return encoded;
}

bool WriteLine(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fwrite("\r\n", 1, 2, file) == 2;
}

std::string FieldName(std::size_t field) {
    static const std::array<const char*, 8> names{"الراتب",  "النقل",  "المجموع", "العلاوة",
                                                  "التقاعد", "الصافي", "داخلي",   "خارجي"};
    return names[field - kFirstNewField];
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
        for (std::size_t i = 0; i < kLinesPerRecord && written; ++i) {
            const bool replaced = matches && i + 1 >= kFirstNewField;
            written = WriteLine(output.get(),
                                replaced ? newLines[i + 1 - kFirstNewField] : record.lines[i]);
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
    switch (refusal.fault) {
        case RewriteFault::LineEndInValue:
            return "لا يحفظ السجل: في خانة " + FieldName(refusal.field) + " سطر جديد";
        case RewriteFault::NotANumber:
            return "لا يحفظ السجل: خانة " + FieldName(refusal.field) + " ليست رقما";
        case RewriteFault::NotInCodePage:
            return "لا يحفظ السجل: في خانة " + FieldName(refusal.field) +
                   " حرف لا يكتب في ملف البيانات (اكتب الأرقام 0 إلى 9)";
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
