// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/SettleRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

using namespace velquin;
using Due = SettleRule::Due;

namespace {

// Stated here rather than taken from the defaults, so that the expected times below hold.
constexpr SettleTimes kTimes{.settleMs = 200, .longestWaitMs = 1500, .incompleteAfterMs = 5000};

struct Outcome {
    std::int64_t at;
    Due what;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << (o.what == Due::Report          ? "report@"
                   : o.what == Due::SayIncomplete ? "incomplete@"
                                                  : "nothing@")
               << o.at;
}

std::vector<std::int64_t> every(std::int64_t step, std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> times;
    for (std::int64_t t = from; t <= to; t += step)
        times.push_back(t);
    return times;
}

std::vector<Outcome> reports(const std::vector<std::int64_t>& times)
{
    std::vector<Outcome> out;
    for (std::int64_t t : times)
        out.push_back({t, Due::Report});
    return out;
}

// Drives the rule as the watcher does, up to `until`: each change at its time, and whatever
// falls due at its time; what is due at the time of a change is done before it. After each
// report the reader gives its verdict: `incompleteAt(t)` says whether the file reported at t
// was incomplete.
std::vector<Outcome> drive(const std::vector<std::int64_t>& changes,
                           const std::function<bool(std::int64_t)>& incompleteAt, std::int64_t until)
{
    SettleRule rule(kTimes);
    std::vector<Outcome> out;
    std::size_t next = 0;
    for (;;) {
        const auto due = rule.nextDue();
        if (next < changes.size() && (!due || changes[next] < *due)) {
            rule.changed(changes[next++]);
            continue;
        }
        if (!due || *due > until)
            return out;
        const std::int64_t now = *due;
        for (Due what; (what = rule.due(now)) != Due::Nothing;) {
            out.push_back({now, what});
            if (what == Due::Report) {
                if (incompleteAt(now))
                    rule.incomplete(now);
                else
                    rule.read();
            }
        }
        if (const auto again = rule.nextDue(); again && *again <= now) {
            ADD_FAILURE() << "something stays due at " << now;
            return out;
        }
    }
}

const auto kAlwaysComplete = [](std::int64_t) { return false; };
const auto kNeverComplete = [](std::int64_t) { return true; };

}  // namespace

TEST(SettleRule, WhenChangesAreReportedAndIncompleteFilesSaidSo)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> changes;
        std::function<bool(std::int64_t)> incompleteAt;
        std::vector<Outcome> expected;
    };
    std::vector<Outcome> neverComplete = reports(every(200, 1500, 6500));
    neverComplete.push_back({6500, Due::SayIncomplete});
    for (const std::int64_t t : {8000, 9500, 10100})
        neverComplete.push_back({t, Due::Report});

    const Case cases[] = {
        {"no change", {}, kAlwaysComplete, {}},
        {"one change, then quiet", {0}, kAlwaysComplete, reports({200})},
        {"a burst 5 ms apart", every(5, 0, 50), kAlwaysComplete, reports({250})},
        {"writes slower than the settle time", every(300, 0, 900), kAlwaysComplete, reports({200, 500, 800, 1100})},
        // Never quiet for a settle time: reported at the longest wait, and once quiet.
        {"writes every 100 ms for 5 s", every(100, 0, 4900), kAlwaysComplete, reports({1500, 3000, 4500, 5100})},
        {"found incomplete and left so", {0}, kNeverComplete, {{200, Due::Report}, {5200, Due::SayIncomplete}}},
        {"found incomplete, finished within the delay",
         {0, 1000},
         [](std::int64_t t) { return t < 1000; },
         reports({200, 1200})},
        // Caught mid-write at the longest wait: the next change is looked at a settle time later.
        {"incomplete at the longest wait", every(100, 0, 4900), [](std::int64_t t) { return t == 1500; },
         reports({1500, 1700, 3200, 4700, 5100})},
        // Looked at soon after each change until it is said incomplete, then at the usual pace.
        {"written for 10 s and never complete", every(100, 0, 9900), kNeverComplete, neverComplete},
        {"read whole after being said incomplete, then incomplete again",
         {0, 6000, 8000},
         [](std::int64_t t) { return t != 6200; },
         {{200, Due::Report},
          {5200, Due::SayIncomplete},
          {6200, Due::Report},
          {8200, Due::Report},
          {13200, Due::SayIncomplete}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Outcome> outcomes = drive(c.changes, c.incompleteAt, 20000);
        EXPECT_EQ(outcomes, c.expected);
        // Whatever the file does, no change waits longer than the longest wait for a report.
        for (const std::int64_t change : c.changes) {
            const auto reported = std::find_if(outcomes.begin(), outcomes.end(), [&](const Outcome& o) {
                return o.what == Due::Report && o.at > change;
            });
            ASSERT_NE(reported, outcomes.end()) << "change at " << change;
            EXPECT_LE(reported->at - change, kTimes.longestWaitMs) << "change at " << change;
        }
    }
}

TEST(SettleRule, SinceWhenAFileHasBeenIncomplete)
{
    SettleRule rule(kTimes);
    rule.changed(0);
    ASSERT_EQ(rule.due(200), Due::Report);
    EXPECT_EQ(rule.incompleteSince(), std::nullopt);
    rule.incomplete(200);
    EXPECT_EQ(rule.incompleteSince(), 200);
    EXPECT_FALSE(rule.longIncomplete(5199));
    EXPECT_TRUE(rule.longIncomplete(5200));
    // Found incomplete again later: still the same stretch.
    rule.incomplete(6000);
    EXPECT_EQ(rule.incompleteSince(), 200);
    rule.read();
    EXPECT_EQ(rule.incompleteSince(), std::nullopt);
    EXPECT_FALSE(rule.longIncomplete(20000));

    // Another file: nothing of the last one waits.
    rule.changed(21000);
    rule.incomplete(21000);
    rule.reset();
    EXPECT_FALSE(rule.pending());
    EXPECT_EQ(rule.nextDue(), std::nullopt);
    EXPECT_EQ(rule.incompleteSince(), std::nullopt);
}
