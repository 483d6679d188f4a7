/*
 * Hands out the records of a scale file one at a time, counting lines so that a fault can tell its
 * place. The constructor stores either an open fault or a reader over the open file; NextLines
 * then refills one shared record. A stored fault ends the scan for good.
 */
#include "scale/scale_scan.h"

#include <cstdint>
#include <system_error>
#include <utility>
#include <variant>

namespace nuvaro {

ScaleFileScan::ScaleFileScan(const std::filesystem::path& file) {
    auto opened = OpenRegularFile(file);
    if (const auto* fault = std::get_if<OpenFault>(&opened)) {
        switch (*fault) {
            case OpenFault::Missing:
                m_fault = ScanError{.fault = ScanFault::Missing};
                break;
            case OpenFault::CannotOpen:
                m_fault = ScanError{.fault = ScanFault::CannotOpen};
                break;
            case OpenFault::NotRegular:
                m_fault = ScanError{.fault = ScanFault::NotRegular};
                break;
        }
        return;
    }
    m_file = std::move(std::get<FilePtr>(opened));
    std::error_code unknownSize;
    const auto size = std::filesystem::file_size(file, unknownSize);
    // A size that cannot be learned does not fail the scan: the reader gets SIZE_MAX instead.
    m_reader.emplace(m_file.get(), unknownSize ? SIZE_MAX : static_cast<std::size_t>(size));
}

RawRecord* ScaleFileScan::NextLines() {
    if (!m_reader || m_fault) return nullptr;
    std::size_t linesRead = 0;
    const auto status = m_reader->Next(m_record.lines, linesRead);
    switch (status) {
        case RecordReader::Status::End:
            return nullptr;
        case RecordReader::Status::Partial:
            // Tells the record's first line and, counted from 0, its first missing field: cut
            // after 3 lines of the first record, line is 1 and field 3.
            m_fault = ScanError{.fault = ScanFault::IncompleteRecord,
                                .line = m_linesSoFar + 1,
                                .field = static_cast<Field>(linesRead),
                                .linesRead = linesRead};
            return nullptr;
        case RecordReader::Status::Error:
        case RecordReader::Status::TooLong:
            // Tells the failing line itself: after 3 lines of the first record, line is 4.
            m_fault =
                ScanError{.fault = status == RecordReader::Status::Error ? ScanFault::CannotRead
                                                                         : ScanFault::LineTooLong,
                          .line = m_linesSoFar + linesRead + 1,
                          .field = static_cast<Field>(linesRead)};
            return nullptr;
        case RecordReader::Status::Record:
            break;
    }
    // Set before the count moves past this record.
    m_record.firstLine = m_linesSoFar + 1;
    m_linesSoFar += kFieldCount;
    return &m_record;
}

}  // namespace nuvaro
