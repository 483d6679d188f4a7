#include "scale/record_rewrite.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <random>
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

RewriteRefusal Refused(RewriteFault fault) { return RewriteRefusal{.fault = fault}; }

// A new file beside the target, open for writing.
struct Staged {
    FilePtr output;
    std::filesystem::path file;
};

// The window's "2.txt": a file left there by a rewrite that was cut off, or put there as a
// link, is only a name to take away; removing it never touches what a link points at.
std::optional<Staged> CreateProgramTemporary(const std::filesystem::path& file) {
    auto temporary = file.parent_path() / "2.txt";
    if (std::filesystem::is_directory(std::filesystem::symlink_status(temporary))) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::remove(temporary, error);
    if (error) return std::nullopt;
    FilePtr output = CreateFileLike(temporary, file);
    if (!output) return std::nullopt;
    return Staged{std::move(output), std::move(temporary)};
}

// A new file of a name nobody else uses, beside `file`: a name already taken is never
// touched, another is drawn.
std::optional<Staged> CreateOwnTemporary(const std::filesystem::path& file) {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int kTries = 64;
    std::random_device seed;
    std::mt19937 draw(seed());
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string name = "." + file.filename().string() + ".";
        for (int i = 0; i < 6; ++i) name += kLetters[letter(draw)];
        auto temporary = file.parent_path() / name;
        if (FilePtr output = CreateFileLike(temporary, file)) {
            return Staged{std::move(output), std::move(temporary)};
        }
        if (!std::filesystem::exists(std::filesystem::symlink_status(temporary))) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RewriteError> ReplaceFileContents(const std::filesystem::path& target,
                                                const LineWriter& write,
                                                const WriteOptions& options) {
    // A linked file is replaced where it lies, so every link to it sees the change.
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(target));
    const auto file =
        exists ? std::filesystem::canonical(target, error)
               : std::filesystem::weakly_canonical(std::filesystem::absolute(target), error);
    if (error)
        return exists ? RewriteError(ScanError{.fault = ScanFault::Missing})
                      : RewriteError(Refused(RewriteFault::CannotWrite));
    const auto lock = FolderLock::Take(file.parent_path(), options.lockWait);
    if (!lock) return Refused(RewriteFault::Busy);
    if (exists) {
        if (const auto opened = OpenRegularFile(file); std::holds_alternative<OpenFault>(opened)) {
            const auto fault = std::get<OpenFault>(opened);
            return ScanError{.fault = fault == OpenFault::NotRegular ? ScanFault::NotRegular
                                                                     : ScanFault::CannotOpen};
        }
        if (!MayReplace(file)) return Refused(RewriteFault::ReadOnly);
    }

    auto created = options.staging == Staging::ProgramTemporary ? CreateProgramTemporary(file)
                                                                : CreateOwnTemporary(file);
    if (!created) return Refused(RewriteFault::CannotWrite);
    FilePtr& output = created->output;
    const std::filesystem::path& temporary = created->file;

    const auto lineWriter = [&output](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), output.get()) == bytes.size() &&
               std::fwrite("\r\n", 1, 2, output.get()) == 2;
    };
    auto refused = write(lineWriter);
    // The data reaches the disk before the new file takes the old one's name.
    const bool written = !refused && FlushToDisk(output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        if (refused) return refused;
        return Refused(RewriteFault::CannotWrite);
    }
    if (!MoveFileOver(temporary, file)) {
        std::filesystem::remove(temporary, error);
        return Refused(RewriteFault::CannotReplace);
    }
    return std::nullopt;
}

RewriteResult RewriteRecord(const std::filesystem::path& scaleFile, std::int16_t job,
                            std::int16_t level, std::int16_t degree, const NewFieldValues& values,
                            const RewriteOptions& options) {
    auto encoded = EncodeValues(values);
    if (auto* refusal = std::get_if<RewriteRefusal>(&encoded)) return {.error = *refusal};
    const auto& newLines = std::get<EncodedValues>(encoded);
    // The rewrite never makes a scale file where there is none.
    if (!std::filesystem::exists(scaleFile))
        return {.error = ScanError{.fault = ScanFault::Missing}};
    // Counted while the lock is held, so the count is what the new file holds.
    std::size_t changed = 0;
    auto error = ReplaceFileContents(
        scaleFile,
        [&](const std::function<bool(std::string_view)>& writeLine) -> std::optional<RewriteError> {
            bool written = true;
            const auto scanError = ScanScaleFile(scaleFile, [&](const RawRecord& record) {
                const bool matches =
                    record.job == job && record.level == level && record.degree == degree;
                changed += matches ? 1 : 0;
                for (std::size_t i = 0; i < kFieldCount && written; ++i) {
                    written = writeLine(matches && newLines[i] ? *newLines[i] : record.lines[i]);
                }
            });
            if (scanError) return *scanError;
            if (!written) return Refused(RewriteFault::CannotWrite);
            if (changed == 0 && options.requireMatch)
                return Refused(RewriteFault::NoMatchingRecord);
            return std::nullopt;
        },
        options.write);
    if (error) return {.error = error};
    return {.error = std::nullopt, .changed = changed};
}

std::string DescribeRewriteError(const RewriteError& error, Language language) {
    const bool arabic = language == Language::Arabic;
    if (const auto* scan = std::get_if<ScanError>(&error)) {
        return (arabic ? "لم يحفظ السجل: " : "nothing was saved: ") +
               DescribeScanError(*scan, language);
    }
    const auto& refusal = std::get<RewriteRefusal>(error);
    const std::string field(refusal.field ? NameOf(*refusal.field, language) : "");
    if (!arabic) {
        switch (refusal.fault) {
            case RewriteFault::LineEndInValue:
                return "not saved: the new " + field + " holds a line end";
            case RewriteFault::NotANumber:
                return "not saved: the new " + field + " is not a number";
            case RewriteFault::NotInCodePage:
                return "not saved: the new " + field +
                       " holds a character the scale file cannot hold";
            case RewriteFault::KeyOfRecord:
                return "not saved: the " + field + " names the record and does not change";
            case RewriteFault::Busy:
                return "not saved: the scale file is being changed elsewhere; try again shortly";
            case RewriteFault::ReadOnly:
                return "not saved: the scale file is read-only or you may not change it; it is "
                       "as it was";
            case RewriteFault::CannotWrite:
                return "not saved: the temporary file 2.txt could not be written; the scale "
                       "file is as it was";
            case RewriteFault::CannotReplace:
                return "not saved: the new file could not take the scale file's place; the "
                       "scale file is as it was";
            case RewriteFault::NoMatchingRecord:
                return "no record of this job, level and degree: nothing changed";
        }
        return {};
    }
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
        case RewriteFault::NoMatchingRecord:
            return "لا سجل لهذا العمل والمستوى والدرجة، فلم يتغير شيء";
    }
    return {};
}

}  // namespace nuvaro
