#include "scale/scale_history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <numeric>
#include <system_error>
#include <utility>
#include <variant>

#include "scale/scale_diff.h"
#include "scale/scale_file.h"
#include "scale/system_calls.h"

// The history folder holds "index", one line a change, and each version kept as the file's
// name and the change's number ("awa.7"). A change, under the folder's lock:
//   1. "pending" gets the new entry (written whole beside it and renamed: whole or absent);
//   2. the old file gets its second name "awa.N" (or a copy, renamed into place when whole);
//   3. the new file takes the file's name: the file is old or new at every moment;
//   4. "index" gets the entry, and loses those of the oldest versions beyond the limits;
//   5. "pending" goes, then the versions the index lost.
// Whoever comes next puts a cut-off change right: a pending entry whose file is in place (the
// file is the one it left) joins the index, otherwise its version goes; a version without an
// entry goes, and an entry whose version is missing. So every entry names a kept version and
// every kept version has its entry.
namespace nuvaro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIndexName = "index";
constexpr std::string_view kPendingName = "pending";
constexpr std::string_view kNewSuffix = ".new";  // a file being written, whole when renamed
constexpr std::string_view kIndexHeader = "nuvaro-history 1";
constexpr std::size_t kEntryFields = 13;

fs::path Named(const fs::path& folder, std::string_view name) { return folder / fs::path(name); }

// Names are joined as paths: a file's name may hold letters no 8-bit code page has.
fs::path WithSuffix(fs::path name, const std::string& suffix) {
    name += suffix;
    return name;
}

fs::path VersionFile(const fs::path& file, std::uint64_t number) {
    return HistoryFolderOf(file) / WithSuffix(file.filename(), "." + std::to_string(number));
}

// The number of a version file's name, none for any other name.
std::optional<std::uint64_t> VersionNumberOf(const fs::path& file, const fs::path& name) {
    const auto prefix = WithSuffix(file.filename(), ".").native();
    const auto text = name.filename().native();
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::string digits;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        digits += static_cast<char>(text[i]);
    }
    std::uint64_t number = 0;
    const auto [stop, fault] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (fault != std::errc{}) return std::nullopt;
    return number;
}

// Texts go on one line of fields parted by TABs.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::string CountText(const std::optional<std::size_t>& count) {
    return count ? std::to_string(*count) : "-";
}

std::string EntryLine(const HistoryEntry& entry) {
    const auto summary = [&](std::size_t ChangeSummary::*count) -> std::optional<std::size_t> {
        if (!entry.summary) return std::nullopt;
        return (*entry.summary).*count;
    };
    const std::array<std::string, kEntryFields> fields{std::to_string(entry.number),
                                                       std::to_string(entry.time),
                                                       Escaped(entry.user),
                                                       CountText(entry.recordsBefore),
                                                       CountText(entry.recordsAfter),
                                                       CountText(summary(&ChangeSummary::levels)),
                                                       CountText(summary(&ChangeSummary::added)),
                                                       CountText(summary(&ChangeSummary::removed)),
                                                       CountText(summary(&ChangeSummary::changed)),
                                                       std::to_string(entry.bytes),
                                                       std::to_string(entry.after.size),
                                                       std::to_string(entry.after.hash),
                                                       Escaped(entry.command)};
    std::string line = fields[0];
    for (std::size_t i = 1; i < kEntryFields; ++i) line += "\t" + fields[i];
    return line + "\n";
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
    const auto [stop, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    return fault == std::errc{} && stop == text.data() + text.size();
}

bool ReadCount(std::string_view text, std::optional<std::size_t>& count) {
    if (text == "-") {
        count.reset();
        return true;
    }
    std::size_t value = 0;
    if (!ReadNumber(text, value)) return false;
    count = value;
    return true;
}

std::optional<HistoryEntry> ParseEntry(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() != kEntryFields) return std::nullopt;
    HistoryEntry entry;
    std::array<std::optional<std::size_t>, 4> summary;
    const bool read =
        ReadNumber(fields[0], entry.number) && ReadNumber(fields[1], entry.time) &&
        ReadCount(fields[3], entry.recordsBefore) && ReadCount(fields[4], entry.recordsAfter) &&
        ReadCount(fields[5], summary[0]) && ReadCount(fields[6], summary[1]) &&
        ReadCount(fields[7], summary[2]) && ReadCount(fields[8], summary[3]) &&
        ReadNumber(fields[9], entry.bytes) && ReadNumber(fields[10], entry.after.size) &&
        ReadNumber(fields[11], entry.after.hash);
    if (!read) return std::nullopt;
    entry.user = Unescaped(fields[2]);
    entry.command = Unescaped(fields[12]);
    if (std::all_of(summary.begin(), summary.end(), [](const auto& count) { return count; })) {
        entry.summary = ChangeSummary{*summary[0], *summary[1], *summary[2], *summary[3]};
    }
    return entry;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    auto opened = OpenRegularFile(file);
    if (!std::holds_alternative<FilePtr>(opened)) return std::nullopt;
    const FilePtr input = std::move(std::get<FilePtr>(opened));
    std::string bytes;
    std::array<char, 65536> block{};
    while (const std::size_t read = std::fread(block.data(), 1, block.size(), input.get())) {
        bytes.append(block.data(), read);
    }
    if (std::ferror(input.get())) return std::nullopt;
    return bytes;
}

