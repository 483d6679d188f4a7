#pragma once

// What the benchmarks measure against: a generated scale file, and a raw pass that only splits
// a file into lines.
#include <filesystem>
#include <fstream>
#include <string>

#include "scale/file_io.h"

namespace nuvaro::bench {

/// Teacher records spread evenly over `levels` levels, degree after degree.
inline void WriteGeneratedScale(const std::filesystem::path& file, int records, int levels) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < records; ++i) {
        const int degree = i / levels + 1;
        const int base = 3000 + 10 * degree;
        out << "1\r\n"
            << i % levels + 1 << "\r\n"
            << degree << "\r\n"
            << base << "\r\n400\r\n"
            << base + 400 << "\r\n150\r\n"
            << base * 0.09 << "\r\n"
            << base * 0.91 + 400 << "\r\n200\r\n400\r\n";
    }
}

/// Reads the file line by line and keeps nothing; the number of lines.
inline std::size_t RawPass(const std::filesystem::path& file) {
    const FilePtr handle = OpenFile(file, "rb");
    LineReader reader(handle.get());
    std::string line;
    std::size_t lines = 0;
    while (reader.Next(line) == LineReader::Status::Line) ++lines;
    return lines;
}

}  // namespace nuvaro::bench
