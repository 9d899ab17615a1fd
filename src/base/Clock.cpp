// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/Clock.h"

#include <chrono>

namespace velquin {

namespace {

class SteadyClock final : public Clock {
public:
    std::int64_t nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const Clock& steadyClock()
{
    static const SteadyClock clock;
    return clock;
}

}  // namespace velquin
