// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace velquin {

// Where waiting code reads the time: milliseconds that never go back. Only differences between
// two readings mean anything. Tests pass a clock that moves only when they say.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// The system's steady clock, which lives as long as the program.
const Clock& steadyClock();

}  // namespace velquin