using Entries = std::vector<HistoryEntry>;

// The index's entries; none for an index that is not there.
std::variant<Entries, HistoryFault> ReadIndex(const fs::path& folder) {
    const fs::path index = Named(folder, kIndexName);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(index, error))) {
        if (error && error != std::errc::no_such_file_or_directory) {
            return HistoryFault::CannotRead;
        }
        return Entries{};
    }
    const auto bytes = ReadWhole(index);
    if (!bytes) return HistoryFault::CannotRead;
    Entries entries;
    std::string_view rest = *bytes;
    bool header = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return HistoryFault::Damaged;  // written whole
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (header) {
            if (line != kIndexHeader) return HistoryFault::Damaged;
            header = false;
            continue;
        }
        auto entry = ParseEntry(line);
        if (!entry || (!entries.empty() && entry->number <= entries.back().number)) {
            return HistoryFault::Damaged;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

// Writes `bytes` as the file `name` of the folder in one step: whole or not at all.
bool WriteWhole(const fs::path& folder, std::string_view name, std::string_view bytes) {
    const fs::path target = Named(folder, name);
    const fs::path staged = WithSuffix(target, std::string(kNewSuffix));
    std::error_code error;
    fs::remove(staged, error);
    FilePtr output = CreateFileLike(staged, {});
    if (!output) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), output.get()) == bytes.size() &&
                         FlushToDisk(output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (!written || !closed || !MoveFileOver(staged, target)) {
        fs::remove(staged, error);
        return false;
    }
    return true;
}

bool WriteIndex(const fs::path& folder, const Entries& entries) {
    std::string bytes = std::string(kIndexHeader) + "\n";
    for (const HistoryEntry& entry : entries) bytes += EntryLine(entry);
    return WriteWhole(folder, kIndexName, bytes);
}

