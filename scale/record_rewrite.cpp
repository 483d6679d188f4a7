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

std::variant<EncodedValues, RewriteError> EncodeValues(const NewFieldValues& values) {
    const std::array<const std::string*, 8> texts{
        &values.BaseSalary,      &values.TransportAllowance,  &values.GrossTotal,
        &values.Increment,       &values.RetirementDeduction, &values.NetSalary,
        &values.InternalMandate, &values.ExternalMandate};
    EncodedValues encoded;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t field = kFirstNewField + i;
        const std::string& text = *texts[i];
        if (text.find_first_of("\r\n") != std::string::npos) {
            return RewriteError{RewriteFault::LineEndInValue, field, std::nullopt};
        }
        if ((field == 4 || field == 9) && !KeyFieldValue(text)) {
            return RewriteError{RewriteFault::NotANumber, field, std::nullopt};
        }
        auto bytes = Utf8ToCp1256(text);
        if (!bytes) return RewriteError{RewriteFault::NotInCodePage, field, std::nullopt};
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

}  // namespace

std::optional<RewriteError> RewriteRecord(const std::filesystem::path& programFolder,
                                          std::int16_t job, std::int16_t level, std::int16_t degree,
                                          const NewFieldValues& values) {
    auto encoded = EncodeValues(values);
    if (auto* refusal = std::get_if<RewriteError>(&encoded)) return *refusal;
    const auto& newLines = std::get<EncodedValues>(encoded);

    const auto scaleFile = ScaleFilePath(programFolder);
    if (!OpenFile(scaleFile, "rb")) {
        return RewriteError{RewriteFault::ScaleFile, 0, ScanError{ScanFault::CannotOpen, 0, 0, 0}};
    }
    const auto temporary = programFolder / "2.txt";
    FilePtr output = OpenFile(temporary, "wb");
    if (!output) return RewriteError{RewriteFault::CannotWrite, 0, std::nullopt};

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
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        if (scanError) return RewriteError{RewriteFault::ScaleFile, 0, scanError};
        return RewriteError{RewriteFault::CannotWrite, 0, std::nullopt};
    }
    if (!MoveFileOver(temporary, scaleFile)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return RewriteError{RewriteFault::CannotReplace, 0, std::nullopt};
    }
    return std::nullopt;
}

std::string DescribeRewriteError(const RewriteError& error) {
    switch (error.fault) {
        case RewriteFault::LineEndInValue:
            return "لا يحفظ السجل: في خانة " + FieldName(error.field) + " سطر جديد";
        case RewriteFault::NotANumber:
            return "لا يحفظ السجل: خانة " + FieldName(error.field) + " ليست رقما";
        case RewriteFault::NotInCodePage:
            return "لا يحفظ السجل: في خانة " + FieldName(error.field) +
                   " حرف لا يكتب في ملف البيانات (اكتب الأرقام 0 إلى 9)";
        case RewriteFault::ScaleFile:
            return "لم يحفظ السجل: " + DescribeScanError(*error.scan);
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
