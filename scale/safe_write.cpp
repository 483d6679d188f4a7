#include "scale/safe_write.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <variant>

#include "scale/system_calls.h"

namespace nuvaro {
namespace {

namespace fs = std::filesystem;

constexpr std::u8string_view kProgramTemporary = u8"2.txt";
constexpr std::u8string_view kExportPrefix = u8"~nuvaro-";
constexpr std::u8string_view kTemporarySuffix = u8".tmp";
constexpr std::u8string_view kLetters =
    u8"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kDrawnLetters = 6;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

bool AllDrawn(std::u8string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char8_t c) { return kLetters.find(c) != std::u8string_view::npos; });
}

// The name an own temporary of `target` begins with: ".awa." for "awa".
std::u8string OwnPrefix(const fs::path& target) {
    return u8"." + target.filename().u8string() + u8".";
}

// Whether `name` is one a writer of this staging gives its new file beside `target`.
bool IsTemporaryOf(std::u8string_view name, const fs::path& target, Staging staging) {
    switch (staging) {
        case Staging::ProgramTemporary:
            return name == kProgramTemporary;
        case Staging::OwnTemporary: {
            // The ".tmp" keeps a user's own ".awa.backup" out of the writers' kind.
            const std::u8string prefix = OwnPrefix(target);
            return name.size() == prefix.size() + kDrawnLetters + kTemporarySuffix.size() &&
                   name.starts_with(prefix) && name.ends_with(kTemporarySuffix) &&
                   AllDrawn(name.substr(prefix.size(), kDrawnLetters));
        }
        case Staging::ExportTemporary: {
            // Earlier versions drew a number where the letters are.
            const std::size_t affixes = kExportPrefix.size() + kTemporarySuffix.size();
            return name.size() > affixes && name.starts_with(kExportPrefix) &&
                   name.ends_with(kTemporarySuffix) &&
                   AllDrawn(name.substr(kExportPrefix.size(), name.size() - affixes));
        }
    }
    return false;
}

// Takes away what writers of this staging that were cut off left in `folder` for `target`:
// the folder's lock is held, so no live writer owns any of them. Only regular files go (a link
// as a name, never what it points at); "2.txt", a fixed name, goes whatever it is but a folder.
bool RemoveLeftovers(const fs::path& folder, const fs::path& target, Staging staging) {
    std::error_code error;
    if (staging == Staging::ProgramTemporary) {
        const auto temporary = folder / kProgramTemporary;
        if (fs::is_directory(fs::symlink_status(temporary, error))) return false;
        fs::remove(temporary, error);
        return !error;
    }
    // A folder that may not be listed keeps what it holds; the write goes on.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& found = entry->path();
        std::error_code unknown;
        if (IsTemporaryOf(found.filename().u8string(), target, staging) &&
            fs::is_regular_file(fs::symlink_status(found, unknown))) {
            fs::remove(found, unknown);
        }
    }
    return true;
}

// A new file beside the target, open for writing.
struct Staged {
    FilePtr output;
    fs::path file;
};

// A new file for the staging beside `target`, of a name nobody else uses: a name already taken
// is never touched, another is drawn.
std::optional<Staged> CreateTemporary(const fs::path& folder, const fs::path& target,
                                      const fs::path& like, Staging staging) {
    if (!RemoveLeftovers(folder, target, staging)) return std::nullopt;
    if (staging == Staging::ProgramTemporary) {
        auto temporary = folder / kProgramTemporary;
        FilePtr output = CreateFileLike(temporary, like);
        if (!output) return std::nullopt;
        return Staged{std::move(output), std::move(temporary)};
    }
    static constexpr int kTries = 64;
    std::mt19937 draw(std::random_device{}());
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::u8string drawn;
        for (std::size_t i = 0; i < kDrawnLetters; ++i) drawn += kLetters[letter(draw)];
        const std::u8string name =
            staging == Staging::OwnTemporary
                ? OwnPrefix(target) + drawn + std::u8string(kTemporarySuffix)
                : std::u8string(kExportPrefix) + drawn + std::u8string(kTemporarySuffix);
        auto temporary = folder / name;
        if (FilePtr output = CreateFileLike(temporary, like)) {
            return Staged{std::move(output), std::move(temporary)};
        }
        std::error_code unknown;
        if (!fs::exists(fs::symlink_status(temporary, unknown))) break;
    }
    return std::nullopt;
}

// The bytes go straight to a device or a pipe, as they come.
std::optional<WriteFault> WriteStraight(const fs::path& target, const ContentWriter& write) {
    const FilePtr out = OpenForWriting(target);
    if (!out) return WriteFault::CannotWrite;
    const bool complete = write([&](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    });
    if (!complete) return WriteFault::Stopped;
    if (std::fflush(out.get()) != 0 || std::ferror(out.get())) return WriteFault::CannotWrite;
    return std::nullopt;
}

// Where the new file goes for the link policy: the target as named, or the file a link
// points at; none where that cannot be found, with the fault.
struct Placed {
    fs::path file;
    bool exists = false;
    bool link = false;
};

