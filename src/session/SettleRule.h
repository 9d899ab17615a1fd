// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

namespace velquin {

// How long a followed file must stay quiet before its change is reported.
inline constexpr std::int64_t kSettleMs = 200;
// The longest a change waits to be reported while the file keeps changing: a file rewritten
// several times a second is still drawn this often.
inline constexpr std::int64_t kLongestWaitMs = 1500;
// How long a file may stay incomplete before the window says so plainly.
inline constexpr std::int64_t kIncompleteAfterMs = 5000;

struct SettleTimes {
    std::int64_t settleMs = kSettleMs;
    std::int64_t longestWaitMs = kLongestWaitMs;
    std::int64_t incompleteAfterMs = kIncompleteAfterMs;
};

// When the changes of a followed file are reported, and when a file found incomplete is said to
// be so. It has no clock: the caller gives the time of each event in milliseconds, asks when
// something falls due next, and at that time asks what is due.
//
// - A burst of changes becomes one report once the file has been quiet for the settle time, or
//   once the burst's first change has waited the longest wait, whichever comes first. A file
//   that keeps changing is still reported that often, whatever state it is in.
// - The reader says what it found. After a report found incomplete, the next change is reported
//   a settle time after it even while the file keeps changing, until the file is said to be
//   incomplete; from then on at the usual pace.
// - A file found incomplete and not read whole since is said to be incomplete once the
//   incomplete delay has passed since it was first found so, once in each such stretch.
class SettleRule {
public:
    enum class Due { Nothing, Report, SayIncomplete };

    explicit SettleRule(SettleTimes times = {});

    // The file changed at `now`: a notice of the system, or its look differed from the last one.
    void changed(std::int64_t now);
    // The reader took the file last reported whole, or had no use for it.
    void read();
    // The reader found the file last reported incomplete, at `now`.
    void incomplete(std::int64_t now);
    // Forgets everything: another file is followed.
    void reset();

    // Whether changes wait to be reported.
    bool pending() const { return burstStart_.has_value(); }
    // Whether the report is due at `now`; the caller may look at the file once more first.
    bool reportDue(std::int64_t now) const;
    // What is due at `now`, taken as done; a report comes before saying incomplete. Ask again
    // until Nothing.
    Due due(std::int64_t now);
    // When something falls due next; none while nothing waits.
    std::optional<std::int64_t> nextDue() const;
    // Since when the file has been found incomplete; none once it has been read whole.
    std::optional<std::int64_t> incompleteSince() const { return incompleteSince_; }
    // Whether it has stayed incomplete for the incomplete delay at `now`.
    bool longIncomplete(std::int64_t now) const;

private:
    std::optional<std::int64_t> reportAt() const;
    std::optional<std::int64_t> sayIncompleteAt() const;

    SettleTimes times_;
    std::optional<std::int64_t> burstStart_;  // the first change not yet reported
    std::int64_t lastChange_ = 0;
    std::optional<std::int64_t> incompleteSince_;
    bool saidIncomplete_ = false;
};

}  // namespace velquin
