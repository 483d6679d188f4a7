#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nuvaro {

/// @brief Marks the CR, the LF and the bytes that are no digits among `words` * 64 bytes of
/// `data`: bit i of `cr[w]` is set when byte 64 * w + i is a CR, of `lf[w]` when it is an LF,
/// and of `other[w]` when it is no ASCII digit.
using LineEndMarker = void (*)(const char* data, std::size_t words, std::uint64_t* cr,
                               std::uint64_t* lf, std::uint64_t* other);

/// @brief Marks the line ends among `words` * 64 bytes of `data`, no byte after them: bit i of
/// `starts[w]` is set when byte 64 * w + i is the first byte of a line end (a CR, or an LF
/// without a CR before it), of `lasts[w]` when it is its last byte (an LF, or a CR without an
/// LF after it), and of `other[w]` when it is neither a digit nor part of a line end. Answers
/// whether every line end is a CR LF.
using LineEndJoiner = bool (*)(const char* data, std::size_t words, std::uint64_t* starts,
                               std::uint64_t* lasts, std::uint64_t* other);

struct LineEndSearch {
    std::string_view name;
    LineEndMarker mark;
    LineEndJoiner markLineEnds;
    bool bitInstructions;  // whether the processor has POPCNT, BMI1 and BMI2 too
};

/// @brief Builds a function for processors with POPCNT, BMI1 and BMI2, which count, clear and
/// shift bits with one instruction each, and what is inlined into it too; to be called only where
/// the search chosen has `bitInstructions`.
#if defined(__x86_64__) || defined(__i386__)
#define NUVARO_BIT_INSTRUCTIONS __attribute__((target("popcnt,bmi,bmi2")))
#else
#define NUVARO_BIT_INSTRUCTIONS
#endif

/// @brief Every way of marking line ends this processor can run, the plain one first.
std::span<const LineEndSearch> LineEndSearches();

/// @brief The fastest of them, chosen once when the program first asks.
const LineEndSearch& FastestLineEndSearch();

}  // namespace nuvaro
