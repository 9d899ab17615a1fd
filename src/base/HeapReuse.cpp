// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/HeapReuse.h"

#if defined(__GLIBC__)
#include <cstdlib>
#include <string_view>

#include <malloc.h>
#include <unistd.h>
#endif

namespace velquin {

void reuseHeapBlocks()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(kHeapReuseBytes));
    mallopt(M_TRIM_THRESHOLD, int(kHeapReuseBytes));
    mallopt(M_ARENA_MAX, 1);
#endif
}

void restartWithHeapOnHugePages(char* argv[])
{
#if defined(__GLIBC__) && defined(__linux__)
    constexpr const char* kSettings = "GLIBC_TUNABLES";
    constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=1";
    if (const char* given = std::getenv(kSettings)) {
        // Started again: what this program starts (another program, a share of a batch) starts
        // with the system's usual heap.
        if (given == kHugePages)
            unsetenv(kSettings);
        return;
    }
    if (setenv(kSettings, kHugePages.data(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    unsetenv(kSettings);  // not started again: go on as started
#else
    (void)argv;
#endif
}

}  // namespace velquin
