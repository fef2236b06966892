/*
 * Keeps the emotions in one vector that owns them; an id is the index at which its emotion was
 * appended. The constants below fill the vector from top to bottom during static initialisation,
 * and the lookups then read it by index or by scanning for a mood point. Pointers handed out stay
 * valid while the vector grows, because growth moves the unique_ptrs and not the emotions they
 * own.
 */
#include "common/Emotion.h"

#include "stage/base/Random.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kartoval {

namespace {

// Ends of the mood scale that getRandomEmotion clamps to; each point between them needs at least
// one emotion.
constexpr signed char kLowestPoint = -2;
constexpr signed char kHighestPoint = 2;

// Built on first use, so the constants below may fill it during static
// initialisation whatever the order of the sources.
std::vector<std::unique_ptr<Emotion>>& registry() {
    static std::vector<std::unique_ptr<Emotion>> emotions;
    return emotions;
}

} // namespace

Emotion::Emotion(unsigned int id, std::string textureName, signed char emotionPoint)
    : id_(id), textureName_(std::move(textureName)), emotionPoint_(emotionPoint) {}

const Emotion* make_emotion(const std::string& textureName, signed char point) {
    auto& emotions = registry();
    // Taken before the append, so the first emotion gets 0 and the nineteenth 18.
    const auto id = static_cast<unsigned int>(emotions.size());
    emotions.push_back(std::make_unique<Emotion>(id, textureName, point));
    return emotions.back().get();
}

namespace emotions {

// In this order: the ids are the positions.
const Emotion* const Ahhh = make_emotion("ahhh.png", -1);
const Emotion* const Angry = make_emotion("angry.png", -2);
const Emotion* const ChongMat = make_emotion("chongmat.png", -1);
const Emotion* const Cry = make_emotion("cry.png", -1);
const Emotion* const Cry_2 = make_emotion("cry-2.png", 1);
const Emotion* const Cry_3 = make_emotion("cry-3.png", 0);
const Emotion* const GG = make_emotion("gg.png", -1);
const Emotion* const Hehe = make_emotion("hehe.png", 2);
const Emotion* const Hehe_2 = make_emotion("hehe-2.png", 2);
const Emotion* const Hehe_3 = make_emotion("hehe-3.png", 2);
const Emotion* const Killyou = make_emotion("killyou.png", -2);
const Emotion* const Killyou_2 = make_emotion("killyou-2.png", -1);
const Emotion* const Oops = make_emotion("oops.png", 0);
const Emotion* const Pokerface = make_emotion("pokerface.png", 0);
const Emotion* const Pudency = make_emotion("pudency.png", 1);
const Emotion* const Sad = make_emotion("sad.png", -1);
const Emotion* const Sleepy = make_emotion("sleepy.png", 0);
const Emotion* const Stick = make_emotion("stick.png", -1);
const Emotion* const Sweat = make_emotion("sweat.png", -1);

unsigned int getEmotionCount() {
    return static_cast<unsigned int>(registry().size());
}

const Emotion* getEmotion(unsigned int id) {
    // The id is unsigned, so this one comparison covers both ends of the range.
    return id < registry().size() ? registry()[id].get() : nullptr;
}

const Emotion* getRandomEmotion(signed char point) {
    point = std::clamp(point, kLowestPoint, kHighestPoint);
    std::vector<const Emotion*> candidates;
    for (const auto& emotion : registry()) {
        if (emotion->getEmotionPoint() == point) {
            candidates.push_back(emotion.get());
        }
    }
    // Every point of the range has an emotion in the built-in registry.
    const auto draw = static_cast<std::uint32_t>(stage::randomEngine()());
    // An empty list would make this a division by zero, so a point must not lose its last emotion.
    // Point 1 has two, Cry_2 and Pudency: an even draw picks the first, an odd one the second.
    return candidates[draw % candidates.size()];
}

} // namespace emotions
} // namespace kartoval
