// Writes into a Windows Installer database, through the system's own msi.dll, what wixl cannot:
// names in Arabic letters, the PATH and the installer's dialogs. Run under Wine when packing.
// Usage: msi_tables DATABASE SCRIPT
// SCRIPT is UTF-8. A line at the left margin is one SQL statement; each line under it that
// begins with a TAB is one row of values for its "?" markers, separated by TABs: digits alone
// are a number, an empty value is null, "@FILE" is the text of FILE (in the working folder), and a
// value after "\" is text as it stands. A statement without rows runs once. Lines that begin
// with "#", and empty lines, are comments.
#include <windows.h>
// clang-format off
#include <msi.h>
#include <msiquery.h>
// clang-format on
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scale/system_calls.h"

namespace {

class Handle {
  public:
    explicit Handle(MSIHANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != 0) MsiCloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&&) = delete;
    Handle& operator=(Handle&&) = delete;
    MSIHANDLE get() const { return m_handle; }

  private:
    MSIHANDLE m_handle;
};

// The script and the files it names are UTF-8, as ReadText checks; so is every part of them.
std::wstring Wide(const std::string& utf8) { return nuvaro::Utf8ToWide(utf8).value_or(L""); }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// False when the file cannot be read, or is not UTF-8.
bool ReadText(const std::wstring& file, std::string& text) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open() && nuvaro::Utf8ToWide(text);
}

bool AllDigits(const std::string& value) {
    return !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
}

// Fills the markers of one row; false when a file it names cannot be read.
bool FillRecord(MSIHANDLE record, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const auto field = static_cast<UINT>(i + 1);
        const std::string& value = values[i];
        if (value.empty()) continue;  // a new record's fields are null
        if (AllDigits(value)) {
            MsiRecordSetInteger(record, field, std::stoi(value));
            continue;
        }
        std::string text = value;
        if (value[0] == '\\') {
            text = value.substr(1);
        } else if (value[0] == '@' && !ReadText(Wide(value.substr(1)), text)) {
            std::fprintf(stderr, "msi_tables: cannot read %s as UTF-8\n", value.c_str() + 1);
            return false;
        }
        MsiRecordSetStringW(record, field, Wide(text).c_str());
    }
    return true;
}

bool Run(MSIHANDLE database, const std::string& statement,
         const std::vector<std::vector<std::string>>& rows) {
    MSIHANDLE opened = 0;
    if (MsiDatabaseOpenViewW(database, Wide(statement).c_str(), &opened) != ERROR_SUCCESS) {
        std::fprintf(stderr, "msi_tables: cannot prepare %s\n", statement.c_str());
        return false;
    }
    const Handle view(opened);
    const std::vector<std::vector<std::string>> once{{}};
    for (const auto& values : rows.empty() ? once : rows) {
        const Handle record(MsiCreateRecord(static_cast<UINT>(values.size())));
        if (!FillRecord(record.get(), values)) return false;
        if (MsiViewExecute(view.get(), values.empty() ? 0 : record.get()) != ERROR_SUCCESS) {
            std::fprintf(stderr, "msi_tables: %s failed on the row beginning \"%s\"\n",
                         statement.c_str(), values.empty() ? "" : values[0].c_str());
            return false;
        }
        MsiViewClose(view.get());
    }
    return true;
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        std::fprintf(stderr, "usage: msi_tables DATABASE SCRIPT\n");
        return 2;
    }
    const std::wstring databaseFile = arguments[1];
    const std::wstring scriptFile = arguments[2];
    LocalFree(arguments);

    std::string script;
    if (!ReadText(scriptFile, script)) {
        std::fprintf(stderr, "msi_tables: cannot read the script as UTF-8\n");
        return 1;
    }
    MSIHANDLE opened = 0;
    if (MsiOpenDatabaseW(databaseFile.c_str(), MSIDBOPEN_TRANSACT, &opened) != ERROR_SUCCESS) {
        std::fprintf(stderr, "msi_tables: cannot open the database\n");
        return 1;
    }
    const Handle database(opened);
    // The database's strings in Windows-1256, as the program's own texts: a code page of
    // Arabic letters on every system, which wixl names but Wine's msi.dll does not take from it.
    std::wstring temporary(MAX_PATH + 1, L'\0');
    temporary.resize(GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data()));
    const std::wstring codePageFile = temporary + L"nuvaro-codepage.idt";
    {
        std::ofstream idt(std::filesystem::path(codePageFile), std::ios::binary);
        idt << "\r\n\r\n1256\t_ForceCodepage\r\n";
    }
    const bool codePageSet = MsiDatabaseImportW(database.get(), temporary.c_str(),
                                                L"nuvaro-codepage.idt") == ERROR_SUCCESS;
    DeleteFileW(codePageFile.c_str());
    if (!codePageSet) {
        std::fprintf(stderr, "msi_tables: cannot set the database's code page\n");
        return 1;
    }

    std::string statement;
    std::vector<std::vector<std::string>> rows;
    const auto flush = [&] {
        const bool done = statement.empty() || Run(database.get(), statement, rows);
        statement.clear();
        rows.clear();
        return done;
    };
    for (std::string line : Split(script, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '\t') {
            rows.push_back(Split(line.substr(1), '\t'));
            continue;
        }
        if (!flush()) return 1;
        statement = line;
    }
    if (!flush()) return 1;
    if (MsiDatabaseCommit(database.get()) != ERROR_SUCCESS) {
        std::fprintf(stderr, "msi_tables: cannot commit the database\n");
        return 1;
    }
    return 0;
}
