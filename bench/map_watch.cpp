// Times a program's start-up from outside, as a user waits for it: from its start to the moment
// the X server maps its first window; then waits until the program has used no processor time
// for a while, its event loop idle, and ends it. Prints the seconds to the map, the program's
// peak memory in kilobytes and the processor seconds it used until idle, every thread's.
// Needs DISPLAY and Linux's /proc; linked with libxcb alone.
//   map_watch PROGRAM [ARGUMENT...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The processor time every thread of the process has run, in nanoseconds, as the scheduler
// counts it.
unsigned long long RunTime(pid_t process) {
    unsigned long long total = 0;
    std::error_code gone;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        unsigned long long nanoseconds = 0;
        if (std::ifstream(task.path() / "schedstat") >> nanoseconds) total += nanoseconds;
    }
    return total;
}

// Waits until the process has run less than a tenth of a millisecond in 100 ms: its event loop
// waits for the next event. Gives up after ten seconds.
void WaitUntilIdle(pid_t process) {
    using namespace std::chrono_literals;
    constexpr unsigned long long kQuiet = 100'000;  // nanoseconds
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    unsigned long long before = RunTime(process);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        const unsigned long long now = RunTime(process);
        if (now - before < kQuiet) return;
        before = now;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: map_watch PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        std::fputs("map_watch: no X server\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection.get());
    // The server has the mask before the program starts.
    std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()),
                                        nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double seconds = -1;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection.get())) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    if (seconds >= 0) WaitUntilIdle(child);
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (seconds < 0) return 1;
    const auto processor = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    std::printf("%.6f %ld %.6f\n", seconds, usage.ru_maxrss,
                processor(usage.ru_utime) + processor(usage.ru_stime));
    return 0;
}
