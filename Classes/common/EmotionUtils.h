#pragma once

// Shows an emotion's picture over a node for a while. The picture removes
// itself when its time is up: the removal runs on the picture, so whatever
// the node's own actions go through (a stopAllActions on the seat), the
// picture never stays on screen for ever.

#include "stage/math/Geometry.h"

namespace stage {
class Node;
class Sprite;
} // namespace stage

namespace kartoval {

class Emotion;

class EmotionUtils {
public:
    // A new sprite of the emotion's picture from the sprite-frame cache, or
    // null (logged) when no loaded sheet holds that frame.
    static stage::Sprite* createEmotionSprite(const Emotion& emotion);

    // Adds the picture to `node` at `position` (in the node's space) and
    // removes it after `seconds`. Returns the picture, or null when there is
    // no node or no picture (logged): the game goes on without it.
    static stage::Sprite* showEmotionSprite(const Emotion& emotion, stage::Node* node,
                                            const stage::Vec2& position, float seconds);
};

} // namespace kartoval
