#include "scale/line_ends.h"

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

#ifdef NUVARO_X86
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
            const __m128i isCr = _mm_cmpeq_epi8(bytes, crs);
            const __m128i isLf = _mm_cmpeq_epi8(bytes, lfs);
            const auto shift = static_cast<unsigned>(16 * part);
            crMarks |=
                static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(isCr)))
                << shift;
            lfMarks |=
                static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(isLf)))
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
    const __m256i toTop = _mm256_set1_epi8(127 - '9');
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t crMarks = 0;
        std::uint64_t lfMarks = 0;
        std::uint64_t digitMarks = 0;
        for (std::size_t half = 0; half < 2; ++half) {
            const __m256i bytes =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64 * w + 32 * half));
            // Moved up by 70, the digits alone are the bytes above 117, signed: those below '0'
            // stay below, and those above '9' wrap around below 0 or stay below 70.
            const __m256i digits =
                _mm256_cmpgt_epi8(_mm256_add_epi8(bytes, toTop), _mm256_set1_epi8(117));
            const __m256i isCr = _mm256_cmpeq_epi8(bytes, crs);
            const __m256i isLf = _mm256_cmpeq_epi8(bytes, lfs);
            const auto shift = static_cast<unsigned>(32 * half);
            crMarks |=
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(isCr)))
                << shift;
            lfMarks |=
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(isLf)))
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
    std::vector<LineEndSearch> searches{{"plain", MarkPlain, false}};
#ifdef NUVARO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) searches.push_back({"sse2", MarkSse2, false});
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
        searches.push_back({"avx2", MarkAvx2, true});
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
