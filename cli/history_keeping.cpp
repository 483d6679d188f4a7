/*
 * Turns a command's history options into a HistoryKeeper that is hooked into the writing of a
 * scale file, and afterwards words what became of it. A command makes a Keeping with For and
 * passes its Options to the write; it then calls Tell after a success, or Why and Hint after a
 * refusal. The keeper carries the state between these calls: the entry kept, whether the index is
 * up to date, and the history's own refusal. With --no-history there is no keeper, and the methods
 * that use it test for that.
 */
#include "cli/history_keeping.h"

#include <QCoreApplication>
#include <QStringList>
#include <charconv>
#include <variant>

#include "scale/system_calls.h"

namespace nuvaro::cli {
namespace {

// The command line as a clerk would type it again: a word with a blank or a quote in quotes.
std::string CommandLine() {
    QStringList words = QCoreApplication::arguments();
    // A fixed name replaces the path the program was started by. In the loop below a single quote
    // closes the quotes, is escaped and opens them again, so it's becomes 'it'\''s'; an empty word
    // becomes ''.
    if (!words.isEmpty()) words.front() = QStringLiteral("nuvaro-scale");
    std::string line;
    for (const QString& word : words) {
        std::string text = Utf8(word);
        if (text.empty() || text.find_first_of(" \t'\"") != std::string::npos) {
            std::string quoted = "'";
            for (const char c : text)
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            text = quoted + "'";
        }
        line += (line.empty() ? "" : " ") + text;
    }
    return line;
}

// A whole number from 1 up, with K, M or G for KiB, MiB or GiB where `sized`.
std::optional<std::uintmax_t> Limit(const QString& text, bool sized) {
    // With `sized`, 64M is cut to 64 with a unit of 1 << 20, which gives 67108864. A letter alone
    // leaves no digits and is refused, as is 64M without `sized`.
    QString digits = text.trimmed();
    std::uintmax_t unit = 1;
    if (sized && !digits.isEmpty()) {
        const QChar last = digits.back().toUpper();
        const int shift = last == QLatin1Char('K')   ? 10
                          : last == QLatin1Char('M') ? 20
                          : last == QLatin1Char('G') ? 30
                                                     : 0;
        if (shift > 0) {
            digits.chop(1);
            unit = std::uintmax_t{1} << shift;
        }
    }
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    // Dividing the maximum by the unit finds an overflow before the multiplication, which would
    // otherwise wrap round unnoticed.
    if (!ok || value == 0 || value > UINTMAX_MAX / unit) return std::nullopt;
    return static_cast<std::uintmax_t>(value) * unit;
}

}  // namespace

std::optional<std::uint64_t> VersionNumber(const QString& text) {
    const std::string digits = Utf8(text.trimmed());
    std::uint64_t number = 0;
    const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character that does not fit, so the end is tested too;
    // otherwise 12x would pass as 12. Empty text and a number too large for 64 bits come back as a
    // fault.
    if (fault != std::errc{} || end != digits.data() + digits.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

std::vector<OptionSpec> HistoryOptions() {
    return {{.name = "no-history",
             .value = {},
             .help = {"يغير الملف دون حفظ النسخة التي يحل محلها",
                      "change the file without keeping the version it replaces"}},
            {.name = "history-versions",
             .value = {"عدد", "count"},
             .help = {"أكثر ما يحفظ من النسخ (مئة)", "the most versions its history keeps (100)"}},
            {.name = "history-bytes",
             .value = {"حجم", "size"},
             .help = {"أكثر ما تشغله النسخ المحفوظة، بالبايت (أربعة وستون ميغابايت)",
                      "the most bytes the versions kept take, or K, M, G (64M)"}}};
}

std::optional<Keeping> Keeping::For(const Invocation& invocation) {
    const Tool& tool = invocation.tool;
    const QCommandLineParser& parser = invocation.parser;
    HistoryLimits limits;
    // Both limits are checked even with --no-history, so a bad one is refused either way.
    for (const bool sized : {false, true}) {
        const QString option =
            sized ? QStringLiteral("history-bytes") : QStringLiteral("history-versions");
        if (!parser.isSet(option)) continue;
        const auto limit = Limit(parser.value(option), sized);
        if (!limit) {
            tool.Err("--" + Utf8(option) +
                     tool.Say(" يحتاج عددا صحيحا من 1 فأكثر", " needs a whole number from 1 up"));
            return std::nullopt;
        }
        if (sized) {
            limits.bytes = *limit;
        } else {
            limits.versions = static_cast<std::size_t>(*limit);
        }
    }
    Keeping keeping;
    if (!parser.isSet(QStringLiteral("no-history"))) {
        keeping.m_keeper =
            std::make_unique<HistoryKeeper>(CommandLine(), CurrentUserName(), limits);
    }
    return keeping;
}

SafeWriteOptions Keeping::Options(SafeWriteOptions options) const {
    // A plain pointer that owns nothing: the Keeping must live until the write is done. With
    // --no-history it is null, and it replaces any hook the caller had set.
    options.hook = m_keeper.get();
    return options;
}

std::optional<HistoryEntry> Keeping::Kept() const {
    return m_keeper ? m_keeper->Kept() : std::nullopt;
}

void Keeping::Tell(const Tool& tool, const std::string& file) const {
    if (!m_keeper || !m_keeper->Kept() || m_keeper->Indexed()) return;
    tool.Err(tool.Located(file, 0, true,
                          tool.Say("حفظت النسخة السابقة ولم يحدث فهرس سجل التغييرات، فيحدثه "
                                   "التغيير التالي أو الأمر history",
                                   "the version replaced is kept, but the history's index was "
                                   "not brought up to date; the next change or history does it")));
}

RewriteError Keeping::Why(const RewriteError& error) const {
    if (m_keeper && m_keeper->Refusal()) return *m_keeper->Refusal();
    return error;
}

void Keeping::Hint(const Tool& tool, const RewriteError& error) const {
    const auto* refusal = std::get_if<RewriteRefusal>(&error);
    // Expects Why's answer. Other refusals get no hint, since writing without the history would
    // not cure them.
    if (!refusal || (refusal->fault != RewriteFault::NoHistory &&
                     refusal->fault != RewriteFault::HistoryDamaged)) {
        return;
    }
    tool.Err(tool.Say("لتغييره دون حفظ النسخة التي يحل محلها أعد الأمر مع --no-history",
                      "to change it without keeping the version it replaces, add --no-history"));
}

}  // namespace nuvaro::cli
