// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Something in the program's start-up leaves the upper halves of the AVX
// registers in use (they were, when the first settings file was read).
// Until something clears them, every SSE instruction pays for a merge with
// them: reading a large settings file then takes about 30% longer
// (bench/vector_state_bench, "dirty" against "clean"). Reading therefore
// starts by clearing them, which costs nothing. Writing showed no
// difference, so it does not.

namespace kb {

inline void ClearUpperVectorState() {
#if defined(__x86_64__) && !defined(__AVX__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx")) {
        // Only the upper halves change; the clobbers keep the compiler from
        // relying on any vector register across it.
        __asm__ volatile("vzeroupper" ::
                             : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7",
                               "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14",
                               "xmm15");
    }
#endif
}

} // namespace kb
