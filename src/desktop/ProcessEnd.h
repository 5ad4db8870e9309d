// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a started program ended, and the last of what it printed.

#include <chrono>
#include <string>

namespace kb {

struct ProcessEnd {
    bool Signalled = false; // ended by a signal, not by exiting
    int Status = 0;         // its exit status, or the number of the signal
    // From its start to its end, as the desktop saw them.
    std::chrono::milliseconds RanFor{0};
    // The end of its standard output and error, as they came.
    std::string Output;
};

} // namespace kb
