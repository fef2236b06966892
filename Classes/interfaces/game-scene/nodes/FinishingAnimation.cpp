/*
 * Turns a seat's ranking into a picture name and shows that picture on one bound sprite. Loading
 * comes first: `assignMember` binds the sprite, then `onNodeLoaded` hides it. After that
 * `setRanking` queues the showing as an action and swaps the frame; without a bound sprite it does
 * nothing.
 */
#include "interfaces/game-scene/nodes/FinishingAnimation.h"

#include "UXAssert.h"
#include "common/BindMember.h"
#include "stage/actions/InstantActions.h"

namespace kartoval {

using engine::thirteen::PlayerRanking;

FinishingAnimation* FinishingAnimation::create() {
    return stage::create<FinishingAnimation>();
}

const char* FinishingAnimation::pictureName(PlayerRanking ranking) {
    switch (ranking) {
    case PlayerRanking::First:
    case PlayerRanking::FirstWithFreeze:
        return "Thang.png";
    case PlayerRanking::Second:
        return "Nhi.png";
    case PlayerRanking::Third:
        return "Ba.png";
    case PlayerRanking::Last:
        return "Thua.png";
    case PlayerRanking::InstantWinner:
        return "Toitrang.png";
    case PlayerRanking::Frozen:
        return "Thoi.png";
    default:
        return nullptr;
    }
}

void FinishingAnimation::onNodeLoaded(stage::Node*, stage::scenefile::NodeLoader*) {
    UX_ASSERT_MSG(sprStatus, "FinishingAnimation: \"sprStatus\" is not bound");
    if (sprStatus) {
        sprStatus->setVisible(false);
    }
}

bool FinishingAnimation::assignMember(stage::Ref* target, std::string_view name,
                                      stage::Node* node) {
    if (target != this || name != "sprStatus") {
        return false;
    }
    // `bindMember` writes to a raw pointer, so the result passes through a local; `sprStatus`
    // takes it even when the binding fails.
    stage::Sprite* bound = nullptr;
    const bool bindable = bindMember<stage::Sprite>(bound, node, "FinishingAnimation", name);
    sprStatus = bound;
    return bindable;
}

void FinishingAnimation::setRanking(PlayerRanking ranking, engine::thirteen::InstantWin) {
    const char* picture = pictureName(ranking);
    if (!picture || !sprStatus) {
        return;
    }
    showStatus(sprStatus.get());
    sprStatus->setSpriteFrame(picture);
}

void FinishingAnimation::showStatus(stage::Sprite*) {
    // The callback checks `sprStatus` again because `setStatusSprite` can replace or clear it
    // before the action runs.
    runAction(stage::CallFunc::create([this] {
        if (sprStatus) {
            sprStatus->setVisible(true);
        }
    }));
}

} // namespace kartoval
