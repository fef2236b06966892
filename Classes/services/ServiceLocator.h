#pragma once

// The one door to the game's services: advertising, analytics, audio,
// configuration and messages. Each slot owns its service; a slot asked while
// empty answers a do-nothing service, so no caller ever gets a null pointer:
// - the default ad slot builds and keeps the null ad service;
// - the analytics slot creates and keeps an empty fan-out;
// - the config slot creates and keeps the in-memory configuration;
// - the audio and message slots answer a silent stand-in (not kept, logged
//   once), since start-up registers the audio service before any scene.
// A returned pointer stays valid until its slot is replaced or emptied; ask
// again at each use. Main thread only.

#include "services/AdsInterface.h"
#include "services/AudioInterface.h"
#include "services/ConfigInterface.h"
#include "services/MessageInterface.h"
#include "services/MultiAnalytics.h"

#include <memory>
#include <vector>

namespace kartoval {

class ServiceLocator {
public:
    ServiceLocator() = delete;

    // The default ad service; never null.
    static AdsInterface* getAds();
    // The ad services of the two networks, AdMob first and the video-ad
    // network second. A network without a registered service is answered by
    // the null ad service, so every entry can be used as it is.
    static std::vector<AdsInterface*> getAllAds();
    static MultiAnalytics* getAnalytics();
    static AudioInterface* getAudio();
    static MessageInterface* getMessage();
    static ConfigInterface* getConfig();

    // Each takes ownership and replaces (destroys) the slot's occupant, an
    // earlier fallback included. An empty pointer empties the slot.
    static void registerAds(std::unique_ptr<AdsInterface> ads);
    static void registerAdsAdmob(std::unique_ptr<AdsInterface> ads);
    static void registerAdsUnity(std::unique_ptr<AdsInterface> ads);
    // Appends to the fan-out.
    static void registerAnalytics(std::unique_ptr<AnalyticsInterface> analytics);
    static void registerAudio(std::unique_ptr<AudioInterface> audio);
    static void registerConfig(std::unique_ptr<ConfigInterface> config);
    static void registerMessage(std::unique_ptr<MessageInterface> message);

    // Empties all three ad slots.
    static void deregisterAds();
    static void deregisterAnalytics();
    static void deregisterAudio();
    static void deregisterConfig();
    static void deregisterMessage();
};

} // namespace kartoval
