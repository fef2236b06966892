// The locator's slots, fallbacks and replacements; the null services and the
// factories.

#include "services/AdsBuilder.h"
#include "services/AnalyticsFactory.h"
#include "services/AudioFactory.h"
#include "services/ConfigFactory.h"
#include "services/GoogleAds.h"
#include "services/GoogleAnalytics.h"
#include "services/MessageFactory.h"
#include "services/NullAds.h"
#include "services/NullAudio.h"
#include "services/NullConfig.h"
#include "services/ServiceLocator.h"
#include "services/UnityAds.h"
#include "stage/base/Log.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kartoval::AdsBuilder;
using kartoval::ServiceLocator;

// Every slot empty before and after each test.
class Locator : public ::testing::Test {
protected:
    // The locator's slots are static and outlive a test, so they are emptied on both sides: a
    // service left by one test would otherwise be answered to the next.
    void SetUp() override { emptyAll(); }
    void TearDown() override { emptyAll(); }
    static void emptyAll() {
        // This one call covers the default slot and both network slots, AdMob and Unity.
        ServiceLocator::deregisterAds();
        ServiceLocator::deregisterAnalytics();
        ServiceLocator::deregisterAudio();
        ServiceLocator::deregisterConfig();
        ServiceLocator::deregisterMessage();
    }
};

// Counts its own destruction, so a test sees a replaced service go.
class CountedAds : public kartoval::NullAds {
public:
    // The counter is a reference to a local of the test body, and the destructor writes to it. A
    // test therefore has to deregister the service before it returns; TearDown runs when that
    // local is already gone.
    explicit CountedAds(int& destroyed) : destroyed_(destroyed) {}
    ~CountedAds() override { ++destroyed_; }
    // The mark that tells this double from a fallback: NullAds answers false here, so one call
    // shows which of the two a slot holds.
    bool hasInterstitialAd() const override { return true; }

private:
    int& destroyed_;
};

class CountedAudio : public kartoval::NullAudio {
public:
    explicit CountedAudio(int& destroyed) : destroyed_(destroyed) {}
    ~CountedAudio() override { ++destroyed_; }

private:
    int& destroyed_;
};

// Writes every report it hears into a shared journal, tagged with its name.
class JournalAnalytics : public kartoval::AnalyticsInterface {
public:
    // All backends of a test share one journal, so the order between them can be read as well as
    // the order within each. The journal has to outlive the reports made to it.
    JournalAnalytics(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void trackScreen(const std::string& screen) const override { note("screen " + screen); }
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, float value) const override {
        // The value is cut to an int to keep the expected text short: -1.0f is noted as "-1", not
        // "-1.000000". An empty label leaves two slashes side by side, as in "event
        // Home/Play//-1".
        note("event " + category + "/" + action + "/" + label + "/" + std::to_string(int(value)));
    }
    void trackEcommerce(const std::string& id, const std::string&, const std::string&, float,
                        bool) const override {
        note("ecommerce " + id);
    }
    void trackGameStart(const std::string& category, const std::string&) const override {
        note("start " + category);
    }
    void trackGameEnd(const std::string& category, const std::string&, int result) const override {
        note("end " + category + " " + std::to_string(result));
    }

private:
    // Can be const, as the tracking methods require, because the journal is a reference: const
    // covers the member, not the vector it refers to.
    void note(const std::string& line) const { journal_.push_back(name_ + ": " + line); }
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST_F(Locator, DefaultAdsBeforeAnyRegistrationAnswerAtOnceWithoutAnAd) {
    kartoval::AdsInterface* ads = ServiceLocator::getAds();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ServiceLocator::getAds(), ads); // kept, not rebuilt
    int interstitialEnded = 0;
    // The end is reported before the call returns, so the counter can be checked on the next line.
    // A caller that goes on only when the ad has ended is not left waiting.
    ads->showInterstitialAd([&] { ++interstitialEnded; });
    EXPECT_EQ(interstitialEnded, 1);
    std::vector<bool> rewards;
    // Collecting the answers in a vector checks two things at once: {false} means exactly one
    // call, and no reward earned.
    ads->showRewardedVideo([&](bool earned) { rewards.push_back(earned); });
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(ads->hasInterstitialAd());
    EXPECT_FALSE(ads->hasRewardedVideo());
    EXPECT_EQ(ads->getBannerAdSize(), stage::Size(0, 0));
    // Empty callbacks are not called.
    ads->showInterstitialAd(nullptr);
    ads->showRewardedVideo(nullptr);
}

