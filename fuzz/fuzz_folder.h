#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// One program folder for a fuzzer's whole run; every input rewrites its scale file.
inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nuvaro-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteScaleFile(const std::string& bytes) { WriteFile(FuzzFolder() / "awa", bytes); }

inline std::string ReadScaleFile() { return ReadFile(FuzzFolder() / "awa"); }
