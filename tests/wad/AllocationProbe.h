// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Records the largest single allocation made through operator new while a
// probe lives, so that tests can show a file's claims never turn into memory.
// The replaced operators live in their own file: inlined into the tests, the
// compiler would take their malloc and free for a mismatch.

#include <cstddef>

namespace kb::test {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t Largest() const;
};

} // namespace kb::test