std::variant<Placed, WriteFault> Place(const fs::path& target, LinkPolicy links) {
    std::error_code error;
    const auto status = fs::symlink_status(target, error);
    if (error == std::errc::permission_denied) return WriteFault::FolderNotAllowed;
    Placed placed{.file = target, .exists = fs::exists(status), .link = fs::is_symlink(status)};
    if (links == LinkPolicy::ReplaceName) {
        if (placed.file.parent_path().empty()) placed.file = fs::path(".") / target;
        return placed;
    }
    const auto absolute = fs::absolute(target, error);
    placed.file = error           ? absolute
                  : placed.exists ? fs::canonical(target, error)
                                  : fs::weakly_canonical(absolute, error);
    if (error) return placed.exists ? WriteFault::Vanished : WriteFault::CannotCreate;
    placed.link = false;
    return placed;
}

// Why the file that is there may not be replaced, if it may not.
std::optional<WriteFault> Unreplaceable(const Placed& placed, LinkPolicy links) {
    if (!placed.exists) return std::nullopt;
    if (links == LinkPolicy::ReplaceName) {
        if (placed.link) return std::nullopt;
        std::error_code unknown;
        if (!fs::is_regular_file(fs::symlink_status(placed.file, unknown))) {
            return WriteFault::NotAFile;
        }
    } else if (const auto opened = OpenRegularFile(placed.file);
               std::holds_alternative<OpenFault>(opened)) {
        return std::get<OpenFault>(opened) == OpenFault::NotRegular ? WriteFault::NotAFile
                                                                    : WriteFault::CannotRead;
    }
    if (!MayReplace(placed.file)) return WriteFault::ReadOnly;
    return std::nullopt;
}

}  // namespace

bool IsWindowsDeviceName(std::string_view name) {
    // Windows drops the blanks that end the part before the extension: "con .txt" is the
    // console.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kDevices{"CON", "PRN",    "AUX",
                                                              "NUL", "CONIN$", "CONOUT$"};
    if (std::any_of(kDevices.begin(), kDevices.end(),
                    [&](std::string_view device) { return SameLetters(stem, device); })) {
        return true;
    }
    // The ports take a digit, the superscript ones "¹", "²" and "³" among them.
    static constexpr std::array<std::string_view, 13> kPortNumbers{
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\u00b9", "\u00b2", "\u00b3"};
    for (const std::string_view port : {std::string_view("COM"), std::string_view("LPT")}) {
        if (stem.size() <= port.size() || !SameLetters(stem.substr(0, port.size()), port)) {
            continue;
        }
        const std::string_view number = stem.substr(port.size());
        if (std::find(kPortNumbers.begin(), kPortNumbers.end(), number) != kPortNumbers.end()) {
            return true;
        }
    }
    return false;
}

std::optional<WriteFault> WriteSafely(const fs::path& target, const ContentWriter& write,
                                      const SafeWriteOptions& options) {
    if (options.devices == DevicePolicy::WriteStraight && NamesDevice(target)) {
        return WriteStraight(target, write);
    }
    const auto place = Place(target, options.links);
    if (const auto* fault = std::get_if<WriteFault>(&place)) return *fault;
    const Placed& placed = std::get<Placed>(place);
    const fs::path& file = placed.file;
    const auto folder = file.parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return error == std::errc::permission_denied ? WriteFault::FolderNotAllowed
                                                     : WriteFault::NoFolder;
    }
    const auto lock = FolderLock::Take(folder, options.lockWait);
    if (!lock) return MayWriteIn(folder) ? WriteFault::Busy : WriteFault::FolderNotAllowed;
    if (const auto fault = Unreplaceable(placed, options.links)) return fault;

    // A file that replaces another keeps its mode; one that replaces a link as a name gets the
    // mode of any new file.
    const fs::path like = placed.link ? fs::path() : file;
    auto created = CreateTemporary(folder, file, like, options.staging);
    if (!created) return WriteFault::CannotCreate;
    FilePtr& output = created->output;
    const fs::path& temporary = created->file;

    // The bytes gather in a block of their own that goes out a MiB at a time: a call of fwrite
    // a line costs more than reading the line did.
    constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
    std::string block;
    block.reserve(kWriteBlock);
    const auto writeBlock = [&] {
        const bool whole = std::fwrite(block.data(), 1, block.size(), output.get()) == block.size();
        block.clear();
        return whole;
    };
    const bool complete = write([&](std::string_view bytes) {
        if (block.size() + bytes.size() < kWriteBlock) {
            block.append(bytes);
            return true;
        }
        // What would fill the block goes out as it is, after what gathered before it.
        return writeBlock() &&
               std::fwrite(bytes.data(), 1, bytes.size(), output.get()) == bytes.size();
    });
    // The data reaches the disk before the new file takes the old one's name.
    const bool written = complete && writeBlock() && FlushToDisk(output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (!written || !closed) {
        fs::remove(temporary, error);
        return complete ? WriteFault::CannotWrite : WriteFault::Stopped;
    }
    ReplaceHook* hook = placed.exists && !placed.link ? options.hook : nullptr;
    if (hook && !hook->BeforeReplace(file, temporary)) {
        fs::remove(temporary, error);
        return WriteFault::Refused;
    }
    const bool moved = MoveFileOver(temporary, file);
    if (hook) hook->AfterReplace(moved);
    if (!moved) {
        fs::remove(temporary, error);
        return WriteFault::CannotReplace;
    }
    return std::nullopt;
}

}  // namespace nuvaro
