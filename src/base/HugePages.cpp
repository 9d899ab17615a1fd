// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velquin {

namespace {

#if defined(__linux__)
// Gives the kernel `advice` for the whole pages of `pageSize` inside [data, data + bytes). A
// refusal only costs speed. The aligned start is an address within the buffer.
void adviseWholePages(void* data, std::size_t bytes, std::uintptr_t pageSize, int advice)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (begin + bytes) & ~(pageSize - 1);
    if (data != nullptr && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);  // NOLINT(performance-no-int-to-ptr)
}
#endif

}  // namespace

void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    adviseWholePages(data, bytes, std::uintptr_t(2) << 20, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void populatePages(void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    adviseWholePages(data, bytes, std::uintptr_t(4096), MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace velquin
