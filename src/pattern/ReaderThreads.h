// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/PatternReader.h"

#include <functional>
#include <string_view>
#include <thread>

// The threads of the pattern reader, open to tests: a process at its limit of threads must
// still read its file, on one thread.
namespace velquin::detail {

// Starts one helper thread; throws std::system_error when the system has none to give.
using StartThread = std::function<std::jthread(std::function<void()>)>;

// The real one.
std::jthread startThread(std::function<void()> work);

// readPattern on at most maxThreads threads, the helpers started through `start`.
PatternReadResult readPattern(std::string_view bytes, unsigned maxThreads, const StartThread& start);

}  // namespace velquin::detail
