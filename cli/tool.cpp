/*
 * Carries the tool's messages and its output. Text is picked by the tool's language, located by
 * file and line, and sent to standard output or standard error, while the returned status tells
 * the caller how to exit. A CSV passes through WriteOutput, whose Output goes to Written to be
 * turned into messages and a status; on kDone a caller may then use SayWritten. EndStandardStreams
 * comes last, since it closes both streams, and it reads the outputFaultTold flag that Written
 * sets so that one failure is told once.
 */
#include "cli/tool.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <variant>

#include "scale/scale_check.h"
#include "scale/scale_file.h"
#include "scale/system_calls.h"
#include "scale/wording.h"

namespace nuvaro::cli {

void Tool::Out(const std::string& text) const { std::fputs((text + "\n").c_str(), stdout); }

void Tool::Err(const std::string& text) const { std::fputs((text + "\n").c_str(), stderr); }

const std::string& Tool::Say(const Words& words) const {
    return language == Language::Arabic ? words.arabic : words.english;
}

std::string Tool::Name(const std::string& path) const {
    return language == Language::Arabic ? LeftToRightIsolate(path) : path;
}

std::string Tool::Located(const std::string& file, std::size_t line, bool warning,
                          const std::string& text) const {
    const std::string where = line > 0 ? std::to_string(line) + ":" : "";
    return Name(file) + ":" + where + " " +
           (warning ? Say("تنبيه", "warning") : Say("خطأ", "error")) + ": " + text;
}

void Tool::WritingFailed(const std::string& stream) const {
    Fault(stream, 0,
          Say("تعذرت الكتابة (لا مكان لها، أو رفضها الجهاز)",
              "writing failed (no room left, or the device refused it)"));
    Err(Say("لم يكتمل ما كتب", "what was written is not whole"));
}

int Tool::WriteFault(const std::string& file, const std::filesystem::path& path,
                     const RewriteError& error, const char* arabicOutcome,
                     const char* englishOutcome) const {
    if (const auto* scan = std::get_if<ScanError>(&error)) {
        Fault(file, scan->line, ScanFaultText(*scan, language));
    } else {
        std::error_code unknown;
        // Made absolute first, because a bare name such as "out.csv" has an empty parent path. The
        // error_code overload keeps a failure here from throwing while another fault is being
        // told.
        const auto folder = std::filesystem::absolute(path, unknown).parent_path();
        Fault(file, 0,
              RewriteRefusalText(std::get<RewriteRefusal>(error),
                                 Say("المجلد ", "the folder ") + Name(folder.string()), language));
    }
    return Refuse(Say(arabicOutcome, englishOutcome), kFaults);
}

// Replaces control bytes with visible symbols so that they cannot act on a terminal. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The symbols start at U+2400, in UTF-8 E2 90 80, in the order of the control codes: a
            // tab, 0x09, becomes E2 90 89. Delete, 0x7F, lies outside that run and has its symbol
            // at U+2421, hence 0x21 and a last byte of A1.
            const unsigned picture = byte == 0x7F ? 0x21 : byte;
            shown += "\xE2\x90";
            shown += static_cast<char>(0x80 + picture);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::filesystem::path PathOf(const QString& argument) {
    // Goes through UTF-16 so that the path library does the conversion to the platform's own
    // encoding.
    return std::filesystem::path(argument.toStdU16String());
}

std::string Utf8(const QString& text) { return text.toStdString(); }

namespace {

std::string StandardOutput(const Tool& tool) { return tool.Say("الإخراج", "standard output"); }

}  // namespace

bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
    std::error_code error;
    // A failed comparison counts as different files, as when the output does not exist yet.
    return std::filesystem::equivalent(one, other, error) && !error;
}

int RefuseSameFile(const Tool& tool, const QString& output) {
    return tool.Refuse(tool.Located(Utf8(output), 0, false,
                                    tool.Say("ملف الإخراج هو ملف الإدخال نفسه، فلم يكتب شيء",
                                             "the output is the input file itself; nothing was "
                                             "written")),
                       kWrongUse);
}

std::optional<std::int16_t> Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // The range is tested on the int, before the cast could change a value too large for 16 bits.
    // Empty or non-numeric text leaves ok false.
    if (!ok || value < kLowestDegree || value > kHighestDegree) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

OptionSpec KeyOption(const char* key) {
    const std::string name(key);
    const std::string arabic = name == "job" ? "العمل" : name == "level" ? "المستوى" : "الدرجة";
    return {.name = key,
            .value = {"رقم", "number"},
            .help = {"رقم " + arabic + " في السجل", "the record's " + name}};
}

