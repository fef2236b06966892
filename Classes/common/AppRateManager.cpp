/*
 * Decides when the rating question may appear and records the answer. initialize must run first,
 * once, to bring the stored launch count, version and time stamp up to date; canShow then only
 * reads them, tryShow opens the dialog when it agrees, and the dialog reports back through
 * setRate.
 */
#include "common/AppRateManager.h"

#include "UXAssert.h"
#include "UXData.h"
#include "common/AppRateDialog.h"
#include "common/WallClock.h"
#include "components/BuildKeys.h"
#include "services/PlatformAgent.h"
#include "stage/base/Log.h"
#include "stage/platform/Application.h"

namespace kartoval {

AppRateManager& AppRateManager::getInstance() {
    static AppRateManager instance;
    return instance;
}

void AppRateManager::initialize() {
    initialize(PlatformAgent::getInstance().getVersionCode());
}

void AppRateManager::initialize(const std::string& currentVersion) {
    // A second call must not reach the count below, or one launch would be counted twice.
    if (initialized_) {
        UX_ASSERT_MSG(false, "the rating manager is initialised once");
        return;
    }
    unsigned count = ux::get<data::LaunchesSinceVersionChangeInfo>();
    const std::string seen = ux::get<data::RatedVersionInfo>();
    // Any difference counts as a new version, an older one included. After 7 launches of the
    // previous version the count drops to 0 here and is stored as 1 below.
    if (seen != currentVersion) {
        count = 0;
        ux::set<AppRateInfo>(AppRate::None);
        ux::set<data::RatingReferenceTimeInfo>(WallClock::now());
    }
    ++count;
    ux::set<data::RatedVersionInfo>(currentVersion);
    ux::set<data::LaunchesSinceVersionChangeInfo>(count);
    initialized_ = true;
}

bool AppRateManager::canShow() const {
    UX_ASSERT_MSG(initialized_, "canShow before the rating manager is initialised");
    const AppRate state = ux::get<AppRateInfo>();
    if (state == AppRate::Rated || state == AppRate::Declined) {
        return false;
    }
    if (ux::get<data::LaunchesSinceVersionChangeInfo>() < LaunchesBeforePrompt) {
        return false;
    }
    const long long elapsed = secondsSinceStamp();
    // At 100000 seconds the first wait of 86400 is over, but a reminder still has to reach 172800.
    return (state == AppRate::None && elapsed >= FirstWait) ||
           (state == AppRate::RemindLater && elapsed >= RemindWait);
}

void AppRateManager::tryShow() const {
    if (!canShow()) {
        return;
    }
    // If the dialog cannot be opened nothing is stored, so a later call can try again.
    if (AppRateDialog* dialog = AppRateDialog::openNode()) {
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
}

void AppRateManager::setRate(AppRate rate) const {
    UX_ASSERT_MSG(initialized_, "setRate before the rating manager is initialised");
    ux::set<AppRateInfo>(rate);
    // Rated and Declined leave the stamp alone, because canShow refuses both before it looks at
    // the time.
    if (rate == AppRate::Rated) {
        openUrl();
    } else if (rate == AppRate::RemindLater) {
        ux::set<data::RatingReferenceTimeInfo>(WallClock::now());
    }
}

void AppRateManager::openUrl() const {
    stage::Application::getInstance().openURL(getBuildLinks().storePage);
}

long long AppRateManager::secondsSinceStamp() const {
    const long long now = WallClock::now();
    const long long stamp = ux::get<data::RatingReferenceTimeInfo>();
    // The result stays negative and so fails both waits: a stamp 500 seconds ahead gives -500, and
    // the first wait ends 86900 seconds from now. The flag limits the warning to one per manager.
    if (stamp > now && !reportedFutureStamp_) {
        reportedFutureStamp_ = true;
        stage::logAt(stage::LogLevel::Warning,
                     "AppRateManager: the rating stamp lies in the future; the wait counts "
                     "from it");
    }
    return now - stamp;
}

} // namespace kartoval
