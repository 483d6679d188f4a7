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

/// @brief Writes the place of every set bit of `words` marks to `places`, in order, as
/// 64 * w + i for bit i of word w, and answers how many there are. Up to 16 places beyond the
/// last may be written over.
using MarkPlacer = std::size_t (*)(const std::uint64_t* marks, std::size_t words,
                                   std::uint32_t* places);

/// @brief How far a placer may write beyond the last place.
inline constexpr std::size_t kPlacesSlack = 16;

struct LineEndSearch {
    std::string_view name;
    LineEndMarker mark;
    MarkPlacer place;
};

/// @brief Every way of marking line ends this processor can run, the plain one first.
std::span<const LineEndSearch> LineEndSearches();

/// @brief The fastest of them, chosen once when the program first asks.
const LineEndSearch& FastestLineEndSearch();

/// @brief Turns the marks of CR and LF bytes into one mark per line end: `cr` into the first
/// byte of each (a CR, or an LF without a CR before it), `lf` into its last byte (an LF, or a
/// CR without an LF after it), and `other` into the bytes that are neither digits nor part of
/// a line end. No byte follows the last word. Answers whether every line end is a CR LF.
bool MarkLineEnds(std::size_t words, std::uint64_t* cr, std::uint64_t* lf, std::uint64_t* other);

}  // namespace nuvaro
