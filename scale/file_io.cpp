#include "scale/file_io.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "scale/line_ends.h"

namespace nuvaro {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// A small file is read into a buffer of its own size, but never one below this.
constexpr std::size_t kSmallestBlock = std::size_t{1} << 16;

constexpr std::size_t WholeWords(std::size_t bytes) { return (bytes + 63) / 64; }

}  // namespace

RecordReader::RecordReader(std::FILE* file, std::size_t sizeHint)
    : m_file(file),
      m_buffer(
          kWord *
          WholeWords(std::clamp<std::size_t>(sizeHint, kSmallestBlock - 1, kBlockSize - 1) + 1)) {}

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
    // The bytes after the end of the last word are no line ends; then every line end of the
    // block is marked in one pass.
    const std::size_t words = WholeWords(m_end);
    std::memset(m_buffer.data() + m_end, 0, kWord * words - m_end);
    m_endStarts.resize(m_buffer.size() / kWord);
    m_endLasts.resize(m_buffer.size() / kWord);
    m_nonDigits.resize(m_buffer.size() / kWord);
    FastestLineEndMarker()(m_buffer.data(), words, m_endStarts.data(), m_endLasts.data(),
                           m_nonDigits.data());
    MarkLineEnds(words, m_endStarts.data(), m_endLasts.data());
    if (!m_atEnd && m_end > 0) {
        // What follows the last byte is not read yet: it may be the LF of a CR.
        const std::uint64_t last = ~(std::uint64_t{1} << ((m_end - 1) % kWord));
        m_endStarts[(m_end - 1) / kWord] &= last;
        m_endLasts[(m_end - 1) / kWord] &= last;
    }
    return true;
}

std::size_t RecordReader::NextMark(std::size_t from) const {
    if (from >= m_end) return m_end;
    std::size_t word = from / kWord;
    std::uint64_t marks = m_endStarts[word] & (~std::uint64_t{0} << (from % kWord));
    const std::size_t lastWord = (m_end - 1) / kWord;
    while (marks == 0) {
        if (word == lastWord) return m_end;
        marks = m_endStarts[++word];
    }
    return word * kWord + static_cast<std::size_t>(std::countr_zero(marks));
}

RecordReader::LineEnd RecordReader::FindLineEnd(std::size_t from, std::size_t& end,
                                                std::size_t& next) const {
    end = NextMark(from);
    if (end == m_end) return m_atEnd ? LineEnd::Missing : LineEnd::NeedMore;
    next = end + 1;
    if (m_buffer[end] == '\r') {
        // Whether an LF follows is known only once the byte after the CR has been read.
        if (next == m_end && !m_atEnd) return LineEnd::NeedMore;
        if (next < m_end && m_buffer[next] == '\n') ++next;
    }
    return LineEnd::Found;
}
std::size_t RecordReader::SplitWholeLines(Lines& lines, std::size_t& position) const {
    // The common case, in locals the stores into `lines` cannot touch: the first and the last
    // byte of each line end are walked from mark to mark, without looking at the bytes. The
    // marks leave out a line end at the last byte read, which the next block may lengthen.
    const char* data = m_buffer.data();
    const std::uint64_t* starts = m_endStarts.data();
    const std::uint64_t* lasts = m_endLasts.data();
    const std::size_t words = WholeWords(m_end);
    const std::size_t begin = position;
    if (begin >= m_end) return 0;
    const std::uint64_t fromOn = ~std::uint64_t{0} << (begin % kWord);
    std::size_t startWord = begin / kWord;
    std::size_t lastWord = startWord;
    std::uint64_t startBits = starts[startWord] & fromOn;
    std::uint64_t lastBits = lasts[lastWord] & fromOn;
    std::size_t from = begin;
    std::size_t line = 0;
    const auto place = [](std::size_t word, std::uint64_t bits) {
        return word * kWord + static_cast<unsigned>(std::countr_zero(bits));
    };
    for (; line < kFieldCount; ++line) {
        // A line end has a last byte only where it has a first one.
        while (lastBits == 0) {
            if (++lastWord == words) return 0;
            lastBits = lasts[lastWord];
        }
        while (startBits == 0) startBits = starts[++startWord];
        const std::size_t lineEnd = place(startWord, startBits);
        lines[line] = std::string_view(data + from, lineEnd - from);
        from = place(lastWord, lastBits) + 1;
        startBits &= startBits - 1;
        lastBits &= lastBits - 1;
    }
    // No line of a record shorter than the longest line can be too long.
    if (from - begin > kLongestLine) return 0;
    position = from;
    return line;
}

RecordReader::Status RecordReader::Next(Lines& lines, std::size_t& linesRead) {
    if (m_begin == m_end && !Refill()) return Status::End;
    for (;;) {
        std::size_t position = m_begin;
        bool needMore = false;
        // The lines the quick split leaves, near the end of what was read, are split with care.
        for (linesRead = SplitWholeLines(lines, position); linesRead < kFieldCount; ++linesRead) {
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
