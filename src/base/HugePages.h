// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

namespace velquin {

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes) with huge pages when
// they are first touched: a 10^6-point series then faults in a handful of times instead of
// thousands. Only a hint; does nothing where it is not supported.
void adviseHugePages(void* data, std::size_t bytes);

// Maps the whole pages inside [data, data + bytes) in one call, before they are first written: a
// fault for each page costs far more, above all in a virtual machine.
void populatePages(void* data, std::size_t bytes);

// Room for n elements, on huge pages where the block is large enough to hold one. Call it
// before the elements are written (resize, push_back), so that the first touch is on them.
template <class T>
void reserveOnHugePages(std::vector<T>& v, std::size_t n)
{
    v.reserve(n);
    adviseHugePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace velquin
