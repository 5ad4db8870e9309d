// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks a point of a window through the X server's test extension, as a
// mouse would, and times from the button's release to the moment the
// started engine (clock_engine) reads the clock, which it reports through a
// FIFO. The program under test needs no help, so Kestrelbay and a bare Qt
// button are measured the same way.
//
//   click_timer WINDOW X Y FIFO RUNS PAUSE_MS
//
// X and Y are in the window. Prints one line per click: milliseconds.

#include "FakeInput.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

using kb::bench::FakeInput;
using kb::bench::Sync;

namespace {

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s WINDOW X Y FIFO RUNS PAUSE_MS\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto x = static_cast<std::int16_t>(std::atoi(argv[2]));
    const auto y = static_cast<std::int16_t>(std::atoi(argv[3]));
    const int runs = std::atoi(argv[5]);
    const int pauseMs = std::atoi(argv[6]);

    // Read end first; the write end held here as well keeps the FIFO from
    // reporting a hang-up between two engines.
    const int fifo = open(argv[4], O_RDONLY | O_NONBLOCK);
    const int keepOpen = open(argv[4], O_WRONLY | O_NONBLOCK);
    if (fifo < 0 || keepOpen < 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[4], std::strerror(errno));
        return 1;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    if (!kb::bench::HasFakeInput(connection)) {
        std::fprintf(stderr, "the X server has no test extension\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, x, y), nullptr);
    if (at == nullptr) {
        std::fprintf(stderr, "no window %s\n", argv[1]);
        return 1;
    }
    FakeInput(connection, XCB_MOTION_NOTIFY, 0, screen->root, at->dst_x, at->dst_y);
    std::free(at);
    Sync(connection);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));

    for (int run = 0; run < runs; ++run) {
        FakeInput(connection, XCB_BUTTON_PRESS, 1, XCB_NONE, 0, 0);
        Sync(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the press is handled
        const double released = Now();
        FakeInput(connection, XCB_BUTTON_RELEASE, 1, XCB_NONE, 0, 0);
        xcb_flush(connection);

        pollfd wait{fifo, POLLIN, 0};
        if (poll(&wait, 1, 5000) != 1) {
            std::fprintf(stderr, "no engine started within 5 s\n");
            return 1;
        }
        char line[64] = {};
        const ssize_t got = read(fifo, line, sizeof line - 1);
        long long seconds = 0;
        long nanoseconds = 0;
        if (got <= 0 || std::sscanf(line, "%lld %ld", &seconds, &nanoseconds) != 2) {
            std::fprintf(stderr, "the engine's clock was unreadable\n");
            return 1;
        }
        const double started =
            static_cast<double>(seconds) * 1e3 + static_cast<double>(nanoseconds) / 1e6;
        std::printf("%.3f\n", started - released);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    xcb_disconnect(connection);
    close(keepOpen);
    close(fifo);
    return 0;
}
