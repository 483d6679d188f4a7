#pragma once

// What the benchmarks measure against, free of the program's code: the memchr split of a file
// into lines, one libc call a line; and a SIMD count of its line feeds, about what one pass
// over the bytes costs at the least.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace nuvaro::bench {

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

inline std::size_t CountPlain(const char* data, std::size_t size) {
    return static_cast<std::size_t>(std::count(data, data + size, '\n'));
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) inline std::size_t CountAvx2(const char* data, std::size_t size) {
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    std::size_t lines = 0;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        lines += static_cast<std::size_t>(std::popcount(
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, lineFeed)))));
    }
    return lines + CountPlain(data + i, size - i);
}
#endif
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

/// Counts the line feeds over blocks of the file, 32 bytes at a time where the processor can.
inline std::size_t SimdCount(const std::filesystem::path& file) {
    std::size_t lines = 0;
#if defined(__x86_64__) || defined(__i386__)
    const auto count = __builtin_cpu_supports("avx2") ? detail::CountAvx2 : detail::CountPlain;
#else
    const auto count = detail::CountPlain;
#endif
    detail::ReadBlocks(file,
                       [&](const char* data, std::size_t size) { lines += count(data, size); });
    return lines;
}

/// Seconds a call takes.
template <typename Call>
double Seconds(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The middle of the values.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace nuvaro::bench
