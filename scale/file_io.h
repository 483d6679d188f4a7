#pragma once

#include <array>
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

/// @brief Reads a file a record of eleven lines at a time, in large blocks split with memchr:
/// the lines are views into the block, valid until the next read. A line ends at CR LF, at a
/// lone CR or at a lone LF; the last line may lack its end, and a file that ends with a line
/// end has no empty last line.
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

  private:
    enum class LineEnd { Found, NeedMore, Missing };
    LineEnd FindLineEnd(std::size_t from, std::size_t& end, std::size_t& next);
    bool Refill();

    std::FILE* m_file;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;  // the first byte not yet handed out
    std::size_t m_end = 0;    // the end of the bytes read
    // Where memchr last found the next CR and LF at or after a place; m_end when none is there.
    std::size_t m_nextCr = 0;
    std::size_t m_nextLf = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace nuvaro
