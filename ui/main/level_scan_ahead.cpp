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

LevelScanAhead::LevelScanAhead(QObject* owner) : m_owner(owner), m_thread(new QThreadPool(owner)) {
    // Not the pool Qt shares out for drawing pictures, which a scan would hold up.
    m_thread->setMaxThreadCount(1);
}

void LevelScanAhead::Start(const std::filesystem::path& file, std::int16_t job,
                           std::int16_t level) {
    // The key that takes a pick may come to the list twice, as a shortcut and as a key.
    if (m_scan && m_scan->Of(file, job, level)) return;
    Drop();
    std::error_code unknownSize;
    const auto bytes = std::filesystem::file_size(file, unknownSize);
    if (unknownSize || bytes > kLargestAhead) return;
    auto rows = std::make_shared<std::promise<QueryResult<LevelRows>>>();
    auto begun = std::make_shared<std::atomic<bool>>(false);
    m_scan = Scan{file, job, level, begun, rows->get_future()};
    m_thread->start([rows, begun, file, job, level,
                     room = std::exchange(m_room, std::make_shared<LevelRows>())] {
        if (begun->exchange(true)) return;  // the pick came first
        try {
            rows->set_value(LevelRecords(file, job, level, std::move(*room)));
        } catch (...) {
            rows->set_exception(std::current_exception());
        }
    });
    QTimer::singleShot(0, m_owner, [this] { Drop(); });
}

std::optional<QueryResult<LevelRows>> LevelScanAhead::Take(const std::filesystem::path& file,
                                                           std::int16_t job, std::int16_t level) {
    std::optional<Scan> scan = std::exchange(m_scan, std::nullopt);
    if (!scan) return std::nullopt;
    // A scan that has not begun never will once it is claimed here.
    const bool begun = scan->begun->exchange(true);
    if (!begun || !scan->Of(file, job, level)) return std::nullopt;
    return scan->rows.get();
}

void LevelScanAhead::Drop() {
    if (m_scan) m_scan->begun->store(true);
    m_scan.reset();
}

}  // namespace nuvaro
