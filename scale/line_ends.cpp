#include "scale/line_ends.h"

#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#define NUVARO_X86 1
#include <immintrin.h>
#endif

namespace nuvaro {
namespace {

// The marks of the CR, the LF and the bytes that are no digits of 64 bytes.
struct WordMarks {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
    std::uint64_t other = 0;
};

// The marks of every word, as they are; `kMarkWord` is inlined into the caller, which is built
// for the processor it needs.
template <WordMarks (*kMarkWord)(const char*)>
[[gnu::always_inline]] inline void MarkEach(const char* data, std::size_t words, std::uint64_t* cr,
                                            std::uint64_t* lf, std::uint64_t* other) {
    for (std::size_t w = 0; w < words; ++w) {
        const WordMarks marks = kMarkWord(data + 64 * w);
        cr[w] = marks.cr;
        lf[w] = marks.lf;
        other[w] = marks.other;
    }
}

// The marks of every word joined into line ends, as a LineEndJoiner answers them, in the same
// pass: each word is joined once the LF marks of the next are taken.
template <WordMarks (*kMarkWord)(const char*)>
[[gnu::always_inline]] inline bool JoinEach(const char* data, std::size_t words,
                                            std::uint64_t* starts, std::uint64_t* lasts,
                                            std::uint64_t* other) {
    std::uint64_t crBefore = 0;  // the last bit of the word before, as it was read
    std::uint64_t lone = 0;      // a CR without an LF after it, or an LF without a CR before it
    WordMarks marks = words > 0 ? kMarkWord(data) : WordMarks{};
    for (std::size_t w = 0; w < words; ++w) {
        const WordMarks next = w + 1 < words ? kMarkWord(data + 64 * (w + 1)) : WordMarks{};
        const std::uint64_t crs = marks.cr;
        const std::uint64_t lfs = marks.lf;
        const std::uint64_t lfAfter = (lfs >> 1) | (next.lf << 63);
        const std::uint64_t crLfs = (crs << 1) | crBefore;
        starts[w] = (crs | lfs) & ~(lfs & crLfs);
        lasts[w] = (crs | lfs) & ~(crs & lfAfter);
        other[w] = marks.other & ~(crs | lfs);
        lone |= lfs ^ crLfs;
        crBefore = crs >> 63;
        marks = next;
    }
    return (lone | crBefore) == 0;
}

// The marks of the bytes of a word from `shift` on.
constexpr std::uint64_t At(std::uint32_t marks, unsigned shift) {
    return std::uint64_t{marks} << shift;
}

// Byte by byte, for processors the others do not serve.
WordMarks MarkWordPlain(const char* bytes) {
    WordMarks marks;
    for (unsigned i = 0; i < 64; ++i) {
        marks.cr |= static_cast<std::uint64_t>(bytes[i] == '\r') << i;
        marks.lf |= static_cast<std::uint64_t>(bytes[i] == '\n') << i;
        marks.other |= static_cast<std::uint64_t>(bytes[i] < '0' || bytes[i] > '9') << i;
    }
    return marks;
}
void MarkPlain(const char* data, std::size_t words, std::uint64_t* cr, std::uint64_t* lf,
               std::uint64_t* other) {
    MarkEach<MarkWordPlain>(data, words, cr, lf, other);
}
bool JoinPlain(const char* data, std::size_t words, std::uint64_t* starts, std::uint64_t* lasts,
               std::uint64_t* other) {
    return JoinEach<MarkWordPlain>(data, words, starts, lasts, other);
}

#ifdef NUVARO_X86
// SSE2 is part of every x86-64 processor.
__attribute__((target("sse2"))) inline WordMarks MarkWordSse2(const char* data) {
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8('9');
    WordMarks marks;
    std::uint64_t digitMarks = 0;
    for (std::size_t part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
        // A digit is its own maximum with '0' and its own minimum with '9'.
        const __m128i digits = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(bytes, zero), bytes),
                                             _mm_cmpeq_epi8(_mm_min_epu8(bytes, nine), bytes));
        const auto shift = static_cast<unsigned>(16 * part);
        const auto marked = [&](__m128i bytesMarked) {
            return At(static_cast<std::uint16_t>(_mm_movemask_epi8(bytesMarked)), shift);
        };
        marks.cr |= marked(_mm_cmpeq_epi8(bytes, crs));
        marks.lf |= marked(_mm_cmpeq_epi8(bytes, lfs));
        digitMarks |= marked(digits);
    }
    marks.other = ~digitMarks;
    return marks;
}
__attribute__((target("sse2"))) void MarkSse2(const char* data, std::size_t words,
                                              std::uint64_t* cr, std::uint64_t* lf,
                                              std::uint64_t* other) {
    MarkEach<MarkWordSse2>(data, words, cr, lf, other);
}
__attribute__((target("sse2"))) bool JoinSse2(const char* data, std::size_t words,
                                              std::uint64_t* starts, std::uint64_t* lasts,
                                              std::uint64_t* other) {
    return JoinEach<MarkWordSse2>(data, words, starts, lasts, other);
}

__attribute__((target("avx2"))) inline WordMarks MarkWordAvx2(const char* data) {
    const __m256i crs = _mm256_set1_epi8('\r');
    const __m256i lfs = _mm256_set1_epi8('\n');
    const __m256i toTop = _mm256_set1_epi8(127 - '9');
    WordMarks marks;
    std::uint64_t digitMarks = 0;
    for (std::size_t half = 0; half < 2; ++half) {
        const __m256i bytes =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * half));
        // Moved up by 70, the digits alone are the bytes above 117, signed: those below '0'
        // stay below, and those above '9' wrap around below 0 or stay below 70.
        const __m256i digits =
            _mm256_cmpgt_epi8(_mm256_add_epi8(bytes, toTop), _mm256_set1_epi8(117));
        // Without a lambda, which would not be built for AVX2.
        const auto shift = static_cast<unsigned>(32 * half);
        marks.cr |= At(
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, crs))), shift);
        marks.lf |= At(
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, lfs))), shift);
        digitMarks |= At(static_cast<std::uint32_t>(_mm256_movemask_epi8(digits)), shift);
    }
    marks.other = ~digitMarks;
    return marks;
}
__attribute__((target("avx2"))) void MarkAvx2(const char* data, std::size_t words,
                                              std::uint64_t* cr, std::uint64_t* lf,
                                              std::uint64_t* other) {
    MarkEach<MarkWordAvx2>(data, words, cr, lf, other);
}
__attribute__((target("avx2"))) bool JoinAvx2(const char* data, std::size_t words,
                                              std::uint64_t* starts, std::uint64_t* lasts,
                                              std::uint64_t* other) {
    return JoinEach<MarkWordAvx2>(data, words, starts, lasts, other);
}
#endif

std::vector<LineEndSearch> AvailableSearches() {
    std::vector<LineEndSearch> searches{{"plain", MarkPlain, JoinPlain, false}};
#ifdef NUVARO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) searches.push_back({"sse2", MarkSse2, JoinSse2, false});
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
        searches.push_back({"avx2", MarkAvx2, JoinAvx2, true});
    }
#endif
    return searches;
}

}  // namespace

std::span<const LineEndSearch> LineEndSearches() {
    static const std::vector<LineEndSearch> searches = AvailableSearches();
    return searches;
}

const LineEndSearch& FastestLineEndSearch() {
    static const LineEndSearch& fastest = LineEndSearches().back();
    return fastest;
}

}  // namespace nuvaro
