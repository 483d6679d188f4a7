#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "scale/field.h"
#include "scale/line_ends.h"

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
    /// `search` marks the line ends of each block; the fastest this processor runs unless a
    /// test asks for another.
    explicit RecordReader(std::FILE* file, std::size_t sizeHint = SIZE_MAX,
                          const LineEndSearch& search = FastestLineEndSearch());

    /// @brief The next record when it lies whole in the block read and none of its lines is
    /// too long: its line ends are found from the block's marks alone, without a look at its
    /// bytes. `kCrLf` when every line end of the block is a CR LF.
    template <bool kCrLf>
    class Whole {
      public:
        static constexpr bool kCrLfOnly = kCrLf;

        /// Where the field's line begins and ends from Bytes() on, without its line end.
        std::size_t Begin(Field field) const {
            return field == Field::JobCode ? 0 : After(IndexOf(field) - 1);
        }
        std::size_t End(Field field) const { return m_ends[IndexOf(field)]; }
        std::string_view Line(Field field) const {
            return {Bytes() + Begin(field), End(field) - Begin(field)};
        }

        /// The record's first byte; 16 bytes from any place of a line may be loaded.
        const char* Bytes() const { return m_bytes + m_begin; }

        /// The bytes from `from` up to `to`, at most 63 bytes on, among the first nine lines,
        /// which hold every key field, that are neither digits nor part of a line end: bit i
        /// for byte `from` + i.
        std::uint64_t Others(std::size_t from, std::size_t to) const {
            // The marks of a near record were taken when it was found.
            const std::uint64_t bits =
                m_near ? m_nearOthers >> from : MarksFrom(m_others, m_begin + from);
            return bits & ((std::uint64_t{1} << (to - from)) - 1);
        }

      private:
        friend class RecordReader;
        Whole(const RecordReader& reader, std::size_t begin)
            : m_bytes(reader.m_buffer.get()), m_others(reader.m_others.get()), m_begin(begin) {}

        std::size_t After(std::size_t line) const {
            if constexpr (kCrLf) {
                return m_ends[line] + 2;
            } else {
                return m_afters[line];
            }
        }
        // Where the next record begins in the block.
        std::size_t Next() const { return m_begin + After(kFieldCount - 1); }

        const char* m_bytes;
        const std::uint64_t* m_others;
        std::size_t m_begin;
        // Whether the record is near, as FindNear tells; then the marks of others from its
        // begin on.
        bool m_near = false;
        std::uint64_t m_nearOthers = 0;
        // The first byte of each line end, and the byte after each, from the record's first
        // byte on; set by the search.
        std::array<std::size_t, kFieldCount> m_ends;
        std::array<std::size_t, kCrLf ? 0 : kFieldCount> m_afters;
    };

    /// @brief Passes over the whole records ahead for which `skip`, handed a Whole, answers
    /// true, and answers how many it passed over; it stops at the first it answers false for,
    /// and where a record is not whole, which Next then reads.
    template <typename Skip>
    std::size_t SkipWhile(Skip skip) {
        if (m_bitInstructions) {
            return m_crLfOnly ? SkipCountingBits<true>(skip) : SkipCountingBits<false>(skip);
        }
        return m_crLfOnly ? SkipWholeWhile<true>(skip) : SkipWholeWhile<false>(skip);
    }

    Status Next(Lines& lines, std::size_t& linesRead);

    /// @brief Whether every line end of the bytes read so far is a CR LF.
    bool EveryLineEndCrLf() const { return m_everyCrLf; }

  private:
    static constexpr std::size_t kWord = 64;  // bytes a word of marks covers
    enum class LineEnd { Found, NeedMore, Missing };

    // The 64 marks from byte `from` on; `from` lies in the bytes read.
    static std::uint64_t MarksFrom(const std::uint64_t* marks, std::size_t from) {
        const std::uint64_t* words = marks + from / kWord;
        const auto offset = static_cast<unsigned>(from % kWord);
        // The next word is shifted in two steps: by 64 when the offset is 0.
        return (words[0] >> offset) | ((words[1] << 1) << (63 - offset));
    }

    // Inlined into each caller, so as to be built for its processor.
    template <bool kCrLf, typename Skip>
    [[gnu::always_inline]] std::size_t SkipWholeWhile(Skip& skip) {
        std::size_t begin = m_begin;
        std::size_t skipped = 0;
        while (begin < m_end) {
            // Two records, so that the near one, found without a call, lives in registers.
            Whole<kCrLf> record(*this, begin);
            if (FindNear(record)) {
                if (!skip(record)) break;
                begin = record.Next();
            } else {
                Whole<kCrLf> far(*this, begin);
                if (!FindFar(far) || !skip(far)) break;
                begin = far.Next();
            }
            ++skipped;
        }
        m_begin = begin;
        return skipped;
    }
    // The same, where the processor counts and clears bits with one instruction each: what
    // is inlined into it, the search for the line ends most of all, is built for that.
    template <bool kCrLf, typename Skip>
    NUVARO_BIT_INSTRUCTIONS std::size_t SkipCountingBits(Skip& skip) {
        return SkipWholeWhile<kCrLf>(skip);
    }

    // Finds the line ends of a near record, as most are, and answers whether it is one: the
    // first nine line ends, which end the key fields, are the first nine marks within 64
    // bytes from its begin, and the last two the first two from the tenth line's begin on;
    // each is taken one after the other without a branch.
    template <bool kCrLf>
    [[gnu::always_inline]] bool FindNear(Whole<kCrLf>& record) const {
        constexpr std::size_t kFirst = 9;
        const std::size_t begin = record.m_begin;
        const auto take = [&](std::size_t from, std::size_t line, std::size_t lines) {
            std::uint64_t starts = MarksFrom(m_endStarts.get(), begin + from);
            std::uint64_t lasts = kCrLf ? 0 : MarksFrom(m_endLasts.get(), begin + from);
            if (std::popcount(starts) < static_cast<int>(lines) ||
                (!kCrLf && std::popcount(lasts) < static_cast<int>(lines))) {
                return false;
            }
            for (const std::size_t end = line + lines; line < end; ++line) {
                record.m_ends[line] = from + FirstMark(starts);
                starts &= starts - 1;
                if constexpr (!kCrLf) {
                    record.m_afters[line] = from + FirstMark(lasts) + 1;
                    lasts &= lasts - 1;
                }
            }
            return true;
        };
        if (!take(0, 0, kFirst)) return false;
        const std::size_t second = record.After(kFirst - 1);
        if (begin + second >= m_end || !take(second, kFirst, kFieldCount - kFirst)) return false;
        record.m_near = true;
        record.m_nearOthers = MarksFrom(m_others.get(), begin);
        return true;
    }
    // The place of the lowest mark of marks that are not all 0.
    static std::size_t FirstMark(std::uint64_t marks) {
        return static_cast<std::size_t>(__builtin_ctzll(marks));
    }
    // Finds the line ends of any other record whose bytes were read, word after word, and
    // answers whether it is whole and shorter than the longest line.
    template <bool kCrLf>
    bool FindFar(Whole<kCrLf>& record) const;

    template <bool kCrLf>
    bool TakeWhole(Lines& lines);
    LineEnd FindLineEnd(std::size_t from, std::size_t& end, std::size_t& next) const;
    std::size_t NextMark(std::size_t from) const;
    void Allocate(std::size_t capacity);
    bool Refill();

    std::FILE* m_file;
    LineEndJoiner m_markLineEnds;
    bool m_bitInstructions;
    std::size_t m_capacity = 0;  // whole words of 64 bytes to read into
    // The capacity and one word more, which is never read into but may be loaded: zeros.
    std::unique_ptr<char[]> m_buffer;
    // Bit i of word w is set when byte 64 * w + i of the bytes read is the first byte of a
    // line end, respectively its last byte (the same for a lone CR or LF), or neither a digit
    // nor part of a line end. A word more than the bytes read is 0.
    std::unique_ptr<std::uint64_t[]> m_endStarts;
    std::unique_ptr<std::uint64_t[]> m_endLasts;
    std::unique_ptr<std::uint64_t[]> m_others;
    bool m_crLfOnly = false;
    bool m_everyCrLf = true;  // m_crLfOnly of every block read
    std::size_t m_begin = 0;  // the first byte not yet handed out
    std::size_t m_end = 0;    // the end of the bytes read
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace nuvaro
