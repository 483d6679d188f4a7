#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "scale/field.h"

namespace nuvaro {

/// @brief No value of a scale file comes near this; a longer line is a fault, so a file
/// without line ends (a link to /dev/zero, say) cannot fill the memory.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

/// @brief Reads a file a record of eleven lines at a time, in large blocks whose line ends are
/// all found at once when the block is read: the lines are views into the block, valid until
/// the next read. A line ends at CR LF, at a lone CR or at a lone LF; the last line may lack
/// its end, and a file that ends with a line end has no empty last line.
class RecordReader {
  public:
    enum class Status {
        Record,   // all eleven lines were read
        End,      // the file ended before the first line of a record
        Partial,  // the file ended inside a record; `lines` of them were read
        Error,    // reading failed at line `lines` of the record (from 0)
        TooLong,  // line `lines` of the record (from 0) is longer than kLongestLine
    };
    using Lines = std::array<std::string_view, kFieldCount>;

    /// `sizeHint`, the file's size where known, keeps the buffer of a small file small.
    explicit RecordReader(std::FILE* file, std::size_t sizeHint = SIZE_MAX);

    Status Next(Lines& lines, std::size_t& linesRead);

    /// Whether a line that Next handed out holds bytes that are no ASCII digits: none, one
    /// (then `first` is its place in the line) or more. A line longer than 64 bytes holds more.
    enum class NonDigits { None, One, More };
    NonDigits NonDigitsOf(std::string_view line, std::size_t& first) const {
        const std::size_t size = line.size();
        if (size == 0) return NonDigits::None;
        if (size > kWord) return NonDigits::More;
        const auto begin = static_cast<std::size_t>(line.data() - m_buffer.data());
        const std::size_t word = begin / kWord;
        const std::size_t offset = begin % kWord;
        std::uint64_t bits = m_nonDigits[word] >> offset;
        if (offset + size > kWord) bits |= m_nonDigits[word + 1] << (kWord - offset);
        if (size < kWord) bits &= (std::uint64_t{1} << size) - 1;
        if (bits == 0) return NonDigits::None;
        first = static_cast<std::size_t>(std::countr_zero(bits));
        return (bits & (bits - 1)) == 0 ? NonDigits::One : NonDigits::More;
    }

  private:
    static constexpr std::size_t kWord = 64;  // bytes a word of marks covers
    enum class LineEnd { Found, NeedMore, Missing };
    LineEnd FindLineEnd(std::size_t from, std::size_t& end, std::size_t& next) const;
    std::size_t NextMark(std::size_t from) const;
    std::size_t SplitWholeLines(Lines& lines, std::size_t& position) const;
    bool Refill();

    std::FILE* m_file;
    std::vector<char> m_buffer;  // whole words of 64 bytes
    // Bit i of word w is set when byte 64 * w + i of the bytes read is the first byte of a
    // line end, respectively its last byte (the same for a lone CR or LF).
    std::vector<std::uint64_t> m_endStarts;
    std::vector<std::uint64_t> m_endLasts;
    std::vector<std::uint64_t> m_nonDigits;  // the same for every byte that is no digit
    std::size_t m_begin = 0;                 // the first byte not yet handed out
    std::size_t m_end = 0;                   // the end of the bytes read
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace nuvaro
