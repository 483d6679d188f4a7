#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "scale/file_io.h"
#include "scale/scale_file.h"
#include "scale/system_calls.h"

namespace nuvaro {

/// @brief One pass over a scale file in file order that is asked for each record in turn, so
/// that two files can be read side by side; the scans of scale_file.h are made of it.
class ScaleFileScan {
  public:
    explicit ScaleFileScan(const std::filesystem::path& file);

    /// @brief Passes over the whole records ahead that `skip` answers true for, as
    /// RecordReader::SkipWhile does.
    template <typename Skip>
    void SkipWhile(Skip skip) {
        if (m_reader && !m_fault) m_linesSoFar += kFieldCount * m_reader->SkipWhile(skip);
    }

    /// @brief The next record, its lines and first line set and its key fields not yet read,
    /// valid until the next call; null where the file ends, or where a fault of the file
    /// itself ends the scan (Fault tells it).
    RawRecord* NextLines();

    /// @brief The fault that ended the scan: the file could not be opened or read, a line is
    /// too long, the last record is cut short.
    const std::optional<ScanError>& Fault() const { return m_fault; }

    /// @brief Whether every line end read so far is a CR LF.
    bool EveryLineEndCrLf() const { return m_reader && m_reader->EveryLineEndCrLf(); }

  private:
    FilePtr m_file;
    std::optional<RecordReader> m_reader;
    RawRecord m_record;
    std::size_t m_linesSoFar = 0;
    std::optional<ScanError> m_fault;
};

}  // namespace nuvaro
