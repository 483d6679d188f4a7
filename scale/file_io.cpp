#include "scale/file_io.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nuvaro {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// A small file is read into a buffer of its own size, but never one below this.
constexpr std::size_t kSmallestBlock = std::size_t{1} << 16;
// Lines up to this long are looked through without memchr.
constexpr std::size_t kShortLine = 32;

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// The high bit of each byte of `bytes` that is a CR or an LF; the lowest such bit is exact (a
// borrow can only mark bytes above a true one).
constexpr std::uint64_t LineEndBytes(std::uint64_t bytes) {
    const auto zeroBytes = [](std::uint64_t v) {
        return (v - kEveryByte) & ~v & (kEveryByte << 7);
    };
    return zeroBytes(bytes ^ (kEveryByte * '\r')) | zeroBytes(bytes ^ (kEveryByte * '\n'));
}

// The place of the lowest marked byte, in memory order.
std::size_t LowestByte(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
    }
}

}  // namespace

RecordReader::RecordReader(std::FILE* file, std::size_t sizeHint)
    : m_file(file),
      m_buffer(std::clamp<std::size_t>(sizeHint, kSmallestBlock - 1, kBlockSize - 1) + 1) {}

bool RecordReader::Refill() {
    if (m_atEnd) return false;
    // The record begun so far moves to the front; a buffer it fills wholly grows.
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
    const std::size_t read =
        std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
    m_end += read;
    if (read == 0) {
        m_atEnd = true;
        m_failed = std::ferror(m_file) != 0;
    }
    m_nextCr = m_nextLf = 0;  // to be searched again
    return true;
}

RecordReader::LineEnd RecordReader::FindLineEnd(std::size_t from, std::size_t& end,
                                                std::size_t& next) {
    // Most lines are a few digits: eight bytes at a time looked through at once cost less than
    // two calls of memchr, which take the long lines.
    const char* data = m_buffer.data();
    const std::size_t shortEnd = std::min(m_end, from + kShortLine);
    end = from;
    for (; end + 8 <= shortEnd; end += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, data + end, 8);
        if (const std::uint64_t ends = LineEndBytes(bytes)) {
            end += LowestByte(ends);
            break;
        }
    }
    if (end + 8 > shortEnd) {
        while (end < shortEnd && data[end] != '\r' && data[end] != '\n') ++end;
    }
    if (end == shortEnd && end < m_end) {
        const auto search = [&](std::size_t& cached, char wanted) {
            if (cached >= from && (cached == m_end || data[cached] == wanted)) return;
            const void* found = std::memchr(data + from, wanted, m_end - from);
            cached =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : m_end;
        };
        search(m_nextCr, '\r');
        search(m_nextLf, '\n');
        end = std::min(m_nextCr, m_nextLf);
    }
    if (end == m_end) return m_atEnd ? LineEnd::Missing : LineEnd::NeedMore;
    next = end + 1;
    if (data[end] == '\r') {
        // Whether an LF follows is known only once the byte after the CR has been read.
        if (next == m_end && !m_atEnd) return LineEnd::NeedMore;
        if (next < m_end && data[next] == '\n') ++next;
    }
    return LineEnd::Found;
}

RecordReader::Status RecordReader::Next(Lines& lines, std::size_t& linesRead) {
    if (m_begin == m_end && !Refill()) return Status::End;
    for (;;) {
        std::size_t position = m_begin;
        bool needMore = false;
        for (linesRead = 0; linesRead < kFieldCount; ++linesRead) {
            std::size_t end = 0;
            std::size_t next = 0;
            const LineEnd found = FindLineEnd(position, end, next);
            if (found == LineEnd::NeedMore) {
                if (m_end - position > kLongestLine) return Status::TooLong;
                needMore = true;
                break;
            }
            if (found == LineEnd::Missing) {
                if (m_failed) return Status::Error;
                if (position == m_end) {  // no line left
                    m_begin = m_end;
                    return linesRead == 0 ? Status::End : Status::Partial;
                }
                end = next = m_end;  // the last line, without its end
            }
            if (end - position > kLongestLine) return Status::TooLong;
            lines[linesRead] = std::string_view(m_buffer.data() + position, end - position);
            position = next;
        }
        if (!needMore) {
            m_begin = position;
            return Status::Record;
        }
        // Read on and split the record again from its start: its lines may have moved.
        Refill();
    }
}

}  // namespace nuvaro
