#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "scale/field.h"

namespace nuvaro {

/// @brief No value of a scale file comes near this; a longer line is a fault, so a file
/// without line ends (a link to /dev/zero, say) cannot fill the memory.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

/// @brief The bytes a file is read by at a time, unless a record is longer: small enough that
/// the block and its marks stay in the processor's nearest caches while the block is split.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 18;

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

    /// @brief The next record when it lies whole in the block read and none of its lines is
    /// too long: its lines are places in the block, found without looking at its bytes.
    /// `kCrLf` when every line end of the block is a CR LF.
    template <bool kCrLf>
    class Whole {
      public:
        Whole(const RecordReader& reader, std::size_t line, std::size_t begin)
            : m_reader(reader), m_ends(reader.m_ends.get() + line), m_begin(begin) {
            if constexpr (!kCrLf) m_lasts = reader.m_lasts.get() + line;
        }

        /// Where the field's line begins and ends in Bytes(), without its line end.
        std::size_t Begin(Field field) const {
            return field == Field::JobCode ? m_begin : After(IndexOf(field) - 1);
        }
        std::size_t End(Field field) const { return m_ends[IndexOf(field)]; }
        std::string_view Line(Field field) const {
            return {Bytes() + Begin(field), End(field) - Begin(field)};
        }
        /// Where the next record begins.
        std::size_t After() const { return After(kFieldCount - 1); }

        /// The block's bytes; 8 bytes from any place of a line may be loaded.
        const char* Bytes() const { return m_reader.m_buffer.data(); }

        /// The bytes from `from` up to `to`, at most 63, that are neither digits nor part of a
        /// line end: bit i for byte `from` + i.
        std::uint64_t Others(std::size_t from, std::size_t to) const {
            const std::uint64_t* others = m_reader.m_others.data() + from / kWord;
            const auto offset = static_cast<unsigned>(from % kWord);
            // The next word is shifted in two steps: by 64 when the offset is 0.
            const std::uint64_t bits = (others[0] >> offset) | ((others[1] << 1) << (63 - offset));
            return bits & ((std::uint64_t{1} << (to - from)) - 1);
        }

      private:
        std::size_t After(std::size_t line) const {
            if constexpr (kCrLf) {
                return std::size_t{m_ends[line]} + 2;
            } else {
                return std::size_t{m_lasts[line]} + 1;
            }
        }

        const RecordReader& m_reader;
        const std::uint32_t* m_ends;
        const std::uint32_t* m_lasts = nullptr;
        std::size_t m_begin;
    };

    /// @brief Passes over the whole records ahead for which `skip`, handed a Whole, answers
    /// true, and answers how many it passed over; it stops at the first it answers false for,
    /// and where a record is not whole, which Next then reads.
    template <typename Skip>
    std::size_t SkipWhile(Skip skip) {
        return m_crLfOnly ? SkipWholeWhile<true>(skip) : SkipWholeWhile<false>(skip);
    }

    Status Next(Lines& lines, std::size_t& linesRead);

    /// @brief Whether every line end of the bytes read so far is a CR LF.
    bool EveryLineEndCrLf() const { return m_everyCrLf; }

  private:
    static constexpr std::size_t kWord = 64;  // bytes a word of marks covers
    enum class LineEnd { Found, NeedMore, Missing };

    template <bool kCrLf, typename Skip>
    std::size_t SkipWholeWhile(Skip& skip) {
        std::size_t line = m_line;
        std::size_t begin = m_begin;
        std::size_t skipped = 0;
        while (line + kFieldCount <= m_lineEnds) {
            const Whole<kCrLf> record(*this, line, begin);
            if (record.End(Field::ExternalMandate) - begin > kLongestLine || !skip(record)) break;
            begin = record.After();
            line += kFieldCount;
            ++skipped;
        }
        m_line = line;
        m_begin = begin;
        return skipped;
    }
    template <bool kCrLf>
    bool TakeWhole(Lines& lines);
    LineEnd FindLineEnd(std::size_t from, std::size_t& end, std::size_t& next) const;
    std::size_t NextMark(std::size_t from) const;
    void Allocate(std::size_t capacity);
    bool Refill();

    std::FILE* m_file;
    std::size_t m_capacity = 0;  // whole words of 64 bytes to read into
    std::vector<char> m_buffer;  // the capacity and one word more, which is never read into
    // Bit i of word w is set when byte 64 * w + i of the bytes read is the first byte of a
    // line end, respectively its last byte (the same for a lone CR or LF), or neither a digit
    // nor part of a line end. A word more than the bytes read is 0.
    std::vector<std::uint64_t> m_endStarts;
    std::vector<std::uint64_t> m_endLasts;
    std::vector<std::uint64_t> m_others;
    // The places of the first bytes of the line ends, and of the last ones unless every line
    // end is a CR LF, so that a record is eleven places in a row.
    std::unique_ptr<std::uint32_t[]> m_ends;
    std::unique_ptr<std::uint32_t[]> m_lasts;
    std::size_t m_lineEnds = 0;  // line ends placed
    std::size_t m_line = 0;      // the first line end placed at or after m_begin
    bool m_crLfOnly = false;
    bool m_everyCrLf = true;  // m_crLfOnly of every block read
    std::size_t m_begin = 0;  // the first byte not yet handed out
    std::size_t m_end = 0;    // the end of the bytes read
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace nuvaro
