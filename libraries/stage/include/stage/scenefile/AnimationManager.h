#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"
#include "stage/render/SpriteFrame.h"
#include "stage/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace stage {
class Node;
} // namespace stage

namespace stage::scenefile {

// The node properties a timeline can change, named in files as "position",
// "scale", "rotation", "opacity", "visible", "color" and "spriteFrame".
enum class AnimatedProperty : uint8_t {
    Position,
    Scale,
    Rotation,
    Opacity,
    Visible,
    Color,
    SpriteFrame
};

const char* animatedPropertyName(AnimatedProperty property);
std::optional<AnimatedProperty> animatedPropertyNamed(std::string_view name);

// Vec2 (position, scale), float (rotation), uint8_t (opacity), bool
// (visible), Color3B (color), a frame (spriteFrame). Base values registered
// by loaders for properties of their own may hold any of these.
using AnimatedValue = std::variant<Vec2, float, uint8_t, bool, Color3B, RefPtr<SpriteFrame>>;

// The reader's per-file service for sizes and timelines, attached to the
// file's root node (as the component named `ComponentName`) when the file
// has timelines, so they can be played after the read.
//
// While a file is read it answers the container size of a node (its parent's
// content size, the reader's container size for the file's root), whether a
// property of a node is animated, and keeps base values: the value a property
// has outside the timelines. Playing a timeline puts every property that
// another timeline animates but this one does not back to its base value.
class AnimationManager : public Component {
public:
    static constexpr const char* ComponentName = "stage.timelines";
    // Tag of the actions a timeline runs on its nodes.
    static constexpr int ActionTag = 0x7113;

    static AnimationManager* create();
    bool init() override;
    ~AnimationManager() override;

    // The manager attached to a file's root, or null.
    static AnimationManager* of(const Node* fileRoot);

    // --- sizes, while reading ---
    void setRootContainerSize(const Size& size) { rootContainerSize_ = size; }
    void setParentOf(const Node* node, Node* parent);
    Size getContainerSize(const Node* node) const;
    // The read is over: parents are no longer needed.
    void forgetParents() { parents_.clear(); }

    // --- timelines ---
    void addTimeline(const std::string& name, float duration);
    struct Key {
        float time;
        AnimatedValue value;
    };
    // Keys in ascending time. The manager retains `node` unless it is the
    // node it is attached to.
    void addTrack(Node* node, const std::string& timeline, AnimatedProperty property,
                  std::vector<Key> keys);
    bool isAnimated(const Node* node, std::string_view property) const;
    // Seconds; negative when there is no such timeline.
    float getDuration(std::string_view timeline) const;
    // Stops what a timeline started on these nodes, resets the properties
    // this timeline does not animate to their base values and starts its
    // tracks. False (logged) when there is no such timeline.
    bool runTimeline(std::string_view name);
    const std::string& getRunningTimeline() const { return running_; }

    // --- base values ---
    void setBaseValue(const Node* node, std::string_view property, AnimatedValue value);
    // Null when none was registered.
    const AnimatedValue* getBaseValue(const Node* node, std::string_view property) const;

    // Drops the reference to the node it is attached to (a cycle otherwise).
    void onAttach() override;

private:
    struct Track {
        Node* node;
        // Null for the node the manager is attached to (a reference would be a cycle).
        RefPtr<Node> retained;
        std::string timeline;
        AnimatedProperty property;
        std::vector<Key> keys;
    };
    struct BaseEntry {
        const Node* node;
        std::string property;
        AnimatedValue value;
    };

    void resetToBaseValues(std::string_view timeline);
    void startTrack(const Track& track);
    const Track* findTrack(const Node* node, std::string_view property,
                           std::string_view timeline) const;

    Size rootContainerSize_;
    std::unordered_map<const Node*, Node*> parents_;
    std::vector<std::pair<std::string, float>> timelines_;
    std::vector<Track> tracks_;
    std::vector<BaseEntry> baseValues_;
    std::string running_;
};

// Puts the value on the node (a frame needs a sprite); false when the node
// cannot take it.
bool applyAnimatedValue(Node* node, AnimatedProperty property, const AnimatedValue& value);

} // namespace stage::scenefile
