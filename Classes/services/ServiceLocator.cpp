#include "services/ServiceLocator.h"

#include "services/AdsBuilder.h"
#include "services/ConfigFactory.h"
#include "services/NullAds.h"
#include "services/NullAudio.h"
#include "stage/base/Log.h"

namespace kartoval {

namespace {

// Each slot is made on first use, so the slots go at process exit in the
// reverse order of their first use.
template <typename Service, int Tag = 0>
std::unique_ptr<Service>& slot() {
    // Each pair of type and tag has its own static: slot<AdsInterface, 0> and slot<AdsInterface,
    // 1> are two separate slots.
    static std::unique_ptr<Service> service;
    return service;
}

// The ad services share one interface type, so the tag alone tells their slots apart.
enum AdSlot { DefaultAds, AdmobAds, UnityAds };

template <AdSlot Which>
std::unique_ptr<AdsInterface>& adSlot() {
    return slot<AdsInterface, Which>();
}

// Answers an empty slot whose service has no fallback of its own: a
// stand-in owned here, and one log line until a service is registered.
template <typename Service, typename StandIn>
Service* orStandIn(const std::unique_ptr<Service>& occupant, const char* name) {
    static StandIn standIn;
    static bool reported = false;
    if (occupant) {
        // Seeing a registered service re-arms the log line, so a slot that is emptied later is
        // reported once more. The flag changes only when the getter is called.
        reported = false;
        return occupant.get();
    }
    if (!reported) {
        reported = true;
        stage::logAt(stage::LogLevel::Warning,
                     "ServiceLocator: no %s service is registered; a silent one answers", name);
    }
    return &standIn;
}

AdsInterface* adsOrNull(const std::unique_ptr<AdsInterface>& occupant) {
    static NullAds standIn;
    return occupant ? occupant.get() : &standIn;
}

} // namespace

AdsInterface* ServiceLocator::getAds() {
    auto& ads = adSlot<DefaultAds>();
    if (!ads) {
        ads = AdsBuilder(AdsBuilder::Null).build();
    }
    return ads.get();
}

std::vector<AdsInterface*> ServiceLocator::getAllAds() {
    return {adsOrNull(adSlot<AdmobAds>()), adsOrNull(adSlot<UnityAds>())};
}

MultiAnalytics* ServiceLocator::getAnalytics() {
    auto& analytics = slot<MultiAnalytics>();
    if (!analytics) {
        analytics = std::make_unique<MultiAnalytics>();
    }
    return analytics.get();
}

AudioInterface* ServiceLocator::getAudio() {
    return orStandIn<AudioInterface, NullAudio>(slot<AudioInterface>(), "audio");
}

MessageInterface* ServiceLocator::getMessage() {
    return orStandIn<MessageInterface, NullMessage>(slot<MessageInterface>(), "message");
}

ConfigInterface* ServiceLocator::getConfig() {
    auto& config = slot<ConfigInterface>();
    if (!config) {
        config = ConfigFactory::create(0);
    }
    return config.get();
}

void ServiceLocator::registerAds(std::unique_ptr<AdsInterface> ads) {
    adSlot<DefaultAds>() = std::move(ads);
}

void ServiceLocator::registerAdsAdmob(std::unique_ptr<AdsInterface> ads) {
    adSlot<AdmobAds>() = std::move(ads);
}

void ServiceLocator::registerAdsUnity(std::unique_ptr<AdsInterface> ads) {
    adSlot<UnityAds>() = std::move(ads);
}

void ServiceLocator::registerAnalytics(std::unique_ptr<AnalyticsInterface> analytics) {
    // Going through getAnalytics makes the fan-out when there is none, so the first registration,
    // or one after deregisterAnalytics, needs no preparation. A null pointer is turned away by
    // addAnalytics.
    getAnalytics()->addAnalytics(std::move(analytics));
}

void ServiceLocator::registerAudio(std::unique_ptr<AudioInterface> audio) {
    slot<AudioInterface>() = std::move(audio);
}

void ServiceLocator::registerConfig(std::unique_ptr<ConfigInterface> config) {
    slot<ConfigInterface>() = std::move(config);
}

void ServiceLocator::registerMessage(std::unique_ptr<MessageInterface> message) {
    slot<MessageInterface>() = std::move(message);
}

void ServiceLocator::deregisterAds() {
    adSlot<DefaultAds>().reset();
    adSlot<AdmobAds>().reset();
    adSlot<UnityAds>().reset();
}

void ServiceLocator::deregisterAnalytics() {
    // Destroys the fan-out together with its backends; the next getAnalytics starts again with an
    // empty one.
    slot<MultiAnalytics>().reset();
}

void ServiceLocator::deregisterAudio() {
    slot<AudioInterface>().reset();
}

void ServiceLocator::deregisterConfig() {
    slot<ConfigInterface>().reset();
}

void ServiceLocator::deregisterMessage() {
    slot<MessageInterface>().reset();
}

} // namespace kartoval