TEST_F(Locator, EveryAdServiceListHasTwoUsableEntriesAdmobFirst) {
    int destroyed = 0;
    // With nothing registered, the list still holds services and not null pointers, so a caller
    // can loop over it without checks.
    for (const auto* ads : ServiceLocator::getAllAds()) {
        ASSERT_NE(ads, nullptr);
        EXPECT_FALSE(ads->hasInterstitialAd());
    }
    EXPECT_EQ(ServiceLocator::getAllAds().size(), 2u);

    // Only the second network is registered, yet it appears at index 1: the place in the list
    // belongs to the network and does not depend on which was registered first.
    ServiceLocator::registerAdsUnity(std::make_unique<CountedAds>(destroyed));
    auto all = ServiceLocator::getAllAds();
    ASSERT_EQ(all.size(), 2u);
    ASSERT_NE(all[0], nullptr);
    EXPECT_FALSE(all[0]->hasInterstitialAd()); // AdMob unregistered: the null service
    EXPECT_TRUE(all[1]->hasInterstitialAd());

    ServiceLocator::registerAdsAdmob(std::make_unique<CountedAds>(destroyed));
    // The list is fetched again because the earlier one holds the pointers from before AdMob was
    // registered.
    all = ServiceLocator::getAllAds();
    EXPECT_TRUE(all[0]->hasInterstitialAd());
    // Both doubles answer true, so only their addresses show that these are two services and not
    // one listed twice.
    EXPECT_NE(all[0], all[1]);
    // The network slots are not the default slot.
    EXPECT_FALSE(ServiceLocator::getAds()->hasInterstitialAd());

    ServiceLocator::deregisterAds();
    EXPECT_EQ(destroyed, 2);
    for (const auto* ads : ServiceLocator::getAllAds()) {
        ASSERT_NE(ads, nullptr);
        EXPECT_FALSE(ads->hasInterstitialAd());
    }
}

TEST_F(Locator, RegisteringReplacesAndDestroysTheOccupantAFallbackIncluded) {
    int destroyed = 0;
    ServiceLocator::getAds(); // builds the fallback
    // The slot is already taken by the fallback, which must give way to a registered service just
    // as a real one does.
    ServiceLocator::registerAds(std::make_unique<CountedAds>(destroyed));
    EXPECT_TRUE(ServiceLocator::getAds()->hasInterstitialAd());
    ServiceLocator::registerAds(std::make_unique<CountedAds>(destroyed));
    // The second registration destroyed the first double while the second lives on, hence 1;
    // emptying the slot below destroys that one too and makes it 2.
    EXPECT_EQ(destroyed, 1);
    ServiceLocator::deregisterAds();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(ServiceLocator::getAds()->hasInterstitialAd()); // a new null service

    int audioDestroyed = 0;
    ServiceLocator::registerAudio(std::make_unique<CountedAudio>(audioDestroyed));
    auto* first = ServiceLocator::getAudio();
    // The new double is built while the old one is still alive, so their addresses cannot
    // coincide. After this line the old pointer is only compared, never followed.
    ServiceLocator::registerAudio(std::make_unique<CountedAudio>(audioDestroyed));
    EXPECT_EQ(audioDestroyed, 1);
    EXPECT_NE(ServiceLocator::getAudio(), first);
    ServiceLocator::deregisterAudio();
    EXPECT_EQ(audioDestroyed, 2);
}

TEST_F(Locator, EmptyAudioAndMessageSlotsAnswerASilentStandInWithOneLogLine) {
    // The capture starts before the slot is first asked, since that first request is what writes
    // the log line.
    stage::LogCapture log;
    kartoval::AudioInterface* audio = ServiceLocator::getAudio();
    ASSERT_NE(audio, nullptr);
    audio->playSoundEffect(kartoval::SoundEffect::ButtonClick);
    audio->playBackgroundMusic(kartoval::BackgroundMusic::Main);
    EXPECT_FALSE(audio->isSoundEffectEnabled());
    // A second request on the still empty slot must add no second line. That is why the lines are
    // counted below: a plain search would also pass with two.
    ServiceLocator::getAudio();
    EXPECT_NE(ServiceLocator::getMessage(), nullptr);
    const auto lines = log.lines();
    const auto audioLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("no audio service") != std::string::npos;
    });
    EXPECT_EQ(audioLines, 1);
    EXPECT_TRUE(log.contains("no message service"));
}

