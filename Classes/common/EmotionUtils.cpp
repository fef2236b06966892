/*
 * Turns an emotion into a sprite from the frame cache and lets that sprite time its own removal.
 * The sheet that holds the frame has to be loaded first; without the frame, or without a node, a
 * warning is logged and the result is null, so callers must test it.
 */
#include "common/EmotionUtils.h"

#include "common/Emotion.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"

namespace kartoval {

stage::Sprite* EmotionUtils::createEmotionSprite(const Emotion& emotion) {
    stage::SpriteFrame* frame =
        stage::SpriteFrameCache::getInstance().getSpriteFrameByName(emotion.getTextureName());
    if (frame == nullptr) {
        stage::logAt(stage::LogLevel::Warning, "Emotion %u: no picture \"%s\"; nothing is shown",
                     emotion.getId(), emotion.getTextureName().c_str());
        return nullptr;
    }
    return stage::Sprite::createWithSpriteFrame(frame);
}

stage::Sprite* EmotionUtils::showEmotionSprite(const Emotion& emotion, stage::Node* node,
                                               const stage::Vec2& position, float seconds) {
    if (node == nullptr) {
        stage::logAt(stage::LogLevel::Warning, "Emotion %u: no node to show it over",
                     emotion.getId());
        return nullptr;
    }
    stage::Sprite* sprite = createEmotionSprite(emotion);
    // createEmotionSprite has already logged the reason, so the null is passed on quietly.
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPosition(position);
    node->addChild(sprite);
    // The steps run in order: with seconds at 2.5 the sprite stays for that long and is then taken
    // off its parent.
    sprite->runAction(stage::Sequence::create(
        {stage::DelayTime::create(seconds), stage::RemoveSelf::create(true)}));
    return sprite;
}

} // namespace kartoval
