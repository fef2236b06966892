// The rating rules over launches and virtual days: the store is launched
// again for every launch of the app (reading the save file), the wall clock
// is virtual, and each launch has a rating manager of its own.

#include "../storage/PreferencesFixture.h"
#include "UXData.h"
#include "common/AppRateManager.h"
#include "common/WallClock.h"
#include "services/PlatformAgent.h"
#include "stage/base/Log.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/plugin/JavaSide.h"
#include "stage/plugin/PluginManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kartoval::AppRate;
using kartoval::AppRateManager;
namespace data = kartoval::data;

constexpr long long kHour = 3600;
constexpr long long kDay = 86400;
// The first launch's moment on the virtual clock.
constexpr long long kStart = 1'800'000'000;

class AppRateRules : public gametest::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        virtualNow = kStart;
        kartoval::WallClock::setSource([this] { return virtualNow; });
    }
    void TearDown() override {
        kartoval::WallClock::setSource(nullptr);
        manager.reset();
        PreferencesTest::TearDown();
    }

    // One more launch of the app with that version, at the current moment.
    void launchApp(const std::string& version = "7") {
        launch();
        manager = std::make_unique<AppRateManager>();
        manager->initialize(version);
    }
    void launchApp(int times, const std::string& version) {
        for (int i = 0; i < times; ++i) {
            launchApp(version);
        }
    }
    // A new process with the clock at `seconds` after the start.
    void at(long long seconds) {
        virtualNow = kStart + seconds;
        kartoval::WallClock::setSource([this] { return virtualNow; });
    }

    long long virtualNow = kStart;
    std::unique_ptr<AppRateManager> manager;
};

TEST_F(AppRateRules, TheFirstLaunchOfAVersionStartsItsCount) {
    launchApp("7");
    EXPECT_EQ(ux::get<data::LaunchesSinceVersionChangeInfo>(), 1u);
    EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), AppRate::None);
    EXPECT_EQ(ux::get<data::RatingReferenceTimeInfo>(), kStart);
    EXPECT_EQ(ux::get<data::RatedVersionInfo>(), "7");
    EXPECT_FALSE(manager->canShow());
}

// Launches of one version, all at the start, then the prompt asked for
// some hours later in the initial state.
TEST_F(AppRateRules, TheLaunchAndDayRulesOfTheInitialState) {
    struct Case {
        int launches;
        long long hoursLater;
        bool shows;
    };
    const Case cases[] = {
        {1, 0, false}, {1, 24, false}, {2, 48, false},      {3, 0, false},       {3, 23, false},
        {3, 24, true}, {4, 25, true},  {10, 24 * 30, true}, {2, 24 * 30, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << each.launches << " launches, " << each.hoursLater << " h later");
        TearDown();
        SetUp();
        launchApp(each.launches, "7");
        at(each.hoursLater * kHour);
        EXPECT_EQ(manager->canShow(), each.shows);
    }
}

TEST_F(AppRateRules, RemindLaterWaitsTwoDaysFromThePress) {
    launchApp(3, "7");
    at(30 * kHour);
    ASSERT_TRUE(manager->canShow());
    manager->setRate(AppRate::RemindLater);
    EXPECT_EQ(ux::get<data::RatingReferenceTimeInfo>(), kStart + 30 * kHour);
    struct Case {
        long long hoursAfterPress;
        bool shows;
    };
    for (const Case each :
         {Case{0, false}, Case{24, false}, Case{47, false}, Case{48, true}, Case{24 * 9, true}}) {
        at((30 + each.hoursAfterPress) * kHour);
        launchApp("7"); // the answer is remembered across launches
        EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), AppRate::RemindLater);
        EXPECT_EQ(manager->canShow(), each.shows) << each.hoursAfterPress << " h after the press";
    }
}

TEST_F(AppRateRules, RemindLaterAfterANewVersionNeedsItsThirdLaunch) {
    launchApp(3, "7");
    at(2 * kDay);
    manager->setRate(AppRate::RemindLater);
    at(10 * kDay);
    launchApp("8"); // a new version starts afresh: state 0, one launch
    EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), AppRate::None);
    EXPECT_FALSE(manager->canShow());
    launchApp("8");
    at(11 * kDay);
    EXPECT_FALSE(manager->canShow());
    launchApp("8");
    EXPECT_TRUE(manager->canShow());
}

