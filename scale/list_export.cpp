#include "scale/list_export.h"

#include <algorithm>
#include <array>

#include "scale/queries.h"
#include "scale/safe_write.h"

namespace nuvaro {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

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
    return !badCharacter && !IsWindowsDeviceName(name);
}

std::optional<ExportFault> WriteExportFile(const std::filesystem::path& target,
                                           std::string_view bytes) {
    const auto fault =
        WriteSafely(target, [&](const ByteSink& write) { return write(bytes); },
                    {.links = LinkPolicy::ReplaceName, .staging = Staging::ExportTemporary});
    if (!fault) return std::nullopt;
    switch (*fault) {
        case WriteFault::NotAFile:
        case WriteFault::Vanished:
            return ExportFault::NotAFile;
        case WriteFault::ReadOnly:
        case WriteFault::CannotRead:
            return ExportFault::ReadOnly;
        case WriteFault::CannotWrite:
        case WriteFault::Stopped:
        case WriteFault::Refused:  // an export has no hook
            return ExportFault::CannotWrite;
        case WriteFault::CannotReplace:
            return ExportFault::CannotReplace;
        case WriteFault::NoFolder:
        case WriteFault::FolderNotAllowed:
        case WriteFault::Busy:
        case WriteFault::CannotCreate:
            break;
    }
    return ExportFault::CannotCreate;
}

}  // namespace nuvaro
