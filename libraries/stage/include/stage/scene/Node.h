#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"
#include "stage/math/Matrix.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

class Renderer;
class Action;
class Component;
class Scene;

// Bits of the `flags` that `visit` hands down to `draw` and to the children.
enum NodeFlags : uint32_t {
    // The model-view transform changed since the previous frame's visit.
    FlagTransformDirty = 1u << 0,
    // The content size changed since the previous frame's visit.
    FlagContentSizeDirty = 1u << 1,
};

// A node of the scene graph. Children are retained by their parent and kept in
// draw order: ascending local z-order, ties in order of arrival. Protected
// children are drawn in the same order with the others but are not part of
// the child list (widgets keep their inner parts there). Main thread only.
class Node : public Ref {
public:
    static constexpr int InvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- hierarchy ---
    // Adding a child that already has a parent, a null child, the node itself
    // or one of its ancestors is an error: it is logged and nothing changes.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(std::string_view name) const;
    template <typename T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // In draw order.
    virtual const std::vector<Node*>& getChildren() const { return children_; }
    virtual size_t getChildrenCount() const { return children_.size(); }
    // Cleanup stops the child's actions and schedules (and its subtree's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves a child (ordinary or protected) to a new local z-order; it goes
    // after the children that already have that z-order.
    virtual void reorderChild(Node* child, int localZOrder);
    // The lists are kept in draw order at all times; kept for widgets that
    // forward the call to an inner container.
    virtual void sortAllChildren() {}
    Node* getParent() const { return parent_; }

    void addProtectedChild(Node* child, int localZOrder = 0, int tag = InvalidTag);
    Node* getProtectedChildByTag(int tag) const;
    const std::vector<Node*>& getProtectedChildren() const { return protectedChildren_; }
    void removeProtectedChild(Node* child, bool cleanup = true);
    void removeAllProtectedChildren(bool cleanup = true);

    int getLocalZOrder() const { return localZOrder_; }
    // Reorders the node within its parent.
    void setLocalZOrder(int localZOrder);
    // The renderer sorts what nodes queue by this value.
    float getGlobalZOrder() const { return globalZOrder_; }
    void setGlobalZOrder(float globalZOrder) { globalZOrder_ = globalZOrder; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // --- geometry ---
    // Position of the anchor point in the parent's space, in points.
    Vec2 getPosition() const;
    void setPosition(Vec2 position);
    // Position as a fraction of the parent's content size; it follows the
    // parent's size until a plain position is set.
    Vec2 getNormalizedPosition() const { return normalizedPosition_; }
    void setNormalizedPosition(Vec2 position);
    bool usesNormalizedPosition() const { return usesNormalizedPosition_; }
    // Fraction of the content size: (0, 0) lower left, (1, 1) upper right.
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchorPoint);
    Vec2 getAnchorPointInPoints() const;
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    // The x scale; `setScale` sets both.
    float getScale() const { return scaleX_; }
    void setScale(float scale);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ---
    bool isVisible() const { return visible_; }
    // A node shown again works its transform out afresh at its next visit:
    // while hidden it was not visited, whatever its class's visit does, so
    // it never heard of its parents' moves meanwhile.
    virtual void setVisible(bool visible);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    // The opacity after the parents' cascading.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // A cascading node multiplies its displayed opacity (colour) into its children's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setCascadeColorEnabled(bool enabled);
    // Called with the parent's displayed value (255 / white when it does not cascade).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- drawing ---
    // Skips invisible nodes; computes the model-view transform from the
    // parent's; visits the children with z < 0, draws, then the others.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer& /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}
    // The model-view transform of the last visit.
    const Mat4& getModelViewTransform() const { return modelView_; }
    // Calls `function` on the node and its subtree in draw order (the order
    // `visit` draws them), visible or not.
    void walkInDrawOrder(const std::function<void(Node*)>& function);

    // --- lifecycle ---
    // Entering the running scene: the node becomes running, is resumed, then
    // its children enter in draw order.
    virtual void onEnter();
    // After the scene's entry transition has finished (at once without one).
    virtual void onEnterTransitionDidFinish();
    // When the scene's exit transition starts, or before a running node leaves.
    virtual void onExitTransitionDidStart();
    // Leaving the running scene: the node is paused, its children exit in
    // draw order, then it stops running.
    virtual void onExit();
    // Stops the actions and schedules of the node and of its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The scene at the root of the node's tree, or null.
    Scene* getScene() const;

    // Pauses this node's actions, schedules and event listeners; its children
    // are not affected. Exiting pauses and entering resumes.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- per-frame update and timers (see Scheduler) ---
    virtual void update(float /*deltaSeconds*/) {}
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    using TimerCallback = std::function<void(float)>;
    // Every `interval` seconds (every frame for 0) until unscheduled.
    void schedule(TimerCallback callback, const std::string& key, float interval = 0);
    // The first call `delay` seconds from now, then one every `interval`
    // seconds, `calls` calls in all (Scheduler::Forever for no end).
    void schedule(TimerCallback callback, const std::string& key, float interval, uint32_t calls,
                  float delay);
    void scheduleOnce(TimerCallback callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions (see ActionManager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- components ---
    // The component is retained, attached (its hook runs) and found by its name.
    bool addComponent(Component* component);
    Component* getComponent(std::string_view name) const;
    bool removeComponent(std::string_view name);
    bool removeComponent(Component* component);
    void removeAllComponents();

protected:
    void markTransformDirty();

private:
    static void insertChild(std::vector<Node*>& list, Node* child, int localZOrder);
    bool canAdopt(const Node* child) const;
    void adopt(std::vector<Node*>& list, Node* child, int localZOrder);
    void detachChild(std::vector<Node*>& list, Node* child, bool cleanup);
    void removeFrom(std::vector<Node*>& list, Node* child, bool cleanup);
    void removeAllFrom(std::vector<Node*>& list, bool cleanup);
    static Node* findByTag(const std::vector<Node*>& list, int tag);
    bool reorderIn(std::vector<Node*>& list, Node* child, int localZOrder);
    void propagateDisplayedOpacity();
    void propagateDisplayedColor();
    void markChildrenPositionsDirty();
    // Calls `function` for each child of both lists, in draw order.
    template <typename Function>
    void forEachChildInDrawOrder(Function&& function) const;
    std::vector<RefPtr<Node>> retainedChildrenInDrawOrder() const;
    static bool drawsBefore(const Node* first, const Node* second);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Node*> protectedChildren_;
    std::vector<Component*> components_;

    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    float globalZOrder_ = 0;
    int tag_ = InvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 normalizedPosition_;
    bool usesNormalizedPosition_ = false;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_ = Color3B::white();
    Color3B displayedColor_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    Mat4 modelView_;
    bool transformDirty_ = true;
    bool contentSizeDirty_ = true;

    bool running_ = false;
    bool paused_ = true;
    bool enterTransitionFinished_ = false;
};

} // namespace stage
