#include "scale/line_ends.h"

#include <bit>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#define NUVARO_X86 1
#include <immintrin.h>
#endif

namespace nuvaro {
namespace {

// Byte by byte, for processors the others do not serve.
void MarkPlain(const char* data, std::size_t words, std::uint64_t* cr, std::uint64_t* lf,
               std::uint64_t* other) {
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t crs = 0;
        std::uint64_t lfs = 0;
        std::uint64_t others = 0;
        const char* bytes = data + 64 * w;
        for (unsigned i = 0; i < 64; ++i) {
            crs |= static_cast<std::uint64_t>(bytes[i] == '\r') << i;
            lfs |= static_cast<std::uint64_t>(bytes[i] == '\n') << i;
            others |= static_cast<std::uint64_t>(bytes[i] < '0' || bytes[i] > '9') << i;
        }
        cr[w] = crs;
        lf[w] = lfs;
        other[w] = others;
    }
}

// Bit by bit, for processors without a population count.
std::size_t PlacePlain(const std::uint64_t* marks, std::size_t words, std::uint32_t* places) {
    std::uint32_t* out = places;
    for (std::size_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
            *out++ = static_cast<std::uint32_t>(64 * w) +
                     static_cast<std::uint32_t>(std::countr_zero(bits));
        }
    }
    return static_cast<std::size_t>(out - places);
}

#ifdef NUVARO_X86
// Eight places at a time without a branch for each, as most words of a scale file hold eight
// to sixteen line ends; the places written past a word's count are written over by the next.
// The intrinsics keep the compiler from branching where the bits run out.
__attribute__((target("popcnt,bmi"))) std::size_t PlaceBmi(const std::uint64_t* marks,
                                                           std::size_t words,
                                                           std::uint32_t* places) {
    std::uint32_t* out = places;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits = marks[w];
        if (bits == 0) continue;
        const auto base = static_cast<std::uint32_t>(64 * w);
        const auto count = static_cast<std::size_t>(_mm_popcnt_u64(bits));
        for (std::size_t i = 0; i < 8; ++i) {
            out[i] = base + static_cast<std::uint32_t>(_tzcnt_u64(bits));
            bits = _blsr_u64(bits);
        }
        if (count > 8) {
            for (std::size_t i = 8; i < 16; ++i) {
                out[i] = base + static_cast<std::uint32_t>(_tzcnt_u64(bits));
                bits = _blsr_u64(bits);
            }
        }
        for (std::size_t i = 16; i < count; ++i) {
            out[i] = base + static_cast<std::uint32_t>(_tzcnt_u64(bits));
            bits = _blsr_u64(bits);
        }
        out += count;
    }
    return static_cast<std::size_t>(out - places);
}

// SSE2 is part of every x86-64 processor.
__attribute__((target("sse2"))) void MarkSse2(const char* data, std::size_t words,
                                              std::uint64_t* cr, std::uint64_t* lf,
                                              std::uint64_t* other) {
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8('9');
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t crMarks = 0;
        std::uint64_t lfMarks = 0;
        std::uint64_t digitMarks = 0;
        for (std::size_t part = 0; part < 4; ++part) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 64 * w + 16 * part));
            // A digit is its own maximum with '0' and its own minimum with '9'.
            const __m128i digits = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(bytes, zero), bytes),
                                                 _mm_cmpeq_epi8(_mm_min_epu8(bytes, nine), bytes));
            const auto shift = static_cast<unsigned>(16 * part);
            crMarks |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(
                           _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crs))))
                       << shift;
            lfMarks |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(
                           _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs))))
                       << shift;
            digitMarks |=
                static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(digits)))
                << shift;
        }
        cr[w] = crMarks;
        lf[w] = lfMarks;
        other[w] = ~digitMarks;
    }
}

__attribute__((target("avx2"))) void MarkAvx2(const char* data, std::size_t words,
                                              std::uint64_t* cr, std::uint64_t* lf,
                                              std::uint64_t* other) {
    const __m256i crs = _mm256_set1_epi8('\r');
    const __m256i lfs = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8('9');
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t crMarks = 0;
        std::uint64_t lfMarks = 0;
        std::uint64_t digitMarks = 0;
        for (std::size_t half = 0; half < 2; ++half) {
            const __m256i bytes =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64 * w + 32 * half));
            const __m256i digits =
                _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(bytes, zero), bytes),
                                 _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, nine), bytes));
            const auto shift = static_cast<unsigned>(32 * half);
            crMarks |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                           _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, crs))))
                       << shift;
            lfMarks |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                           _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, lfs))))
                       << shift;
            digitMarks |=
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(digits)))
                << shift;
        }
        cr[w] = crMarks;
        lf[w] = lfMarks;
        other[w] = ~digitMarks;
    }
}
#endif

std::vector<LineEndSearch> AvailableSearches() {
    std::vector<LineEndSearch> searches{{"plain", MarkPlain, PlacePlain}};
#ifdef NUVARO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) searches.push_back({"sse2", MarkSse2, PlacePlain});
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("popcnt")) {
        searches.push_back({"avx2", MarkAvx2, PlaceBmi});
    }
#endif
    return searches;
}

}  // namespace

std::span<const LineEndSearch> LineEndSearches() {
    static const std::vector<LineEndSearch> searches = AvailableSearches();
    return searches;
}

bool MarkLineEnds(std::size_t words, std::uint64_t* cr, std::uint64_t* lf, std::uint64_t* other) {
    std::uint64_t crBefore = 0;  // the last bit of the word before, as it was read
    std::uint64_t lone = 0;      // a CR without an LF after it, or an LF without a CR before it
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t crs = cr[w];
        const std::uint64_t lfs = lf[w];
        const std::uint64_t lfAfter = (lfs >> 1) | (w + 1 < words ? lf[w + 1] << 63 : 0);
        const std::uint64_t crLfs = (crs << 1) | crBefore;
        cr[w] = (crs | lfs) & ~(lfs & crLfs);
        lf[w] = (crs | lfs) & ~(crs & lfAfter);
        other[w] &= ~(crs | lfs);
        lone |= lfs ^ crLfs;
        crBefore = crs >> 63;
    }
    return (lone | crBefore) == 0;
}

const LineEndSearch& FastestLineEndSearch() {
    static const LineEndSearch& fastest = LineEndSearches().back();
    return fastest;
}

}  // namespace nuvaro