// A version kept by a copy, where the file system cannot give the file a second name; the copy
// takes the version's name only when whole.
bool CopyVersion(const fs::path& file, const fs::path& version) {
    auto opened = OpenRegularFile(file);
    if (!std::holds_alternative<FilePtr>(opened)) return false;
    const FilePtr input = std::move(std::get<FilePtr>(opened));
    const fs::path staged = WithSuffix(version, std::string(kNewSuffix));
    std::error_code error;
    fs::remove(staged, error);
    FilePtr output = CreateFileLike(staged, file);
    if (!output) return false;
    bool written = true;
    std::array<char, 65536> block{};
    while (const std::size_t read = std::fread(block.data(), 1, block.size(), input.get())) {
        written = written && std::fwrite(block.data(), 1, read, output.get()) == read;
    }
    written = written && !std::ferror(input.get()) && FlushToDisk(output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (!written || !closed || !MoveFileOver(staged, version)) {
        fs::remove(staged, error);
        return false;
    }
    return true;
}

std::uintmax_t KeptBytes(const Entries& entries) {
    return std::accumulate(
        entries.begin(), entries.end(), std::uintmax_t{0},
        [](std::uintmax_t sum, const HistoryEntry& entry) { return sum + entry.bytes; });
}

// Drops the oldest entries beyond the limits, the newest never; answers those dropped.
Entries DropBeyond(Entries& entries, const HistoryLimits& limits) {
    std::size_t drop = 0;
    std::uintmax_t kept = KeptBytes(entries);
    while (drop + 1 < entries.size() &&
           (entries.size() - drop > limits.versions || kept > limits.bytes)) {
        kept -= entries[drop].bytes;
        ++drop;
    }
    Entries dropped(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
    return dropped;
}

void RemoveVersions(const fs::path& file, const Entries& entries) {
    std::error_code error;
    for (const HistoryEntry& entry : entries) fs::remove(VersionFile(file, entry.number), error);
}

bool Listed(const Entries& entries, std::uint64_t number) {
    return std::any_of(entries.begin(), entries.end(),
                       [number](const HistoryEntry& entry) { return entry.number == number; });
}

// Puts right, under the lock, what a change cut off left in the history of `file` (see the
// steps above), and answers its entries. `limits` bound an entry that joins the index.
std::variant<Entries, HistoryFault> Recover(const fs::path& file, const HistoryLimits& limits,
                                            bool& written) {
    const fs::path folder = HistoryFolderOf(file);
    written = true;
    auto read = ReadIndex(folder);
    if (const auto* fault = std::get_if<HistoryFault>(&read)) return *fault;
    Entries entries = std::move(std::get<Entries>(read));
    std::error_code error;
    bool changed = false;
    Entries dropped;
    std::vector<fs::path> names;  // what the folder holds
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path());
    }
    const fs::path pending = Named(folder, kPendingName);
    const bool hasPending = fs::exists(fs::symlink_status(pending, error));
    std::optional<HistoryEntry> cutOff;  // the entry of a change cut off
    if (hasPending) {
        const auto bytes = ReadWhole(pending);
        if (bytes && !bytes->empty() && bytes->back() == '\n') {
            cutOff = ParseEntry(std::string_view(*bytes).substr(0, bytes->size() - 1));
        }
    }
    // Only the first change can be cut off before there is an index: versions without one,
    // but that change's, are an index lost, and are never taken for leftovers.
    if (!fs::exists(Named(folder, kIndexName), error)) {
        for (const fs::path& name : names) {
            const auto number = VersionNumberOf(file, name);
            if (number && (!cutOff || *number != cutOff->number)) return HistoryFault::Damaged;
        }
    }
    if (cutOff) {
        // The change went through where the file is the one it left.
        if (!Listed(entries, cutOff->number) &&
            (entries.empty() || cutOff->number > entries.back().number) &&
            fs::exists(VersionFile(file, cutOff->number), error) &&
            FingerprintOf(file) == cutOff->after) {
            entries.push_back(*cutOff);
            dropped = DropBeyond(entries, limits);
            changed = true;
        }
    }
    const auto missing = std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return !fs::exists(VersionFile(file, entry.number), error);
    });
    if (missing != entries.end()) {
        entries.erase(missing, entries.end());
        changed = true;
    }
    if (changed) written = WriteIndex(folder, entries);
    if (!written) return entries;  // tried again by the next one
    fs::remove(pending, error);
    RemoveVersions(file, dropped);
    // Versions without an entry, and files cut off while being written.
    for (const fs::path& name : names) {
        const auto number = VersionNumberOf(file, name);
        const bool unfinished = name.extension() == fs::path(kNewSuffix);
        if ((number && !Listed(entries, *number)) || unfinished) {
            std::error_code ignored;
            fs::remove(name, ignored);
        }
    }
    return entries;
}

std::optional<std::size_t> CountRecords(const fs::path& file) {
    std::size_t records = 0;
    if (ScanScaleFile(file, [&records](const RawRecord&) { ++records; })) return std::nullopt;
    return records;
}

}  // namespace

std::optional<Fingerprint> FingerprintOf(const fs::path& file) {
    auto opened = OpenRegularFile(file);
    if (!std::holds_alternative<FilePtr>(opened)) return std::nullopt;
    const FilePtr input = std::move(std::get<FilePtr>(opened));
    Fingerprint print{.size = 0, .hash = 0xcbf29ce484222325ULL};
    std::array<unsigned char, 65536> block{};
    while (const std::size_t read = std::fread(block.data(), 1, block.size(), input.get())) {
        for (std::size_t i = 0; i < read; ++i) {
            print.hash = (print.hash ^ block[i]) * 0x100000001b3ULL;
        }
        print.size += read;
    }
    if (std::ferror(input.get())) return std::nullopt;
    return print;
}

fs::path HistoryFolderOf(const fs::path& file) { return WithSuffix(file, ".history"); }

std::optional<fs::path> History::VersionOf(std::uint64_t number) const {
    if (!Listed(entries, number)) return std::nullopt;
    return VersionFile(file, number);
}

std::optional<fs::path> History::AfterOf(std::uint64_t number) const {
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [number](const auto& e) { return e.number == number; });
    if (entry == entries.end()) return std::nullopt;
    const auto next = std::next(entry);
    return next == entries.end() ? file : VersionFile(file, next->number);
}

History ReadHistory(const fs::path& scaleFile, std::chrono::milliseconds lockWait) {
    History history;
    std::error_code error;
    history.file = fs::canonical(scaleFile, error);
    if (error) history.file = fs::weakly_canonical(fs::absolute(scaleFile, error), error);
    const fs::path folder = HistoryFolderOf(history.file);
    if (!fs::is_directory(folder, error)) {
        if (error && error != std::errc::no_such_file_or_directory) {
            history.fault = HistoryFault::CannotRead;
        }
        return history;
    }
    std::variant<Entries, HistoryFault> read = HistoryFault::CannotRead;
    const auto lock =
        MayWriteIn(folder) ? FolderLock::Take(history.file.parent_path(), lockWait) : std::nullopt;
    if (lock) {
        bool written = false;
        read = Recover(history.file, HistoryLimits{}, written);
    } else {
        read = ReadIndex(folder);
    }
    if (auto* entries = std::get_if<Entries>(&read)) {
        history.entries = std::move(*entries);
    } else {
        history.fault = std::get<HistoryFault>(read);
    }
    return history;
}

