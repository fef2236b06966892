#pragma once

// When the daily reward may be offered, what it is worth, and whether a claim
// is due. The state is three stored values: the reset flag (35), the count of
// rewards claimed (36) and the time of the last claim (37, seconds since the
// epoch on the WallClock).
//
// The arithmetic is bounded: the time since the last claim is a 64-bit
// difference kept within [-1 day, 1 day] (a stamp further ahead than a day is
// damaged and is replaced by now, logged), and a negative day count counts
// as 0. Only one daily-reward dialog is open at a time, and a claim checks
// again that it is due, so no path pays twice. Main thread only.

namespace kartoval {

class DailyRewardManager {
public:
    static constexpr long long Day = 86400;
    static constexpr long long FirstReward = 50000;
    static constexpr long long MaxReward = 100000;

    static DailyRewardManager* getInstance();

    // Data id 35 set, or a full day since the last claim.
    bool canShow() const;
    // Opens the dialog when `canShow` and no daily-reward dialog is open;
    // true when it opened one.
    bool tryShow() const;
    // Opens the dialog whatever the reward's state, unless one is open.
    bool showDialog() const;

    // The reward of the claim after `days` claims.
    static long long rewardForDays(int days);
    // Seconds since the last claim, bounded as above (repairs a damaged stamp).
    static long long secondsSinceLastClaim();
    // The stored day count, 0 when negative.
    static int claimedDays();
    // A claim now would be paid: no claim yet in this streak, or a day passed.
    static bool isClaimDue();
};

} // namespace kartoval
