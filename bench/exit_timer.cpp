// SPDX-License-Identifier: GPL-3.0-or-later
// Times a whole run of a program: from its start until its first top-level
// window is mapped on the X server, then from an Escape key sent through
// the server's test extension until the process has ended, and reads its
// peak memory over the whole run. No help from the program is needed.
//
//   exit_timer SETTLE_MS -- PROGRAM [ARGS...]
//
// Prints one line: milliseconds to the window, milliseconds from Escape to
// the end, peak RSS in KiB, the exit status.

#include "FakeInput.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

using kb::bench::FakeInput;
using kb::bench::Sync;

namespace {

// The key code that gives Escape, or 0.
std::uint8_t EscapeKeycode(xcb_connection_t* x) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    const std::uint8_t first = setup->min_keycode;
    const std::uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, first, count), nullptr);
    if (map == nullptr) {
        return 0;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    std::uint8_t found = 0;
    for (int key = 0; key < count && found == 0; ++key) {
        for (int level = 0; level < map->keysyms_per_keycode; ++level) {
            if (syms[key * map->keysyms_per_keycode + level] == 0xff1b) { // XK_Escape
                found = static_cast<std::uint8_t>(first + key);
                break;
            }
        }
    }
    std::free(map);
    return found;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The first top-level window mapped from now on, or 0 when the program ends,
// or 30 s pass, without one.
xcb_window_t WaitForMap(xcb_connection_t* x, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            xcb_window_t mapped = 0;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) {
                    mapped = map->window;
                }
            }
            std::free(event);
            if (mapped != 0) {
                return mapped;
            }
        }
        if (xcb_connection_has_error(x) || waitpid(pid, nullptr, WNOHANG | WNOWAIT) == pid ||
            std::chrono::steady_clock::now() > deadline) {
            return 0;
        }
        pollfd server{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&server, 1, 100);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s SETTLE_MS -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    char** program = argv + 3;

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    const std::uint8_t escape = EscapeKeycode(x);
    if (!kb::bench::HasFakeInput(x) || escape == 0) {
        std::fprintf(stderr, "the X server has no test extension or no Escape key\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program[0], nullptr, nullptr, program, environ) != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program[0], std::strerror(errno));
        return 1;
    }
    const xcb_window_t window = WaitForMap(x, pid);
    const double shown = Since(start);
    if (window == 0) {
        std::fprintf(stderr, "no window appeared\n");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    Sync(x);
    FakeInput(x, XCB_KEY_PRESS, escape);
    Sync(x);
    const auto pressed = std::chrono::steady_clock::now();
    FakeInput(x, XCB_KEY_RELEASE, escape);
    xcb_flush(x);

    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    const double exited = Since(pressed);
    xcb_disconnect(x);
    std::printf("%.2f %.2f %ld %d\n", shown, exited, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
