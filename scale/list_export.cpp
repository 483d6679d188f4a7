#include "scale/list_export.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <system_error>

#include "scale/queries.h"
#include "scale/system_calls.h"

namespace nuvaro {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

// Windows gives these names to devices whatever the extension, and drops the blanks that end
// the part before it: "con .txt" is the console.
bool IsDeviceName(std::string_view name) {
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

}  // namespace

std::string ExportText(std::string_view title, std::span<const std::string> captions,
                       const LevelRows& rows, ExportVariant variant) {
    static constexpr std::array<std::size_t, 9> kClipboardBlanks{1, 3, 4, 3, 4, 5, 3, 4, 3};
    // Seven brackets open the title and eight close it: the established heading of the export.
    std::string text = "(((((((  ";
    text += title;
    text += "  ))))))))";
    text += kLineEnd;
    text += std::string(41, '-');
    text += kLineEnd;
    text += kLineEnd;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        text += captions[i];
        if (variant == ExportVariant::File) {
            text += '\t';
        } else {
            text += std::string(kClipboardBlanks[i % kClipboardBlanks.size()], ' ');
        }
    }
    text += kLineEnd;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        text += rows.Row(row);
        text += kLineEnd;
    }
    return text;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // What Windows cannot hold is refused everywhere, so a name works on every system: its
    // forbidden characters, control characters and the device names. A trailing dot or blank
    // is kept: the extension follows it.
    constexpr std::string_view kForbidden = "/\\:*?\"<>|";
    const bool badCharacter = std::any_of(name.begin(), name.end(), [&](char c) {
        return static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos;
    });
    return !badCharacter && !IsDeviceName(name);
}

std::optional<ExportFault> WriteExportFile(const std::filesystem::path& target,
                                           std::string_view bytes) {
    std::error_code error;
    const auto standing = std::filesystem::symlink_status(target, error);
    const bool regular = std::filesystem::is_regular_file(standing);
    if (std::filesystem::exists(standing) && !regular && !std::filesystem::is_symlink(standing)) {
        return ExportFault::NotAFile;
    }
    if (regular && !MayReplace(target)) return ExportFault::ReadOnly;

    // A name of its own beside the target, never one that is there already; a file that
    // replaces another keeps its mode.
    const auto folder = target.parent_path();
    const std::filesystem::path like = regular ? target : std::filesystem::path();
    std::minstd_rand numbers(std::random_device{}());
    std::filesystem::path temporary;
    FilePtr output;
    for (int attempt = 0; attempt < 100 && !output; ++attempt) {
        temporary = folder / ("~nuvaro-" + std::to_string(numbers()) + ".tmp");
        output = CreateFileLike(temporary, like);
        if (!output &&
            !std::filesystem::exists(std::filesystem::symlink_status(temporary, error))) {
            return ExportFault::CannotCreate;
        }
    }
    if (!output) return ExportFault::CannotCreate;

    // The data reaches the disk before the new file takes the name.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), output.get()) == bytes.size() &&
                         FlushToDisk(output.get());
    const bool closed = std::fclose(output.release()) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return ExportFault::CannotWrite;
    }
    if (!MoveFileOver(temporary, target)) {
        std::filesystem::remove(temporary, error);
        return ExportFault::CannotReplace;
    }
    return std::nullopt;
}

}  // namespace nuvaro
