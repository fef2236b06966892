#pragma once

// When to ask the user to rate the app. The prompt comes from the third
// launch of the installed version on: in the initial state once a day has
// passed since the version's first launch, after "remind me later" once two
// days have passed since that choice, and after rating or declining never
// again until the version changes. The rules live in four stored values:
// the version seen at the last launch (17), the launches of this version
// (22), the start of the waiting period (23, seconds since the epoch) and
// the rating state (24).
//
// Days count on the wall clock (WallClock). A stored stamp that lies in the
// future (a clock set back) keeps the prompt away until the wait has passed
// after that stamp; asking whether the prompt may come writes nothing.
// Main thread only.

#include "UXDataInfo.h"
#include "components/DataIds.h"

#include <string>

namespace kartoval {

// The rating state, stored as data id 24.
enum class AppRate : int {
    None = 0,
    Rated = 1,
    RemindLater = 2,
    Declined = 3,
};

using AppRateInfo = ux::DataInfo<data::RatingState, AppRate>;

class AppRateManager {
public:
    static constexpr long long FirstWait = 86400;
    static constexpr long long RemindWait = 172800;
    static constexpr unsigned LaunchesBeforePrompt = 3;

    static AppRateManager& getInstance();
    // A manager of its own; tests make one per simulated launch.
    AppRateManager() = default;
    AppRateManager(const AppRateManager&) = delete;
    AppRateManager& operator=(const AppRateManager&) = delete;

    // Once per process: counts this launch of the installed version (the
    // platform agent's version code), starting afresh on a new version.
    void initialize();
    void initialize(const std::string& currentVersion);
    bool canShow() const;
    // Opens the rating dialog when `canShow`.
    void tryShow() const;
    void setRate(AppRate rate) const;
    // The store page of the app, a build setting.
    void openUrl() const;

    bool isInitialized() const { return initialized_; }

private:
    // Seconds since the stamp of data id 23, below 0 for a stamp in the
    // future (logged once).
    long long secondsSinceStamp() const;

    bool initialized_ = false;
    mutable bool reportedFutureStamp_ = false;
};

} // namespace kartoval
