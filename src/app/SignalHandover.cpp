// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignalHandover.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace kb {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// The handler can reach nothing but what is static. [0] is written by the
// handler, [1] read by the event loop; -1 while no instance exists.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[kSignals.size()];

void OnSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // Non-blocking: when the socket is full, a signal is waiting already.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[0], &byte, 1);
    errno = saved;
}

} // namespace

SignalHandover::SignalHandover(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        std::perror("kestrelbay: socketpair");
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Read(); });

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

SignalHandover::~SignalHandover() {
    if (pipeEnds[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
    notifier_.reset();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalHandover::Read() {
    std::array<char, 64> bytes{};
    bool any = false;
    while (read(pipeEnds[1], bytes.data(), bytes.size()) > 0) {
        any = true;
    }
    if (any && onSignal_) {
        onSignal_();
    }
}

} // namespace kb
