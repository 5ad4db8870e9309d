// SPDX-License-Identifier: GPL-3.0-or-later
// Times a program from its start until its first top-level window is mapped
// on the X server, and reads its peak memory once it has settled. No help
// from the program is needed, so the product and a bare Qt window are
// measured the same way.
//
//   window_timer RUNS SETTLE_MS -- PROGRAM [ARGS...]
//
// Prints one line per run: milliseconds to the window, peak RSS in KiB, and
// the window's size (WIDTHxHEIGHT, in pixels).

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

long PeakRssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Milliseconds from `start` until a top-level window is mapped, and that
// window in `window`; -1 when the program ends, or 30 s pass, without one.
double WaitForMap(xcb_connection_t* x, pid_t pid, std::chrono::steady_clock::time_point start,
                  xcb_window_t& window) {
    const auto deadline = start + std::chrono::seconds(30);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect;
            if (mapped) {
                window = map->window;
            }
            std::free(event);
            if (mapped) {
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 start)
                    .count();
            }
        }
        if (xcb_connection_has_error(x) || waitpid(pid, nullptr, WNOHANG) == pid ||
            std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        pollfd server{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&server, 1, 100);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: %s RUNS SETTLE_MS -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int settleMs = std::atoi(argv[2]);
    char** program = argv + 4;

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program[0], nullptr, nullptr, program, environ) != 0) {
            std::fprintf(stderr, "cannot start %s: %s\n", program[0], std::strerror(errno));
            return 1;
        }
        xcb_window_t window = 0;
        const double ms = WaitForMap(x, pid, start, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        const long peak = PeakRssKiB(pid);
        int width = 0;
        int height = 0;
        if (xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)) {
            width = geometry->width;
            height = geometry->height;
            std::free(geometry);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // Drop the unmap/destroy notices of this run before the next one starts.
        free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            std::free(event);
        }
        std::printf("%.2f %ld %dx%d\n", ms, peak, width, height);
        std::fflush(stdout);
    }
    xcb_disconnect(x);
    return 0;
}
