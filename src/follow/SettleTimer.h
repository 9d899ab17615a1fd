// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/SettleRule.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velquin {

// Sets the timer of a watcher for when its settle rule has something due next, or stops it when
// nothing waits; `now` is the watcher's clock.
inline void scheduleNextDue(QTimer& timer, const SettleRule& rule, std::int64_t now)
{
    const auto next = rule.nextDue();
    if (!next) {
        timer.stop();
        return;
    }
    timer.start(int(std::clamp<std::int64_t>(*next - now, 0, std::numeric_limits<int>::max())));
}

}  // namespace velquin
