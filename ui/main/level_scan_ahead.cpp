#include "ui/main/level_scan_ahead.h"

#include <QThreadPool>
#include <QTimer>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace nuvaro {
namespace {

// Above this, a level's rows read ahead beside the last level's could take more memory than
// the pick is worth waiting for: such a file is scanned once its last level's rows are gone.
constexpr std::uintmax_t kLargestAhead = std::uintmax_t{16} << 20;

}  // namespace

void LevelScanAhead::Start(const std::filesystem::path& file, std::int16_t job,
                           std::int16_t level) {
    // The key that takes a pick may come to the list twice, as a shortcut and as a key.
    if (m_scan && m_scan->Of(file, job, level)) return;
    std::error_code unknownSize;
    const auto bytes = std::filesystem::file_size(file, unknownSize);
    if (unknownSize || bytes > kLargestAhead) return;
    auto rows = std::make_shared<std::promise<QueryResult<LevelRows>>>();
    m_scan = Scan{file, job, level, rows->get_future()};
    QThreadPool::globalInstance()->start([rows, file, job, level] {
        try {
            rows->set_value(LevelRecords(file, job, level));
        } catch (...) {
            rows->set_exception(std::current_exception());
        }
    });
    QTimer::singleShot(0, m_owner, [this] { m_scan.reset(); });
}

std::optional<QueryResult<LevelRows>> LevelScanAhead::Take(const std::filesystem::path& file,
                                                           std::int16_t job, std::int16_t level) {
    std::optional<Scan> scan = std::exchange(m_scan, std::nullopt);
    if (!scan || !scan->Of(file, job, level)) return std::nullopt;
    return scan->rows.get();
}

}  // namespace nuvaro
