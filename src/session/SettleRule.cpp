// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/SettleRule.h"

#include <algorithm>

namespace velquin {

// Turns the times of file changes and the reader's verdicts into due times. The events set or
// clear timestamps, and each question works out its answer afresh from them, so nothing needs
// rescheduling when another change comes in. Only due() marks an item as done; the other questions
// leave the state alone.
SettleRule::SettleRule(SettleTimes times) : times_(times) {}

void SettleRule::changed(std::int64_t now)
{
    if (!burstStart_)
        burstStart_ = now;
    lastChange_ = now;
}

void SettleRule::read()
{
    incompleteSince_.reset();
    saidIncomplete_ = false;
}

void SettleRule::incomplete(std::int64_t now)
{
    // The first time is kept through repeated verdicts, so a retry does not push the delay back.
    if (!incompleteSince_) {
        incompleteSince_ = now;
        saidIncomplete_ = false;
    }
}

void SettleRule::reset()
{
    *this = SettleRule(times_);
}

std::optional<std::int64_t> SettleRule::reportAt() const
{
    if (!burstStart_)
        return {};
    // A file just found incomplete is probably being finished: look again soon.
    const bool retrying = incompleteSince_ && !saidIncomplete_;
    const std::int64_t longest = retrying ? times_.settleMs : times_.longestWaitMs;
    // With the default times, changes at 0 and 150 fall due at 350, or at 200 while retrying.
    return std::min(lastChange_ + times_.settleMs, *burstStart_ + longest);
}

std::optional<std::int64_t> SettleRule::sayIncompleteAt() const
{
    if (!incompleteSince_ || saidIncomplete_)
        return {};
    return *incompleteSince_ + times_.incompleteAfterMs;
}

bool SettleRule::reportDue(std::int64_t now) const
{
    const auto at = reportAt();
    return at && *at <= now;
}

SettleRule::Due SettleRule::due(std::int64_t now)
{
    if (reportDue(now)) {
        burstStart_.reset();
        return Due::Report;
    }
    if (const auto at = sayIncompleteAt(); at && *at <= now) {
        // This also ends the quick retries in reportAt().
        saidIncomplete_ = true;
        return Due::SayIncomplete;
    }
    return Due::Nothing;
}

std::optional<std::int64_t> SettleRule::nextDue() const
{
    const auto report = reportAt();
    const auto say = sayIncompleteAt();
    if (report && say)
        return std::min(*report, *say);
    return report ? report : say;
}

bool SettleRule::longIncomplete(std::int64_t now) const
{
    return incompleteSince_ && now >= *incompleteSince_ + times_.incompleteAfterMs;
}

}  // namespace velquin
