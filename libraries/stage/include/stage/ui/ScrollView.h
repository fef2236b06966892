#pragma once

#include "stage/ui/Layout.h"

namespace stage {
class ClippingNode;
class ColorLayer;
class DrawNode;
} // namespace stage

namespace stage::ui {

// A window onto an inner container that a drag moves. The container is never
// smaller than the view and starts with its top edge at the view's top; what
// lies outside the view is cut off and cannot be touched. Children added to
// the scroll view go into the container. Buttons on it pass their touches on
// (they propagate by default): a drag of more than `ScrollThreshold` points
// scrolls and takes the touch from the button. With bounce on, a drag may
// pull the container past its edges (at half speed) and it springs back on
// release; without, it stops at the edges. Scroll bars show where the view is
// when the container is larger than the view on their axis.
class ScrollView : public Layout {
public:
    enum class Direction { None = 0, Vertical = 1, Horizontal = 2, Both = 3 };

    static constexpr float ScrollThreshold = 7;
    static constexpr float BounceDuration = 0.25f;
    static constexpr int BounceActionTag = 0x5c01;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }

    // Raised to the view's size where smaller; the top edge stays in place.
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_; }
    // Kept within the edges.
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const;
    void jumpToTop();
    void jumpToBottom();

    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    // The vertical bar's distance from the right edge (x) and from the top
    // and bottom (y); the horizontal bar's from the left and right (x) and
    // from the bottom (y).
    void setScrollBarPositionFromCorner(Vec2 offset) { scrollBarCorner_ = offset; }
    Vec2 getScrollBarPositionFromCorner() const { return scrollBarCorner_; }
    void setScrollBarWidth(float width) { scrollBarWidth_ = width; }
    float getScrollBarWidth() const { return scrollBarWidth_; }
    void setScrollBarColor(const Color3B& color);

    using Node::addChild;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(std::string_view name) const override;
    const std::vector<Node*>& getChildren() const override;
    size_t getChildrenCount() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;

    bool clipsChildren() const override { return true; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void receiveChildTouch(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    Widget* makeCloneInstance() const override;
    void copyClassProperties(const Widget* source) override;
    void buildRenderers() override;
    void refreshRenderers() override;
    void contentSizeChanged() override;

private:
    void startDrag(Touch* touch);
    void drag(Touch* touch, Widget* sender);
    void endDrag(Touch* touch);
    // The lowest and highest container positions (the highest is 0, 0).
    Vec2 lowestPosition() const;
    Vec2 clamped(Vec2 position) const;
    bool movesHorizontally() const;
    bool movesVertically() const;
    void updateStencil();
    void updateScrollBar(ColorLayer* bar, bool vertical);

    ClippingNode* clipper_ = nullptr;
    DrawNode* stencil_ = nullptr;
    Layout* inner_ = nullptr;
    ColorLayer* verticalBar_ = nullptr;
    ColorLayer* horizontalBar_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounceEnabled_ = false;
    bool scrollBarEnabled_ = true;
    Vec2 scrollBarCorner_{5, 5};
    float scrollBarWidth_ = 4;
    const Touch* dragTouch_ = nullptr;
    Vec2 dragStart_;
    Vec2 dragLast_;
    bool scrolling_ = false;
};

} // namespace stage::ui