TEST_F(Locator, AnalyticsFanOutReachesEveryBackendInOrderOfRegistration) {
    // This pointer is taken before any backend exists and is used to the end of the test. Backends
    // registered later are reached through it, so callers may keep it across registrations.
    kartoval::MultiAnalytics* analytics = ServiceLocator::getAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->trackEvent("Home", "Play", "", -1.0f); // nobody hears it
    EXPECT_EQ(analytics->size(), 0u);

    std::vector<std::string> journal;
    ServiceLocator::registerAnalytics(std::make_unique<JournalAnalytics>("a", journal));
    ServiceLocator::registerAnalytics(std::make_unique<JournalAnalytics>("b", journal));
    ServiceLocator::registerAnalytics(nullptr); // ignored
    EXPECT_EQ(ServiceLocator::getAnalytics(), analytics);
    EXPECT_EQ(analytics->size(), 2u);
    analytics->trackScreen("HomeScene");
    analytics->trackEvent("Home", "Play", "", -1.0f);
    analytics->trackEcommerce("t1", "p", "n", 1.0f, true);
    analytics->trackGameStart("Game", "count");
    analytics->trackGameEnd("Game", "count", 3);
    // Each report reaches both backends before the next report starts, so the lines alternate a,
    // b. Delivery backend by backend would give all of a's lines first.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "a: screen HomeScene", "b: screen HomeScene", "a: event Home/Play//-1",
                           "b: event Home/Play//-1", "a: ecommerce t1", "b: ecommerce t1",
                           "a: start Game", "b: start Game", "a: end Game 3", "b: end Game 3"}));

    // The fan-out is asked for anew after this call, and the earlier pointer is not used again.
    ServiceLocator::deregisterAnalytics();
    EXPECT_EQ(ServiceLocator::getAnalytics()->size(), 0u);
}

TEST_F(Locator, ConfigSlotKeepsTheInMemoryConfiguration) {
    kartoval::ConfigInterface* config = ServiceLocator::getConfig();
    ASSERT_NE(config, nullptr);
    config->setDefaultLong("chips", -5);
    // Written through one pointer and read through a new request: -5 comes back only if the slot
    // kept the same object.
    EXPECT_EQ(ServiceLocator::getConfig()->getLong("chips"), -5);
    ServiceLocator::deregisterConfig();
    stage::LogCapture log;
    // Emptying the slot loses the stored values too: the same key now gives 0, and the log names
    // the key that was missing.
    EXPECT_EQ(ServiceLocator::getConfig()->getLong("chips"), 0); // a fresh one
    EXPECT_TRUE(log.contains("chips"));
}

TEST(AdsBuilderTypes, NetworkTypesGiveTheirAdaptersAndUnknownTypesNothing) {
    auto ads = AdsBuilder(AdsBuilder::Null).build();
    EXPECT_NE(dynamic_cast<kartoval::NullAds*>(ads.get()), nullptr);
    auto admob = AdsBuilder(AdsBuilder::Google).build();
    EXPECT_NE(dynamic_cast<kartoval::GoogleAds*>(admob.get()), nullptr);
    admob.reset();
    // Both types give the same adapter class, so a failure prints the type to tell the rounds
    // apart.
    for (auto type : {AdsBuilder::Unity, AdsBuilder::UnityPlacements}) {
        auto network = AdsBuilder(type).build();
        EXPECT_NE(dynamic_cast<kartoval::UnityAds*>(network.get()), nullptr) << type;
        int ended = 0;
        network->showInterstitialAd([&] { ++ended; });
        EXPECT_EQ(ended, 1) << "no ad is ready on the desktop";
    }
    stage::LogCapture log;
    // An unknown type gives a null pointer, whereas the Null type gives a working silent service.
    // A caller that passes on a number from elsewhere has to check the result.
    EXPECT_EQ(AdsBuilder(static_cast<AdsBuilder::Type>(4)).build(), nullptr);
    EXPECT_TRUE(log.contains("type 4"));
}

