#include "base/HeapReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velquin {

void reuseHeapBlocks()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(kHeapReuseBytes));
    mallopt(M_TRIM_THRESHOLD, int(kHeapReuseBytes));
#endif
}

void releaseFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace velquin
