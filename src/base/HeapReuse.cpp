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
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace velquin
