#include "scale/file_io.h"

#include <algorithm>

namespace nuvaro {
namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

LineReader::LineReader(std::FILE* file) : m_file(file), m_buffer(new char[kBufferSize]) {}

bool LineReader::Fill() {
    m_pos = 0;
    m_end = std::fread(m_buffer.get(), 1, kBufferSize, m_file);
    if (m_end == 0 && std::ferror(m_file)) m_failed = true;
    return m_end > 0;
}

LineReader::Status LineReader::Next(std::string& line) {
    line.clear();
    bool readAny = false;
    for (;;) {
        if (m_pos == m_end && !Fill()) {
            if (m_failed) return Status::Error;
            return readAny ? Status::Line : Status::End;
        }
        const char* begin = m_buffer.get() + m_pos;
        const char* end = m_buffer.get() + m_end;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        if (line.size() + static_cast<std::size_t>(stop - begin) > kLongestLine) {
            return Status::TooLong;
        }
        line.append(begin, stop);
        readAny = true;
        if (stop == end) {
            m_pos = m_end;
            continue;
        }
        m_pos += static_cast<std::size_t>(stop - begin) + 1;
        if (*stop == '\r') {
            if (m_pos == m_end && !Fill() && m_failed) return Status::Error;
            if (m_pos < m_end && m_buffer[m_pos] == '\n') ++m_pos;
        }
        return Status::Line;
    }
}

}  // namespace nuvaro
