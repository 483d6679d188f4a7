#include "scale/record_rewrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <system_error>
#include <variant>

#include "scale/field_value.h"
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
        if (std::find(kChangeableFields.begin(), kChangeableFields.end(), info.field) ==
            kChangeableFields.end()) {
            return RewriteRefusal{.fault = RewriteFault::KeyOfRecord, .field = info.field};
        }
        auto bytes = EncodeFieldValue(info.field, *text);
        if (const auto* fault = std::get_if<ValueFault>(&bytes)) {
            return RewriteRefusal{
                .fault = RewriteFault::Value, .field = info.field, .value = *fault};
        }
        encoded[IndexOf(info.field)] = std::move(std::get<std::string>(bytes));
    }
    return encoded;
}

// The lines of a record as the one stretch of the file they make where each but the last ends
// with CR LF: written as a line, it is the record as its lines written one by one make it.
std::optional<std::string_view> WholeRecord(const RawRecord& record) {
    const auto address = [](const char* byte) { return reinterpret_cast<std::uintptr_t>(byte); };
    for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
        const std::string_view line = record.lines[i];
        const char* end = line.data() + line.size();
        if (address(record.lines[i + 1].data()) != address(end) + 2 || end[0] != '\r' ||
            end[1] != '\n') {
            return std::nullopt;
        }
    }
    const std::string_view last = record.lines.back();
    return std::string_view(
        record.lines.front().data(),
        static_cast<std::size_t>(last.data() + last.size() - record.lines.front().data()));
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
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(temporary, error))) {
        return std::nullopt;
    }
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
        std::error_code unknown;
        if (!std::filesystem::exists(std::filesystem::symlink_status(temporary, unknown))) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RewriteError> ReplaceFileContents(const std::filesystem::path& target,
                                                const LineWriter& write,
                                                const WriteOptions& options) {
    // A linked file is replaced where it lies, so every link to it sees the change.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(target, error);
    if (error == std::errc::permission_denied) return Refused(RewriteFault::FolderNotAllowed);
    const bool exists = std::filesystem::exists(status);
    const auto absolute = std::filesystem::absolute(target, error);
    const auto file = error    ? absolute
                      : exists ? std::filesystem::canonical(target, error)
                               : std::filesystem::weakly_canonical(absolute, error);
    if (error) {
        return exists ? RewriteError(ScanError{.fault = ScanFault::Missing})
                      : RewriteError(Refused(RewriteFault::CannotWrite));
    }
    const auto folder = file.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        return Refused(error == std::errc::permission_denied ? RewriteFault::FolderNotAllowed
                                                             : RewriteFault::NoFolder);
    }
    const auto lock = FolderLock::Take(folder, options.lockWait);
    if (!lock) {
        return Refused(MayWriteIn(folder) ? RewriteFault::Busy : RewriteFault::FolderNotAllowed);
    }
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

    // The lines gather in a block of their own that goes out a MiB at a time: a call of
    // fwrite a line costs more than reading the line did.
    constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
    std::string block;
    block.reserve(kWriteBlock);
    const auto writeBlock = [&] {
        const bool whole = std::fwrite(block.data(), 1, block.size(), output.get()) == block.size();
        block.clear();
        return whole;
    };
    const auto lineWriter = [&](std::string_view bytes) {
        block.append(bytes);
        block.append("\r\n");
        return block.size() < kWriteBlock || writeBlock();
    };
    auto refused = write(lineWriter);
    // The data reaches the disk before the new file takes the old one's name.
    const bool written = !refused && writeBlock() && FlushToDisk(output.get());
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
    std::error_code unknown;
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
            bool written = true;
            const auto scanError = ScanForLevel(
                scaleFile, job, level,
                [&](const RawRecord& record) {
                    const bool matches =
                        record.job == job && record.level == level && record.degree == degree;
                    matched += matches ? 1 : 0;
                    if (matches) {
                        bool differs = false;
                        for (std::size_t i = 0; i < kFieldCount; ++i) {
                            differs = differs || (newLines[i] && *newLines[i] != record.lines[i]);
                        }
                        changed += differs ? 1 : 0;
                    }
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
            if (scanError) return *scanError;
            if (!written) return Refused(RewriteFault::CannotWrite);
            if (matched == 0 && options.requireMatch) {
                return Refused(RewriteFault::NoMatchingRecord);
            }
            // The new file, the same as the old, is thrown away as a refused one is.
            unchanged = changed == 0 && options.leaveUnchanged;
            return unchanged ? std::optional<RewriteError>(Refused(RewriteFault::CannotWrite))
                             : std::nullopt;
        },
        options.write);
    if (unchanged) return {.error = std::nullopt, .changed = 0};
    if (error) return {.error = error};
    return {.error = std::nullopt, .changed = changed};
}

std::string RewriteRefusalText(const RewriteRefusal& refusal, std::string_view folder,
                               Language language) {
    const std::string field(refusal.field ? NameOf(*refusal.field, language) : "");
    const std::string where(folder);
    if (language == Language::English) {
        switch (refusal.fault) {
            case RewriteFault::Value:
                return ValueFaultText(*refusal.value, *refusal.field, language);
            case RewriteFault::KeyOfRecord:
                return "the " + field + " names the record and does not change";
            case RewriteFault::NoMatchingRecord:
                return "no record has this job, level and degree";
            case RewriteFault::NoFolder:
                return where + " is not there";
            case RewriteFault::FolderNotAllowed:
                return "you may not read or write in " + where;
            case RewriteFault::Busy:
                return "the file is being changed elsewhere; try again shortly";
            case RewriteFault::ReadOnly:
                return "the file is read-only or you may not change it";
            case RewriteFault::CannotWrite:
                return "a new file could not be written in " + where +
                       " (no room left, or not allowed)";
            case RewriteFault::CannotReplace:
                return "the new file could not take the file's place in " + where;
        }
        return {};
    }
    switch (refusal.fault) {
        case RewriteFault::Value:
            return ValueFaultText(*refusal.value, *refusal.field, language);
        case RewriteFault::KeyOfRecord:
            return "خانة " + field + " تعين السجل فلا تغير";
        case RewriteFault::NoMatchingRecord:
            return "لا سجل لهذا العمل والمستوى والدرجة";
        case RewriteFault::NoFolder:
            return where + " غير موجود";
        case RewriteFault::FolderNotAllowed:
            return "لا يسمح لك بالقراءة أو الكتابة في " + where;
        case RewriteFault::Busy:
            return "الملف يعدل الآن من مكان آخر، فأعد المحاولة بعد قليل";
        case RewriteFault::ReadOnly:
            return "الملف للقراءة فقط أو لا يسمح لك بتعديله";
        case RewriteFault::CannotWrite:
            return "تعذرت كتابة ملف جديد في " + where + " (لا مكان له، أو لا يسمح بذلك)";
        case RewriteFault::CannotReplace:
            return "تعذر وضع الملف الجديد مكان الملف في " + where;
    }
    return {};
}

std::string DescribeRewriteError(const RewriteError& error) {
    if (const auto* scan = std::get_if<ScanError>(&error)) {
        return "لم يحفظ السجل: " + DescribeScanError(*scan);
    }
    return "لم يحفظ السجل: " +
           RewriteRefusalText(std::get<RewriteRefusal>(error), "مجلد البرنامج", Language::Arabic) +
           "، وبقي ملف البيانات كما كان";
}

}  // namespace nuvaro
