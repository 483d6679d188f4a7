#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "scale/queries.h"

class QThreadPool;

namespace nuvaro {

/// @brief The scan of a level started as soon as its pick is taken, on a thread of its own,
/// so that it runs while the drop-down list that took the pick closes. A scan that the pick
/// does not take is dropped once the event that started it is over: no later pick can be shown
/// rows read before it. The pick scans on its own when the thread has not begun by then.
class LevelScanAhead {
  public:
    /// The scans run on a thread of their own, which `owner` holds and waits for when it goes;
    /// the owner also times the drop of a scan not taken.
    explicit LevelScanAhead(QObject* owner);

    /// Starts the scan of the job's level, unless the file is too big to hold a second level's
    /// rows beside the last one's for the time of the pick.
    void Start(const std::filesystem::path& file, std::int16_t job, std::int16_t level);

    /// Keeps the room of rows no longer needed for the rows of the next scan.
    void KeepRoom(LevelRows room) { m_room = std::make_shared<LevelRows>(std::move(room)); }

    /// The scan started for this file and level, waited for; none where another or none was
    /// started, or where it has not begun yet, which it then never does: the pick's own scan
    /// is as soon done.
    std::optional<QueryResult<LevelRows>> Take(const std::filesystem::path& file, std::int16_t job,
                                               std::int16_t level);

  private:
    struct Scan {
        std::filesystem::path file;
        std::int16_t job;
        std::int16_t level;
        std::shared_ptr<std::atomic<bool>> begun;
        std::future<QueryResult<LevelRows>> rows;

        bool Of(const std::filesystem::path& scanned, std::int16_t jobScanned,
                std::int16_t levelScanned) const {
            return file == scanned && job == jobScanned && level == levelScanned;
        }
    };

    // Drops the scan started, which does not begin once dropped.
    void Drop();

    QObject* m_owner;
    QThreadPool* m_thread;
    std::optional<Scan> m_scan;
    std::shared_ptr<LevelRows> m_room = std::make_shared<LevelRows>();
};

}  // namespace nuvaro
