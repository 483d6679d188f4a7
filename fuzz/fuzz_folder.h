/*
 * Gives a fuzzer one lasting temporary folder and whole-file reads and writes in it, so each input
 * can be set down as the scale file "awa" and read back.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

// One program folder for a fuzzer's whole run; every input rewrites its scale file.
inline const std::filesystem::path& FuzzFolder() {
    // Created on the first call and shared by later ones.
    static const nuvaro::testing::TempFolder folder;
    return folder.path();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // Binary keeps bytes unconverted; truncation leaves no tail of a longer earlier input.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteScaleFile(const std::string& bytes) { WriteFile(FuzzFolder() / "awa", bytes); }

inline std::string ReadScaleFile() { return ReadFile(FuzzFolder() / "awa"); }
