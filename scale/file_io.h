#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "system_calls.h"

namespace nuvaro {

/// @brief Reads a file line by line. A line ends at CR LF, at a lone CR or at a lone LF; the
/// last line may lack its end, and a file that ends with a line end has no empty last line.
class LineReader {
  public:
    enum class Status { Line, End, Error };

    explicit LineReader(std::FILE* file);

    /// Puts the next line, without its end, into `line`.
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
