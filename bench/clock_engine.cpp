// SPDX-License-Identifier: GPL-3.0-or-later
// The engine of the Run-click benchmark: as soon as it runs, it writes the
// monotonic clock to "clock.fifo" in its working folder (the folder it is
// started in) and ends. Linked statically, so that the dynamic loader adds
// nothing before main().

#include <cstdio>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

int main() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld %ld\n",
                                     static_cast<long long>(now.tv_sec), now.tv_nsec);
    const int fifo = open("clock.fifo", O_WRONLY | O_NONBLOCK);
    if (fifo < 0) {
        return 1;
    }
    const bool written = write(fifo, line, static_cast<size_t>(length)) == length;
    close(fifo);
    return written ? 0 : 1;
}