HistoryKeeper::HistoryKeeper(std::string command, std::string user, HistoryLimits limits)
    : m_command(std::move(command)), m_user(std::move(user)), m_limits(limits) {}

bool HistoryKeeper::BeforeReplace(const fs::path& file, const fs::path& staged) {
    m_refusal = Keep(file, staged);
    return !m_refusal;
}

std::optional<RewriteRefusal> HistoryKeeper::Keep(const fs::path& file, const fs::path& staged) {
    const RewriteRefusal noHistory{.fault = RewriteFault::NoHistory};
    const fs::path folder = HistoryFolderOf(file);
    std::error_code error;
    fs::create_directory(folder, error);
    if (error || !fs::is_directory(folder, error)) return noHistory;
    bool written = false;
    auto recovered = Recover(file, m_limits, written);
    if (const auto* fault = std::get_if<HistoryFault>(&recovered)) {
        return *fault == HistoryFault::Damaged
                   ? RewriteRefusal{.fault = RewriteFault::HistoryDamaged}
                   : noHistory;
    }
    if (!written) return noHistory;
    m_file = file;
    m_entries = std::move(std::get<Entries>(recovered));

    HistoryEntry entry;
    entry.number = m_entries.empty() ? 1 : m_entries.back().number + 1;
    entry.time = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    entry.user = m_user;
    entry.command = m_command;
    const auto diff = DiffScaleFiles(file, staged);
    if (const auto* found = std::get_if<ScaleDiff>(&diff)) {
        entry.recordsBefore = found->oldRecords;
        entry.recordsAfter = found->newRecords;
        entry.summary =
            ChangeSummary{found->levels.size(), found->added, found->removed, found->changed};
    } else {
        // An old file with faults is kept all the same: it may be all there is.
        entry.recordsBefore = CountRecords(file);
        entry.recordsAfter = CountRecords(staged);
    }
    entry.bytes = fs::file_size(file, error);
    const auto after = FingerprintOf(staged);
    if (error || !after) return noHistory;
    entry.after = *after;

    if (!WriteWhole(folder, kPendingName, EntryLine(entry))) return noHistory;
    const fs::path version = VersionFile(file, entry.number);
    if (!LinkFile(file, version) && !CopyVersion(file, version)) {
        fs::remove(Named(folder, kPendingName), error);
        return noHistory;
    }
    m_pending = std::move(entry);
    return std::nullopt;
}

void HistoryKeeper::AfterReplace(bool replaced) {
    if (!m_pending) return;
    const fs::path folder = HistoryFolderOf(m_file);
    std::error_code error;
    if (!replaced) {
        fs::remove(VersionFile(m_file, m_pending->number), error);
        fs::remove(Named(folder, kPendingName), error);
        m_pending.reset();
        return;
    }
    m_kept = m_pending;
    m_entries.push_back(*m_pending);
    m_pending.reset();
    const Entries dropped = DropBeyond(m_entries, m_limits);
    m_indexed = WriteIndex(folder, m_entries);
    if (!m_indexed) return;  // "pending" stays, for the next one to add
    fs::remove(Named(folder, kPendingName), error);
    RemoveVersions(m_file, dropped);
}

std::optional<RewriteError> RestoreVersion(const fs::path& scaleFile, std::uint64_t number,
                                           const SafeWriteOptions& options) {
    return ReplaceFileBytes(
        scaleFile,
        [&](const std::function<bool(std::string_view)>& writeBytes)
            -> std::optional<RewriteError> {
            // Read under the lock: no other writer drops the version meanwhile.
            std::error_code error;
            const fs::path file = fs::canonical(scaleFile, error);
            const auto entries = ReadIndex(HistoryFolderOf(file));
            if (error || !std::holds_alternative<Entries>(entries) ||
                !Listed(std::get<Entries>(entries), number)) {
                return RewriteRefusal{.fault = RewriteFault::NoSuchVersion};
            }
            const auto bytes = ReadWhole(VersionFile(file, number));
            if (!bytes) return RewriteRefusal{.fault = RewriteFault::NoSuchVersion};
            if (!writeBytes(*bytes)) return RewriteRefusal{.fault = RewriteFault::CannotWrite};
            return std::nullopt;
        },
        options);
}

}  // namespace nuvaro
