#include <io.h>
#include <windows.h>

#include "system_calls.h"

namespace nuvaro {
namespace {

constexpr UINT kArabicCodePage = 1256;

std::optional<std::wstring> ToWide(UINT codePage, DWORD flags, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> FromWide(UINT codePage, DWORD flags, const std::wstring& wide,
                                    BOOL* usedDefault) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefault);
    if (length == 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr,
                        usedDefault);
    return bytes;
}

}  // namespace

FilePtr OpenFile(const std::filesystem::path& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(path.c_str(), wideMode.c_str()));
}

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
    // Never delete first: the old file stays until the new one has its name.
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::optional<std::string> DecodeCp1256(std::string_view bytes) {
    const auto wide = ToWide(kArabicCodePage, 0, bytes);
    if (!wide) return std::nullopt;
    return FromWide(CP_UTF8, 0, *wide, nullptr);
}

std::optional<std::string> EncodeCp1256(std::string_view text) {
    const auto wide = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    if (!wide) return std::nullopt;
    BOOL usedDefault = FALSE;
    auto bytes = FromWide(kArabicCodePage, WC_NO_BEST_FIT_CHARS, *wide, &usedDefault);
    if (usedDefault) return std::nullopt;
    return bytes;
}

}  // namespace nuvaro
