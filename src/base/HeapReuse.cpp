#include "base/HeapReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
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
    if (std::getenv(kSettings) != nullptr || setenv(kSettings, "glibc.malloc.hugetlb=1", 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    unsetenv(kSettings);  // not started again: go on as started
#else
    (void)argv;
#endif
}

}  // namespace velquin
