/*
 * Plays named timelines of keyed property changes on the nodes of a scene file. Timelines, tracks
 * and base values are recorded first. Running a timeline then stops the actions of the earlier
 * run, puts back base values and turns each matching track into one action sequence on its node.
 * The sequences share one tag, which is how the next run finds what to stop.
 */
#include "stage/scenefile/AnimationManager.h"

#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/render/Sprite.h"
#include "stage/scene/Node.h"

#include <algorithm>
#include <array>

namespace stage::scenefile {

namespace {

// Both name lookups search this table, so a property missing here would be called "?" and could
// not be found by name.
constexpr std::array<std::pair<AnimatedProperty, const char*>, 7> PropertyNames{{
    {AnimatedProperty::Position, "position"},
    {AnimatedProperty::Scale, "scale"},
    {AnimatedProperty::Rotation, "rotation"},
    {AnimatedProperty::Opacity, "opacity"},
    {AnimatedProperty::Visible, "visible"},
    {AnimatedProperty::Color, "color"},
    {AnimatedProperty::SpriteFrame, "spriteFrame"},
}};

// Sets the key's value at once (the first key, and properties that do not
// change gradually).
FiniteTimeAction* setAction(Node* node, AnimatedProperty property, const AnimatedValue& value) {
    // The value is copied into the callback and outlives the key, but the node is a bare pointer
    // and must still exist when the action fires.
    return CallFunc::create([node, property, value] { applyAnimatedValue(node, property, value); });
}

// Goes from the previous key's value to this one over `seconds`.
FiniteTimeAction* tweenAction(Node* node, AnimatedProperty property, const AnimatedValue& value,
                              float seconds) {
    switch (property) {
    case AnimatedProperty::Position:
        return MoveTo::create(seconds, std::get<Vec2>(value));
    case AnimatedProperty::Scale:
        return ScaleTo::create(seconds, std::get<Vec2>(value).x, std::get<Vec2>(value).y);
    case AnimatedProperty::Rotation:
        return RotateTo::create(seconds, std::get<float>(value));
    case AnimatedProperty::Opacity:
        return FadeTo::create(seconds, std::get<uint8_t>(value));
    case AnimatedProperty::Color:
        return TintTo::create(seconds, std::get<Color3B>(value));
    case AnimatedProperty::Visible:
    case AnimatedProperty::SpriteFrame:
        break;
    }
    // Visible and SpriteFrame keep the previous value through the delay and switch at its end:
    // with keys at 0 and 0.5 s the change comes at 0.5 s.
    return Sequence::create({DelayTime::create(seconds), setAction(node, property, value)});
}

} // namespace

const char* animatedPropertyName(AnimatedProperty property) {
    for (const auto& [value, name] : PropertyNames) {
        if (value == property) {
            return name;
        }
    }
    return "?";
}

std::optional<AnimatedProperty> animatedPropertyNamed(std::string_view name) {
    for (const auto& [value, text] : PropertyNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// The value must hold the type that the property expects, such as Vec2 for Scale, because std::get
// throws on any other. Returns false when the property cannot be applied, as with a sprite frame
// on a node that is not a Sprite.
bool applyAnimatedValue(Node* node, AnimatedProperty property, const AnimatedValue& value) {
    switch (property) {
    case AnimatedProperty::Position:
        node->setPosition(std::get<Vec2>(value));
        return true;
    case AnimatedProperty::Scale:
        node->setScaleX(std::get<Vec2>(value).x);
        node->setScaleY(std::get<Vec2>(value).y);
        return true;
    case AnimatedProperty::Rotation:
        node->setRotation(std::get<float>(value));
        return true;
    case AnimatedProperty::Opacity:
        node->setOpacity(std::get<uint8_t>(value));
        return true;
    case AnimatedProperty::Visible:
        node->setVisible(std::get<bool>(value));
        return true;
    case AnimatedProperty::Color:
        node->setColor(std::get<Color3B>(value));
        return true;
    case AnimatedProperty::SpriteFrame:
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            sprite->setSpriteFrame(std::get<RefPtr<SpriteFrame>>(value).get());
            return true;
        }
        return false;
    }
    return false;
}

AnimationManager* AnimationManager::create() {
    return stage::create<AnimationManager>();
}

bool AnimationManager::init() {
    // of() finds the manager by this name, so it has to be set before anyone looks for it.
    setName(ComponentName);
    return true;
}

AnimationManager::~AnimationManager() = default;

AnimationManager* AnimationManager::of(const Node* fileRoot) {
    return fileRoot ? dynamic_cast<AnimationManager*>(fileRoot->getComponent(ComponentName))
                    : nullptr;
}

void AnimationManager::setParentOf(const Node* node, Node* parent) {
    parents_[node] = parent;
}

// A parent recorded with setParentOf wins over the node's actual parent. A null recorded parent
// counts as none, and without either the root container's size is used.
Size AnimationManager::getContainerSize(const Node* node) const {
    const auto found = parents_.find(node);
    if (found != parents_.end() && found->second) {
        return found->second->getContentSize();
    }
    if (node && node->getParent()) {
        return node->getParent()->getContentSize();
    }
    return rootContainerSize_;
}

void AnimationManager::addTimeline(const std::string& name, float duration) {
    timelines_.emplace_back(name, duration);
}

void AnimationManager::addTrack(Node* node, const std::string& timeline, AnimatedProperty property,
                                std::vector<Key> keys) {
    Track track{node, nullptr, timeline, property, std::move(keys)};
    // The owner is kept without a reference, because an owner that holds this component would
    // otherwise form a cycle with it and never be freed. Other nodes are retained so that the
    // track's pointer stays valid.
    if (node != getOwner()) {
        track.retained = node;
    }
    tracks_.push_back(std::move(track));
}

bool AnimationManager::isAnimated(const Node* node, std::string_view property) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& track) {
        return track.node == node && property == animatedPropertyName(track.property);
    });
}

