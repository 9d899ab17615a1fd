// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace velquin {

// Below this size a freed block stays in the heap for the next allocation rather than going back
// to the system: reading a series allocates and frees the same few buffers for each of thousands
// of files, and a buffer mapped anew each time costs its page faults again (half the reading
// time of a 200 KB pattern). Larger blocks, such as a 10^6-point pattern's, are still mapped.
inline constexpr std::size_t kHeapReuseBytes = std::size_t(32) << 20;

// Keeps blocks up to kHeapReuseBytes in the heap, and up to that much free memory at its top; all
// threads share one heap, so that what a worker read and freed (a file's bytes) is used again by
// the thread that draws, instead of staying in a heap of the worker's own.
// Called once at the start of a program, before its threads start; does nothing where the C
// library has no such setting.
void reuseHeapBlocks();

// Starts the program again, with the same arguments, with its heap on huge pages (a setting the C
// library reads only as a program starts): a series of a thousand patterns then faults its memory
// in a few hundred steps instead of tens of thousands, which cost a quarter of its drawing. In the
// program started again, forgets the setting, so that what it starts starts as usual. Returns,
// changing nothing, when it cannot start again, and when the C library's settings are given
// already (then they are the user's).
void restartWithHeapOnHugePages(char* argv[]);

}  // namespace velquin
