#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "scale/system_calls.h"

namespace nuvaro {

/// @brief No value of a scale file comes near this; a longer line is a fault, so a file
/// without line ends (a link to /dev/zero, say) cannot fill the memory.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

/// @brief Reads a file line by line. A line ends at CR LF, at a lone CR or at a lone LF; the
/// last line may lack its end, and a file that ends with a line end has no empty last line.
class LineReader {
  public:
    enum class Status { Line, End, Error, TooLong };

    explicit LineReader(std::FILE* file);

    /// Puts the next line, without its end, into `line`; a line longer than kLongestLine is
    /// TooLong, and the reader is then of no further use.
    Status Next(std::string& line);

  private:
    bool Fill();

    std::FILE* m_file;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_failed = false;
};

}  // namespace nuvaro