TEST_F(AppRateRules, RatedOrDeclinedNeverAsksAgainUntilTheVersionChanges) {
    for (const AppRate answer : {AppRate::Rated, AppRate::Declined}) {
        SCOPED_TRACE(static_cast<int>(answer));
        TearDown();
        SetUp();
        launchApp(3, "7");
        at(kDay);
        ASSERT_TRUE(manager->canShow());
        manager->setRate(answer);
        at(400 * kDay);
        launchApp(5, "7");
        EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), answer);
        EXPECT_FALSE(manager->canShow());

        launchApp(3, "8");
        EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), AppRate::None);
        EXPECT_EQ(ux::get<data::LaunchesSinceVersionChangeInfo>(), 3u);
        EXPECT_FALSE(manager->canShow());
        at(401 * kDay);
        EXPECT_TRUE(manager->canShow());
    }
}

// A clock set back after the stamp was taken: the stamp stays, and the
// prompt waits until the wait has passed after it. Asking writes nothing.
TEST_F(AppRateRules, AStampInTheFutureKeepsThePromptAwayUntilTheWaitAfterIt) {
    struct Case {
        AppRate state;
        long long wait;
    };
    for (const Case& each : {Case{AppRate::None, kDay}, Case{AppRate::RemindLater, 2 * kDay}}) {
        SCOPED_TRACE(static_cast<int>(each.state));
        at(0);
        launchApp(3, "7");
        ux::set<kartoval::AppRateInfo>(each.state);
        const long long stamp = kStart + 5 * kDay;
        ux::set<data::RatingReferenceTimeInfo>(stamp);
        const std::string file = fileText();
        at(2 * kDay);
        stage::LogCapture log;
        EXPECT_FALSE(manager->canShow());
        EXPECT_TRUE(log.contains("future"));
        EXPECT_EQ(ux::get<data::RatingReferenceTimeInfo>(), stamp);
        EXPECT_EQ(fileText(), file) << "a query writes nothing";
        at(5 * kDay + each.wait - 1);
        EXPECT_FALSE(manager->canShow());
        at(5 * kDay + each.wait);
        EXPECT_TRUE(manager->canShow());
        EXPECT_EQ(fileText(), file);
    }
}

TEST_F(AppRateRules, TheWallClockNeverRunsBackWithinARun) {
    launchApp(3, "7");
    at(kDay);
    EXPECT_TRUE(manager->canShow());
    virtualNow = kStart; // the system clock set back a day while the app runs
    EXPECT_EQ(kartoval::WallClock::now(), kStart + kDay);
    EXPECT_TRUE(manager->canShow());
}

TEST_F(AppRateRules, ASecondInitializeChangesNothing) {
    launchApp("7");
    stage::LogCapture log;
    manager->initialize("8");
    EXPECT_EQ(ux::get<data::RatedVersionInfo>(), "7");
    EXPECT_EQ(ux::get<data::LaunchesSinceVersionChangeInfo>(), 1u);
    EXPECT_FALSE(log.lines().empty());
}

// On the desktop the platform's stand-in answers a version code, so the
// first launch records it and the rules can run at all.
TEST_F(AppRateRules, TheDesktopVersionCodeIsNotEmptyOnAFirstLaunch) {
    const auto javaSide = stage::DesktopJavaSide::install();
    const std::string version = kartoval::PlatformAgent::getInstance().getVersionCode();
    EXPECT_FALSE(version.empty());
    launch();
    manager = std::make_unique<AppRateManager>();
    manager->initialize();
    EXPECT_EQ(ux::get<data::RatedVersionInfo>(), version);
    EXPECT_EQ(ux::get<data::LaunchesSinceVersionChangeInfo>(), 1u);
    stage::PluginManager::end();
    stage::setJavaSide(nullptr);
}

} // namespace
