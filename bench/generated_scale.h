#pragma once

// What the benchmarks measure against: a generated scale file; the memchr split of a file into
// lines, the physical limit of one pass; and the raw pass, which copies every line into a
// string as a plain line reader does.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace nuvaro::bench {

/// Teacher records spread evenly over `levels` levels, degree after degree; the degrees start
/// again at 1 after 30,000, so that they stay 16-bit numbers in files of millions of records.
inline void WriteGeneratedScale(const std::filesystem::path& file, int records, int levels) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < records; ++i) {
        const int degree = (i / levels) % 30000 + 1;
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

namespace detail {
struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Hands every block of the file to `onBlock`.
template <typename OnBlock>
void ReadBlocks(const std::filesystem::path& file, OnBlock onBlock) {
    const std::unique_ptr<std::FILE, Closer> handle(std::fopen(file.c_str(), "rb"));
    std::vector<char> block(std::size_t{1} << 20);
    std::size_t read = 0;
    while (handle && (read = std::fread(block.data(), 1, block.size(), handle.get())) > 0) {
        onBlock(block.data(), read);
    }
}
}  // namespace detail

/// Counts the lines with memchr over blocks of the file, keeping nothing.
inline std::size_t MemchrSplit(const std::filesystem::path& file) {
    std::size_t lines = 0;
    detail::ReadBlocks(file, [&](const char* data, std::size_t size) {
        const char* end = data + size;
        for (const char* p = data; (p = static_cast<const char*>(
                                        std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
             ++p) {
            ++lines;
        }
    });
    return lines;
}

/// Copies every line, without its CR LF, into a string of its own; the number of lines.
inline std::size_t RawPass(const std::filesystem::path& file) {
    std::size_t lines = 0;
    std::string line;
    detail::ReadBlocks(file, [&](const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == '\n') {
                ++lines;
                line.clear();
            } else if (data[i] != '\r') {
                line += data[i];
            }
        }
    });
    return lines;
}

/// Seconds a call takes.
template <typename Call>
double Seconds(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace nuvaro::bench
