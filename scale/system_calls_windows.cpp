#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <thread>

#include "scale/safe_write.h"
#include "scale/system_calls.h"

namespace nuvaro {
namespace {

constexpr UINT kArabicCodePage = 1256;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<std::wstring> ToWide(UINT codePage, DWORD flags, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

// None when a character has no byte of its own in the code page: no stand-in, no look-alike.
std::optional<std::string> FromWide(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // UTF-8 holds every character, and takes neither the flag nor the answer.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL replaced = FALSE;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                           utf8 ? nullptr : &replaced);
    if (length == 0 || replaced) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::variant<FilePtr, OpenFault> OpenRegularFile(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? OpenFault::Missing
                   : OpenFault::CannotOpen;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return OpenFault::NotRegular;
    // Shared for deleting too: a reader never stops a rewrite from putting a new file in the
    // place of this one, as on POSIX.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return OpenFault::CannotOpen;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return OpenFault::NotRegular;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return OpenFault::CannotOpen;
    }
    FilePtr file(_fdopen(fd, "rb"));
    if (!file) {
        _close(fd);
        return OpenFault::CannotOpen;
    }
    return file;
}

void PrepareStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);  // fails harmlessly where there is no console
}

void IgnoreFileSizeLimitSignal() {}  // Windows has no such limit

FilePtr OpenForWriting(const std::filesystem::path& file) {
    return FilePtr(_wfopen(file.c_str(), L"wb"));
}

FilePtr CreateFileLike(const std::filesystem::path& file, const std::filesystem::path& likeFile) {
    DWORD like = GetFileAttributesW(likeFile.c_str());
    if (like == INVALID_FILE_ATTRIBUTES) like = FILE_ATTRIBUTE_NORMAL;  // a file made anew
    // CREATE_NEW never opens what is there, a link included.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      like & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE |
                                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED),
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileW(file.c_str());
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (!stream) {
        _close(fd);
        DeleteFileW(file.c_str());
    }
    return FilePtr(stream);
}

bool MayReplace(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return false;
    }
    // The file's rights decide as well. Opening it for writing, shared with everyone, changes
    // nothing.
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_ACCESS_DENIED;
    CloseHandle(handle);
    return true;
}

bool MayWriteIn(const std::filesystem::path& folder) {
    // A clerk may read Program Files but add nothing there. Opening the folder for adding a
    // file asks its rights and adds nothing.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_ADD_FILE, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_ACCESS_DENIED;
    CloseHandle(handle);
    return true;
}

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder,
                                           std::chrono::milliseconds wait) {
    // A lock file opened without sharing; the system deletes it when the last handle closes.
    const auto lockFile = folder / L"awa.lock";
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const HANDLE handle = CreateFileW(
            lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return FolderLock(reinterpret_cast<intptr_t>(handle));
        const DWORD error = GetLastError();
        // Access is denied to a lock file being deleted by its last holder, and by a folder
        // the user may not write: that one is not waited for.
        const bool closing = error == ERROR_ACCESS_DENIED &&
                             GetFileAttributesW(lockFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        if ((error != ERROR_SHARING_VIOLATION && !closing) ||
            std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_handle(other.m_handle) {
    other.m_handle = 0;
}

FolderLock::~FolderLock() {
    // The handle is kept as an integer in the header that both systems share.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (m_handle != 0) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool NamesDevice(const std::filesystem::path& target) {
    // The device names stand for their devices in every folder, whether the system says so for
    // a file of that name or not.
    const std::u8string name = target.filename().u8string();
    if (IsWindowsDeviceName(std::string(name.begin(), name.end()))) return true;
    // What a name like \\.\pipe\x opens (a pipe, a console) is no file on a disk either.
    const HANDLE handle = CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type != FILE_TYPE_DISK;
}

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
    // Never delete first: the old file stays until the new one has its name. A program that
    // opened the old file without sharing it (a virus scanner, an editor) is waited for a
    // moment.
    constexpr int kTries = 50;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(source.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
            attempt == kTries) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool LinkFile(const std::filesystem::path& existing, const std::filesystem::path& link) {
    return CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) != 0;
}

std::string CurrentUserName() {
    std::wstring name(257, L'\0');  // UNLEN + 1
    auto size = static_cast<DWORD>(name.size());
    if (GetUserNameW(name.data(), &size) == 0 || size == 0) return "?";
    name.resize(size - 1);  // the size counted the final NUL
    return FromWide(CP_UTF8, name).value_or("?");
}

std::optional<std::wstring> Utf8ToWide(std::string_view utf8) {
    return ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8);
}

std::optional<std::string> EncodeInSystemCodePage(std::string_view utf8) {
    const auto wide = Utf8ToWide(utf8);
    if (!wide) return std::nullopt;
    return FromWide(GetACP(), *wide);
}

std::optional<std::string> DecodeCp1256(std::string_view bytes) {
    const auto wide = ToWide(kArabicCodePage, 0, bytes);
    if (!wide) return std::nullopt;
    return FromWide(CP_UTF8, *wide);
}

}  // namespace nuvaro
