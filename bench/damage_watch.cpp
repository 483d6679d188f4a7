/*
 * Times how long a window takes to redraw part of itself after a Return key. The constructor opens
 * a separate X connection, asks for damage reports and finds the key code. PressReturn empties the
 * event queue and starts a thread running Watch, which sends the key and reads reports until
 * drawing settles. The connection is used by one thread at a time, because PressReturn and the
 * destructor join the last one before touching it.
 */
#include "bench/damage_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <stdexcept>
#include <utility>

namespace nuvaro::bench {

struct DamageWatch::Connection {
    Display* display = nullptr;
    Damage damage = 0;
    // First event number the server gave the extension; XDamageNotify is an offset from it.
    int damageEvents = 0;
    KeyCode enter = 0;
};

DamageWatch::DamageWatch(unsigned long window) : m_connection(std::make_unique<Connection>()) {
    Connection& c = *m_connection;
    c.display = XOpenDisplay(nullptr);
    if (!c.display) throw std::runtime_error("no X server");
    int damageErrors = 0;
    int major = 0;
    int minor = 0;
    int testEvents = 0;
    int testErrors = 0;
    if (!XDamageQueryExtension(c.display, &c.damageEvents, &damageErrors) ||
        !XTestQueryExtension(c.display, &testEvents, &testErrors, &major, &minor)) {
        // The destructor does not run when the constructor throws, so the display is closed here.
        XCloseDisplay(c.display);
        throw std::runtime_error("the X server has no DAMAGE or no XTEST");
    }
    c.damage = XDamageCreate(c.display, window, XDamageReportRawRectangles);
    // The pointer, out of every window's way, moves no drop-down list's current item.
    Screen* screen = DefaultScreenOfDisplay(c.display);
    XWarpPointer(c.display, None, RootWindowOfScreen(screen), 0, 0, 0, 0, WidthOfScreen(screen) - 1,
                 HeightOfScreen(screen) - 1);
    c.enter = XKeysymToKeycode(c.display, XK_Return);
    XSync(c.display, False);
}

DamageWatch::~DamageWatch() {
    if (m_thread.joinable()) m_thread.join();
    XDamageDestroy(m_connection->display, m_connection->damage);
    XCloseDisplay(m_connection->display);
}

void DamageWatch::PressReturn(WatchedRect over, std::function<void()> finished) {
    if (m_thread.joinable()) m_thread.join();
    Connection& c = *m_connection;
    // What the window drew before the key is no part of the pick.
    XSync(c.display, False);
    while (XPending(c.display) > 0) {
        XEvent event;
        XNextEvent(c.display, &event);
    }
    m_finished = false;
    m_thread = std::thread([this, over, finished = std::move(finished)] { Watch(over, finished); });
}

// Waits for `finished` to return too, so it must not be called from inside it.
double DamageWatch::Seconds() {
    if (m_thread.joinable()) m_thread.join();
    return m_seconds;
}

void DamageWatch::Watch(WatchedRect over, const std::function<void()>& finished) {
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    Connection& c = *m_connection;
    const auto start = Clock::now();
    XTestFakeKeyEvent(c.display, c.enter, True, CurrentTime);
    XTestFakeKeyEvent(c.display, c.enter, False, CurrentTime);
    XFlush(c.display);
    bool damaged = false;
    auto last = start;
    for (;;) {
        // Emptied before poll, which sees the socket but not events Xlib has already queued.
        while (XPending(c.display) > 0) {
            XEvent event;
            XNextEvent(c.display, &event);
            if (event.type != c.damageEvents + XDamageNotify) continue;

            const XRectangle& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
            // Edges that merely touch do not count: with `over` at x 10 and width 20, an area
            // starting at x 30 is outside.
            if (area.x < over.x + over.width && over.x < area.x + area.width &&
                area.y < over.y + over.height && over.y < area.y + area.height) {
                damaged = true;
                last = Clock::now();
            }
        }
        // Each hit moves the deadline: damage at 40 ms and 90 ms ends the wait at 190 ms.
        const auto quietUntil = damaged ? last + 100ms : start + 2s;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(quietUntil - Clock::now());
        if (left.count() <= 0) break;
        pollfd server{.fd = ConnectionNumber(c.display), .events = POLLIN, .revents = 0};
        // The cast cuts fractions off, so 99.6 ms left becomes 99 and polls for up to 100.
        poll(&server, 1, static_cast<int>(left.count()) + 1);
    }
    m_seconds = damaged ? std::chrono::duration<double>(last - start).count() : -1;
    // Set after m_seconds, so whoever sees it true finds the result written.
    m_finished = true;
    finished();
}

}  // namespace nuvaro::bench
