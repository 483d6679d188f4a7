// A yardstick program of its own, built from nothing of the program's: it splits a file into
// lines with memchr, or counts its line feeds with SIMD, and prints how many it found.
//   split_lines memchr|simd FILE
#include <cstdio>
#include <cstring>

#include "bench/yardsticks.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: split_lines memchr|simd FILE\n", stderr);
        return 2;
    }
    const bool simd = std::strcmp(argv[1], "simd") == 0;
    const std::size_t lines =
        simd ? nuvaro::bench::SimdCount(argv[2]) : nuvaro::bench::MemchrSplit(argv[2]);
    std::printf("%zu\n", lines);
    return 0;
}