// Returns -1 for an unknown name, since 0 is a valid duration. If a name was added twice, the
// first one counts.
float AnimationManager::getDuration(std::string_view timeline) const {
    for (const auto& [name, duration] : timelines_) {
        if (name == timeline) {
            return duration;
        }
    }
    return -1;
}

bool AnimationManager::runTimeline(std::string_view name) {
    if (getDuration(name) < 0) {
        logAt(LogLevel::Warning, "scene file timelines: no timeline \"%.*s\"",
              static_cast<int>(name.size()), name.data());
        return false;
    }
    // This covers the tracks of all timelines, so a different one that is still running is stopped
    // too. It comes before the reset, or old actions could overwrite the base values.
    for (const Track& track : tracks_) {
        track.node->stopActionByTag(ActionTag);
    }
    resetToBaseValues(name);
    for (const Track& track : tracks_) {
        if (track.timeline == name) {
            startTrack(track);
        }
    }
    running_ = std::string(name);
    return true;
}

// Resets only what some timeline animates and this one does not. If A fades a node and B moves it,
// running B restores the opacity and leaves the position to B's first key. A property without a
// base value stays as it is.
void AnimationManager::resetToBaseValues(std::string_view timeline) {
    for (const Track& track : tracks_) {
        const char* property = animatedPropertyName(track.property);
        if (findTrack(track.node, property, timeline)) {
            continue;
        }
        if (const AnimatedValue* base = getBaseValue(track.node, property)) {
            applyAnimatedValue(track.node, track.property, *base);
        }
    }
}

void AnimationManager::startTrack(const Track& track) {
    std::vector<FiniteTimeAction*> steps;
    // A track needs at least one key, as front() on an empty vector is undefined.
    const Key& first = track.keys.front();
    if (first.time > 0) {
        steps.push_back(DelayTime::create(first.time));
    }
    steps.push_back(setAction(track.node, track.property, first.value));
    // Each step lasts the difference between two key times, so the times must not descend. Keys at
    // 0, 0.5 and 1.25 s give an immediate set, a step of 0.5 s and one of 0.75 s.
    for (size_t index = 1; index < track.keys.size(); ++index) {
        const Key& key = track.keys[index];
        steps.push_back(tweenAction(track.node, track.property, key.value,
                                    key.time - track.keys[index - 1].time));
    }
    Action* action = Sequence::create(steps);
    action->setTag(ActionTag);
    track.node->runAction(action);
}

const AnimationManager::Track* AnimationManager::findTrack(const Node* node,
                                                           std::string_view property,
                                                           std::string_view timeline) const {
    for (const Track& track : tracks_) {
        if (track.node == node && track.timeline == timeline &&
            property == animatedPropertyName(track.property)) {
            return &track;
        }
    }
    return nullptr;
}

void AnimationManager::setBaseValue(const Node* node, std::string_view property,
                                    AnimatedValue value) {
    for (BaseEntry& entry : baseValues_) {
        if (entry.node == node && entry.property == property) {
            entry.value = std::move(value);
            return;
        }
    }
    baseValues_.push_back({node, std::string(property), std::move(value)});
}

// The pointer leads into the stored entry, so use it before the next setBaseValue, which may move
// or overwrite that entry.
const AnimatedValue* AnimationManager::getBaseValue(const Node* node,
                                                    std::string_view property) const {
    for (const BaseEntry& entry : baseValues_) {
        if (entry.node == node && entry.property == property) {
            return &entry.value;
        }
    }
    return nullptr;
}

// Tracks can be added before the manager has an owner, and addTrack then retains the future owner
// like any other node. That reference is dropped here to break the cycle.
void AnimationManager::onAttach() {
    for (Track& track : tracks_) {
        if (track.node == getOwner()) {
            track.retained = nullptr;
        }
    }
}

} // namespace stage::scenefile