Output WriteOutput(const QString& output, const RowProducer& produce) {
    const auto target = PathOf(output);
    // Sends rows straight to an open stream. A short write makes the row writer answer false, and
    // the producer decides what error that becomes.
    const auto toStream = [&](std::FILE* out) -> std::optional<RewriteError> {
        const auto error = produce([out](std::string_view row) {
            return std::fwrite(row.data(), 1, row.size(), out) == row.size() &&
                   std::fputs("\r\n", out) >= 0;
        });
        if (error) return error;
        // Buffered rows may fail only when flushed, so a producer that ended well is not yet proof
        // that the rows arrived.
        if (std::fflush(out) != 0 || std::ferror(out)) {
            return RewriteRefusal{.fault = RewriteFault::CannotWrite};
        }
        return std::nullopt;
    };
    std::error_code unknown;
    const auto status = std::filesystem::status(target, unknown);
    // Settled before writing, because Written words a failure differently for a stream, which may
    // already have taken some rows.
    const bool streamed = output.isEmpty() || NamesDevice(target);
    if (!streamed && std::filesystem::is_regular_file(status)) {
        // Whole records whose keys all read: the clerk's scale file, not a report of it.
        const CheckReport existing = CheckScaleFile(target);
        // One Scan finding is enough to let the file be replaced; findings of other kinds do not
        // count, so a scale file with such faults is still protected. The file must also hold at
        // least one record, so an empty one can be replaced.
        const bool keysRead = std::none_of(
            existing.faults.begin(), existing.faults.end(),
            [](const Finding& fault) { return std::holds_alternative<finding::Scan>(fault.what); });
        if (existing.records > 0 && keysRead)
            return {.error = std::nullopt, .streamed = false, .scaleRecords = existing.records};
    }
    std::optional<RewriteError> error;
    if (output.isEmpty()) {
        error = toStream(stdout);
    } else {
        // The producer is handed over directly, not through toStream, so the replacement supplies
        // its own row writer.
        error = ReplaceFileContents(target, produce, {.devices = DevicePolicy::WriteStraight});
    }
    return {.error = error, .streamed = streamed};
}

int Written(const Tool& tool, const QString& output, const Output& result) {
    // Tested before the error: this refusal carries no error, and would otherwise pass for kDone.
    if (result.scaleRecords > 0) {
        return tool.Refuse(
            tool.Located(Utf8(output), 0, false,
                         tool.Say("هذا ملف بيانات فيه ", "this is a scale file of ") +
                             CountOf(result.scaleRecords, CountedNoun::Record, tool.language) +
                             tool.Say("، ولا يكتب CSV مكانه؛ لم يكتب شيء",
                                      "; a CSV does not replace it, and nothing was written")),
            kWrongUse);
    }
    if (!result.error) return kDone;
    if (result.streamed) {
        tool.WritingFailed(output.isEmpty() ? StandardOutput(tool) : Utf8(output));
        // Set only for standard output, so that a failed device named by -o does not silence a
        // later fault of standard output itself.
        tool.outputFaultTold = tool.outputFaultTold || output.isEmpty();
        return kFaults;
    }
    return tool.WriteFault(Utf8(output), PathOf(output), *result.error, "لم يكتب شيء",
                           "nothing was written");
}

int EndStandardStreams(const Tool& tool, int status) {
    // An earlier failure keeps its status: kWrongUse stays kWrongUse, and only kDone turns into
    // kFaults.
    const int failed = status == kDone ? kFaults : status;
    const bool outWritten = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    // The close stands first in the condition so that it runs even after a failed flush. Standard
    // output is finished before standard error, which must still be open to tell of the failure.
    if (std::fclose(stdout) != 0 || !outWritten) {
        if (!tool.outputFaultTold) tool.WritingFailed(StandardOutput(tool));
        status = failed;
    }
    const bool errWritten = std::fflush(stderr) == 0 && std::ferror(stderr) == 0;
    // Again the close runs whatever the flush gave. A failure here shows only in the status, as no
    // stream is left to tell it on.
    return std::fclose(stderr) == 0 && errWritten ? status : failed;
}

void SayWritten(const Tool& tool, const QString& output, const std::string& done) {
    if (output.isEmpty()) {
        tool.Err(StandardOutput(tool) + ": " + done);
    } else {
        tool.Out(tool.Name(Utf8(output)) + ": " + done);
    }
}

std::string RecordsDone(const Tool& tool, std::size_t records, const char* arabicVerb,
                        const char* englishVerb) {
    const std::string count = CountOf(records, CountedNoun::Record, tool.language);
    // The verb comes before the count in Arabic and after it in English, so each language is put
    // together separately.
    return tool.language == Language::Arabic ? std::string(arabicVerb) + " " + count
                                             : count + " " + englishVerb;
}

void TellWarnings(const Tool& tool, const QString& file, const std::vector<Finding>& warnings) {
    for (const Finding& warning : warnings) {
        tool.Err(
            tool.Located(Utf8(file), warning.line, true, FindingText(warning.what, tool.language)));
    }
}

}  // namespace nuvaro::cli
