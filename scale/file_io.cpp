#include "scale/file_io.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "scale/line_ends.h"

namespace nuvaro {
namespace {

// A small file is read into a buffer of its own size, but never one below this.
constexpr std::size_t kSmallestBlock = std::size_t{1} << 16;

constexpr std::size_t WholeWords(std::size_t bytes) { return (bytes + 63) / 64; }

}  // namespace

RecordReader::RecordReader(std::FILE* file, std::size_t sizeHint, const LineEndSearch& search)
    : m_file(file), m_markLineEnds(search.markLineEnds), m_bitInstructions(search.bitInstructions) {
    Allocate(kWord *
             WholeWords(std::clamp<std::size_t>(sizeHint, kSmallestBlock - 1, kBlockSize - 1) + 1));
}

void RecordReader::Allocate(std::size_t capacity) {
    // Nothing of the new room is read before it is written, but the bytes read so far, which
    // move in, and the word past the capacity: no more is cleared.
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity + kWord);
    if (m_buffer) std::memcpy(buffer.get(), m_buffer.get(), m_end);
    std::memset(buffer.get() + capacity, 0, kWord);
    m_buffer = std::move(buffer);
    const std::size_t words = capacity / kWord + 1;
    m_endStarts = std::make_unique_for_overwrite<std::uint64_t[]>(words);
    m_endLasts = std::make_unique_for_overwrite<std::uint64_t[]>(words);
    m_others = std::make_unique_for_overwrite<std::uint64_t[]>(words);
    m_capacity = capacity;
}

bool RecordReader::Refill() {
    if (m_atEnd) return false;
    // The record begun so far moves to the front; a buffer it fills wholly grows.
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    if (m_end == m_capacity) Allocate(m_capacity * 2);
    const std::size_t read = std::fread(m_buffer.get() + m_end, 1, m_capacity - m_end, m_file);
    m_end += read;
    if (read == 0) {
        m_atEnd = true;
        m_failed = std::ferror(m_file) != 0;
    }
    // The bytes after the end of the last word are no line ends; then every line end of the
    // block is marked in one pass. What follows the last byte is not read yet: it may be the LF
    // of a CR there, which is marked as no line end for now, as a blank.
    const std::size_t words = WholeWords(m_end);
    std::memset(m_buffer.get() + m_end, 0, kWord * words - m_end);
    char* const last =
        m_end > 0 && !m_atEnd && m_buffer[m_end - 1] == '\r' ? &m_buffer[m_end - 1] : nullptr;
    if (last) *last = ' ';
    m_crLfOnly =
        m_markLineEnds(m_buffer.get(), words, m_endStarts.get(), m_endLasts.get(), m_others.get());
    if (last) *last = '\r';
    m_everyCrLf = m_everyCrLf && m_crLfOnly;
    m_endStarts[words] = m_endLasts[words] = m_others[words] = 0;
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
template <bool kCrLf>
bool RecordReader::FindFar(Whole<kCrLf>& record) const {
    // No line of a record shorter than the longest line can be too long; a longer record is
    // split with care.
    const std::size_t begin = record.m_begin;
    const std::size_t end = std::min(m_end, begin + kLongestLine + 1);
    const auto take = [&](const std::uint64_t* marks, auto put) {
        std::size_t line = 0;
        for (std::size_t from = begin; from < end; from += kWord) {
            for (std::uint64_t bits = MarksFrom(marks, from); bits != 0; bits &= bits - 1) {
                put(line, from + static_cast<std::size_t>(std::countr_zero(bits)));
                if (++line == kFieldCount) return true;
            }
        }
        return false;
    };
    if (!take(m_endStarts.get(),
              [&](std::size_t line, std::size_t at) { record.m_ends[line] = at - begin; }) ||
        record.m_ends.back() > kLongestLine) {
        return false;
    }
    if constexpr (!kCrLf) {
        // The last byte of the last line end may lie beyond the longest record.
        return take(m_endLasts.get(), [&](std::size_t line, std::size_t at) {
            record.m_afters[line] = at + 1 - begin;
        });
    }
    return true;
}

template bool RecordReader::FindFar(Whole<true>& record) const;
template bool RecordReader::FindFar(Whole<false>& record) const;

template <bool kCrLf>
bool RecordReader::TakeWhole(Lines& lines) {
    Whole<kCrLf> record(*this, m_begin);
    if (m_begin >= m_end || !(FindNear(record) || FindFar(record))) return false;
    for (std::size_t i = 0; i < kFieldCount; ++i) lines[i] = record.Line(static_cast<Field>(i));
    m_begin = record.Next();
    return true;
}

RecordReader::Status RecordReader::Next(Lines& lines, std::size_t& linesRead) {
    if (m_begin == m_end && !Refill()) return Status::End;
    for (;;) {
        if (m_crLfOnly ? TakeWhole<true>(lines) : TakeWhole<false>(lines)) {
            linesRead = kFieldCount;
            return Status::Record;
        }
        // A record near the end of what was read, or with a long line, is split with care.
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
            lines[linesRead] = std::string_view(m_buffer.get() + position, end - position);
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
