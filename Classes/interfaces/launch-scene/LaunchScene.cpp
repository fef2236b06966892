/*
 * Shows the splash picture, then opens the home scene and asks for an interstitial ad after the
 * same fixed delay. While the splash is up it also passes on the remote configuration's answer.
 * onEnter starts the timers and the listener, and onExit removes the listener.
 */
#include "interfaces/launch-scene/LaunchScene.h"

#include "UXData.h"
#include "components/DataIds.h"
#include "config/WebService.h"
#include "interfaces/home-scene/HomeScene.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "services/AdsInterface.h"
#include "services/ServiceLocator.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/events/EventDispatcher.h"
#include "stage/render/Sprite.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

namespace kartoval {

void LaunchScene::openScene() {
    stage::Scene* scene = stage::Scene::create();
    if (LaunchScene* launch = create()) {
        scene->addChild(launch);
    }
    stage::Director::getInstance().runWithScene(scene);
}

LaunchScene* LaunchScene::create() {
    return stage::create<LaunchScene>();
}

bool LaunchScene::init() {
    if (!Node::init()) {
        return false;
    }
    // The splash is placed at a fraction of this size, so 0.5 and 0.5 mean the window's middle
    // only once the size is set.
    setContentSize(stage::Director::getInstance().getWinSize());
    if (stage::Sprite* splash = stage::Sprite::create(SplashPicture)) {
        splash->setNormalizedPosition({0.5f, 0.5f});
        splash->setScale(SplashScale);
        addChild(splash);
    }
    return true;
}

void LaunchScene::onEnter() {
    Node::onEnter();
    runAction(stage::Sequence::create(
        {stage::DelayTime::create(SplashSeconds), stage::CallFunc::create([] { HomeScene::openScene(); })}));
    runAction(stage::Sequence::create({stage::DelayTime::create(SplashSeconds),
                                       stage::CallFunc::create([] {
                                           // The launch counter goes back to 0 from the ad's
                                           // callback, not when the ad is requested.
                                           ServiceLocator::getAds()->showInterstitialAd([] {
                                               ux::set<data::LaunchesSinceInterstitialInfo>(0u);
                                           });
                                       })}));
    // Covers an answer that arrives during the splash. The handle is kept so that onExit can
    // remove the listener.
    listeners_.emplace_back(stage::Director::getInstance().getEventDispatcher().addCustomEventListener(
        WebService::ConfigDoneEvent,
        [](stage::EventCustom*) { handleRemoteConfig(PromptPlacement::NextScene); }));
    // An answer that came before the splash listened.
    handleRemoteConfig(PromptPlacement::NextScene);
}

void LaunchScene::onExit() {
    Node::onExit();
    auto& dispatcher = stage::Director::getInstance().getEventDispatcher();
    for (auto& listener : listeners_) {
        // Removal needs the pointers still held in listeners_, so the list is cleared afterwards.
        // Entering again then registers a single fresh listener.
        dispatcher.removeEventListener(listener.get());
    }
    listeners_.clear();
}

} // namespace kartoval
