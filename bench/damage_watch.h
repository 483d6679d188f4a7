#pragma once

// A pick timed from outside the program, as the X server sees it: a key sent by XTEST, and the
// damage the program's drawing then does to a rectangle of its window. Kept apart from Qt's
// headers, which Xlib's macros would break. Needs DISPLAY; linked with Xlib, XTest and Xdamage.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace nuvaro::bench {

struct WatchedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DamageWatch {
  public:
    /// Watches the X window `window` on its own connection to the X server of DISPLAY.
    explicit DamageWatch(unsigned long window);
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;
    ~DamageWatch();

    /// Sends a press and a release of Return, then waits on a thread of its own until 100 ms
    /// have passed without damage over `over` (in the window's pixels) since the last; then
    /// calls `finished` on that thread.
    void PressReturn(WatchedRect over, std::function<void()> finished);
    /// Whether the wait has ended.
    bool Finished() const { return m_finished; }
    /// The seconds from the key to the last damage over the rectangle, once Finished; negative
    /// when none came within two seconds.
    double Seconds();

  private:
    void Watch(WatchedRect over, const std::function<void()>& finished);

    struct Connection;
    std::unique_ptr<Connection> m_connection;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    double m_seconds = -1;
};

}  // namespace nuvaro::bench