TEST(AdsBuilderTypes, SettersChainAndKeepTheirIds) {
    AdsBuilder builder(AdsBuilder::UnityPlacements);
    // The ids are read back from the named builder, so each setter has to return that same
    // builder. If they returned copies, only the first id would stay in it.
    builder.setAppAdId("app")
        .setBannerAdId("banner")
        .setNativeExpressAdId("express")
        .setNativeAdvancedAdId("advanced")
        .setInterstitialAdId("video")
        .setRewardedVideoId("rewardedVideo");
    EXPECT_EQ(builder.appAdId(), "app");
    EXPECT_EQ(builder.bannerAdId(), "banner");
    EXPECT_EQ(builder.nativeExpressAdId(), "express");
    EXPECT_EQ(builder.nativeAdvancedAdId(), "advanced");
    EXPECT_EQ(builder.interstitialAdId(), "video");
    EXPECT_EQ(builder.rewardedVideoId(), "rewardedVideo");
    EXPECT_TRUE(AdsBuilder(AdsBuilder::Google).appAdId().empty());
}

TEST(Factories, AnswerByType) {
    // The factories differ for types they do not know: audio and configuration answer null, while
    // analytics still gives a service for 7.
    EXPECT_NE(kartoval::AudioFactory::create(1), nullptr);
    EXPECT_EQ(kartoval::AudioFactory::create(0), nullptr);
    EXPECT_EQ(kartoval::AudioFactory::create(2), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::GoogleAnalytics*>(kartoval::AnalyticsFactory::create(0).get()),
              nullptr);
    EXPECT_NE(kartoval::AnalyticsFactory::create(7), nullptr);
    EXPECT_NE(kartoval::ConfigFactory::create(0), nullptr);
    EXPECT_NE(kartoval::ConfigFactory::create(1), nullptr);
    EXPECT_EQ(kartoval::ConfigFactory::create(2), nullptr);
    EXPECT_EQ(kartoval::MessageFactory::create(0), nullptr);
}

TEST(NullConfigValues, StoresDefaultsAsTexts) {
    kartoval::NullConfig config;
    config.setDefaultBool("on", true);
    config.setDefaultBool("off", false);
    config.setDefaultLong("low", -5);
    // The largest signed 64-bit value has to come back exactly. A detour through double would
    // round it up to 9223372036854775808, which no longer fits.
    config.setDefaultLong("big", 9223372036854775807LL);
    config.setDefaultDouble("half", 0.5);
    config.setDefaultString("name", "Kartoval");
    EXPECT_EQ(config.getString("on"), "true");
    EXPECT_TRUE(config.getBool("on"));
    EXPECT_FALSE(config.getBool("off"));
    EXPECT_FALSE(config.getBool("name"));
    EXPECT_EQ(config.getLong("low"), -5);
    EXPECT_EQ(config.getLong("big"), 9223372036854775807LL);
    // Doubles are kept as text with six decimals; 0.5 survives that exactly.
    EXPECT_EQ(config.getString("half"), "0.500000");
    EXPECT_DOUBLE_EQ(config.getDouble("half"), 0.5);
    EXPECT_EQ(config.getString("name"), "Kartoval");
    config.setDefaultString("name", "other");
    EXPECT_EQ(config.getString("name"), "other");
}

TEST(NullConfigValues, MissingKeysAndNonNumbersAnswerZeroWithALogLine) {
    kartoval::NullConfig config;
    config.setDefaultString("word", "abc");
    config.setDefaultString("huge", "99999999999999999999999");
    // Started after the defaults are stored, so the count below covers the lookups alone: four
    // missing keys, four lines.
    stage::LogCapture log;
    EXPECT_FALSE(config.getBool("missing"));
    EXPECT_EQ(config.getLong("missing"), 0);
    EXPECT_EQ(config.getDouble("missing"), 0.0);
    EXPECT_EQ(config.getString("missing"), "");
    EXPECT_EQ(log.lines().size(), 4u);
    log.clear();
    EXPECT_EQ(config.getLong("word"), 0);
    EXPECT_EQ(config.getDouble("word"), 0.0);
    // All digits, but too large for 64 bits: it counts as no number and reads as 0, not as the
    // largest value.
    EXPECT_EQ(config.getLong("huge"), 0);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("\"abc\" is not a number"));
}

} // namespace
