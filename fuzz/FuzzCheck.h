// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>

namespace velquin::fuzz {

// A broken promise ends the run, so that the fuzzer keeps the input that broke it.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace velquin::fuzz
