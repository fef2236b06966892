/*
 * Loads the indicator from its scene file and keeps its inner sprite turning while it is on
 * screen. During reading, assignMember stores the sprite and onNodeLoaded then checks it; onEnter
 * starts the rotation later, on every entry.
 */
#include "common/WaitingSprite.h"

#include "UXAssert.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/render/Sprite.h"

namespace kartoval {

WaitingSprite* WaitingSprite::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    // The file's root is of this class, so its loader must be registered before the read.
    library->registerLoader("WaitingSprite", SceneFileLoader<WaitingSprite>::loader());
    return readSceneFileAs<WaitingSprite>(library, SceneFile);
}

WaitingSprite* WaitingSprite::create() {
    return stage::create<WaitingSprite>();
}

void WaitingSprite::onEnter() {
    Widget::onEnter();
    if (!waitingRun_) {
        return;
    }
    // An action left from an earlier entry would run beside the new one and double the speed of
    // 600 degrees a second.
    waitingRun_->stopAllActions();
    waitingRun_->setRotation(0);
    waitingRun_->runAction(stage::RepeatForever::create(stage::RotateBy::create(TurnSeconds, 360)));
}

void WaitingSprite::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    UX_ASSERT_MSG(waitingRun_, "the waiting indicator has no \"waitingRun\"");
}

bool WaitingSprite::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this || !stage::scenefile::isMemberNamed("waitingRun_", name)) {
        return false;
    }
    waitingRun_ = dynamic_cast<stage::Sprite*>(node);
    UX_ASSERT_MSG(waitingRun_, "\"waitingRun\" is not a sprite");
    // A node of another kind leaves the member null and counts as not bound.
    return waitingRun_ != nullptr;
}

} // namespace kartoval
