#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "scale/system_calls.h"
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace nuvaro::testing {

#ifdef _WIN32
namespace detail {

// A test's own words are UTF-8.
inline std::wstring Wide(const std::string& utf8) { return Utf8ToWide(utf8).value(); }

// One word of a command line as the C run time splits it again: quoted where it must be, with
// the backslashes before a quote doubled.
inline std::wstring QuotedWord(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

inline HANDLE InheritableFile(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace detail
#endif

/// A program started by StartProcess, and the files of its standard output and error.
struct Process {
    std::filesystem::path out;
    std::filesystem::path err;
#ifdef _WIN32
    HANDLE handle = nullptr;
#else
    pid_t pid = -1;
#endif
};

/// Starts `words` (the program, then its arguments, in UTF-8) in `folder` with LC_ALL and LANG
/// set to `locale`, its standard output and error written to `out` and `err`. On POSIX,
/// `inChild` runs in the new process before the program starts.
inline Process StartProcess(const std::vector<std::string>& words,
                            const std::filesystem::path& folder, const char* locale,
                            const std::filesystem::path& out, const std::filesystem::path& err,
                            [[maybe_unused]] const std::function<void()>& inChild = {}) {
#ifdef _WIN32
    std::wstring line;
    for (const std::string& word : words) {
        line += (line.empty() ? L"" : L" ") + detail::QuotedWord(detail::Wide(word));
    }
    SetEnvironmentVariableW(L"LC_ALL", detail::Wide(locale).c_str());
    SetEnvironmentVariableW(L"LANG", detail::Wide(locale).c_str());
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = detail::InheritableFile(out);
    start.hStdError = detail::InheritableFile(err);
    PROCESS_INFORMATION process{};
    // Wine, with many programs starting at once, now and then refuses a start with an internal
    // error that a second try does not meet.
    bool started = false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 folder.c_str(), &start, &process) != 0;
        if (started || GetLastError() != ERROR_INTERNAL_ERROR) break;
        Sleep(100);
    }
    CloseHandle(start.hStdOutput);
    CloseHandle(start.hStdError);
    if (!started) return {out, err};
    CloseHandle(process.hThread);
    return {out, err, process.hProcess};
#else
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<std::string> copies = words;
        std::vector<char*> argv;
        argv.reserve(copies.size() + 1);
        for (auto& word : copies) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) {
            ::_exit(127);
        }
        if (inChild) inChild();
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("LC_ALL", locale, 1);
        ::setenv("LANG", locale, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return {out, err, child};
#endif
}

/// Waits for a started program to end; gives its exit status, -1 when it could not start or
/// did not end by itself.
inline int FinishProcess(Process& process) {
#ifdef _WIN32
    if (!process.handle) return -1;
    WaitForSingleObject(process.handle, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.handle, &status);
    CloseHandle(std::exchange(process.handle, nullptr));
    return static_cast<int>(status);
#else
    if (process.pid < 0) return -1;
    int status = 0;
    ::waitpid(std::exchange(process.pid, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace nuvaro::testing
