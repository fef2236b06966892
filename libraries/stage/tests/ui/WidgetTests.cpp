/*
 * Runs ui::Widget and a few subclasses against simulated touches and checks what they report, how
 * they lay themselves out and what a clone keeps. Most touch tests get their widgets from
 * addTouchWidget, whose listeners append to the shared events vector; the whole vector is then
 * compared, so order and surplus calls count as much as missing ones. Recorder watches from the
 * other side, logging the virtual hooks a widget calls on itself or its parent. Coordinates are
 * chosen around a widget centred at (240, 160), so a new position has to be checked against its
 * 100 x 50 box.
 */
#include "WidgetFixture.h"
#include "stage/ui/Text.h"
#include "stage/ui/Widget.h"

#include <string>
#include <vector>

namespace {

using namespace stage;
using stage::ui::TouchEventType;
using stage::ui::Widget;
using stagetest::WidgetTest;

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a touch type is added. A value outside the four falls through to "?".
const char* nameOf(TouchEventType type) {
    switch (type) {
    case TouchEventType::Began:
        return "began";
    case TouchEventType::Moved:
        return "moved";
    case TouchEventType::Ended:
        return "ended";
    case TouchEventType::Cancelled:
        return "cancelled";
    }
    return "?";
}

// A widget that records its press states and the touches its children pass on.
class Recorder : public Widget {
public:
    static Recorder* create() { return stage::create<Recorder>(); }
    std::vector<std::string> log;

protected:
    void showNormalState() override { log.push_back("normal"); }
    void showPressedState() override { log.push_back("pressed"); }
    void showDisabledState() override { log.push_back("disabled"); }
    // The entry is a fixed "child", the phase and the sender's name, so a child that is itself
    // named "child" gives "child began child". The base call keeps the normal handling going after
    // the entry is made.
    void receiveChildTouch(TouchEventType type, Widget* sender, Touch* touch) override {
        log.push_back(std::string("child ") + nameOf(type) + " " + sender->getName());
        Widget::receiveChildTouch(type, sender, touch);
    }
};

class WidgetTouchTest : public WidgetTest {
protected:
    // A touch-enabled widget of 100 x 50 centred at (240, 160) that logs what it hears.
    Widget* addTouchWidget(Node* parent, const std::string& name) {
        Widget* widget = Widget::create();
        widget->setName(name);
        widget->setContentSize({100, 50});
        widget->setPosition({240, 160});
        widget->setTouchEnabled(true);
        // The name is captured by value because the parameter is gone when the listener runs. The
        // fixture is captured by pointer, so these listeners must not be called after the test
        // object ends.
        widget->setTouchListener([this, name](Ref*, TouchEventType type) {
            events.push_back(name + " " + nameOf(type));
        });
        widget->setClickListener([this, name](Ref*) { events.push_back(name + " click"); });
        parent->addChild(widget);
        return widget;
    }

    std::vector<std::string> events;
};

TEST_F(WidgetTouchTest, ATapInsideIsBeganEndedAndOneClick) {
    addTouchWidget(scene.get(), "w");
    tap({240, 160});
    // The click follows the ended event, so code that resets state on ended has already run when
    // the click handler starts.
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w ended", "w click"}));
}

TEST_F(WidgetTouchTest, ReleasingOutsideCancelsWithoutAClick) {
    Widget* widget = addTouchWidget(scene.get(), "w");
    touch(TouchPhase::Began, {240, 160});
    EXPECT_TRUE(widget->isHighlighted());
    // The box spans x 190 to 290 and y 135 to 185, so (400, 300) is outside and the highlight goes
    // while the finger is still down. The release there is then reported as cancelled in place of
    // ended, with no click.
    touch(TouchPhase::Moved, {400, 300});
    EXPECT_FALSE(widget->isHighlighted());
    touch(TouchPhase::Ended, {400, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w moved", "w cancelled"}));
}

TEST_F(WidgetTouchTest, AWidgetPausedMidPressIsCancelledAndShownNormal) {
    Widget* widget = addTouchWidget(scene.get(), "w");
    touch(TouchPhase::Began, {240, 160});
    EXPECT_TRUE(widget->isHighlighted());
    widget->pause(); // a dialog opens over it, say
    EXPECT_FALSE(widget->isHighlighted());
    widget->resume();
    // This release lies inside the widget, yet it adds neither ended nor click: resuming does not
    // revive the press that the pause broke off. Over the pause and the release together just one
    // cancelled is expected.
    touch(TouchPhase::Ended, {240, 160});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w cancelled"}));
}

TEST_F(WidgetTouchTest, EdgesCountAsInside) {
    addTouchWidget(scene.get(), "w");
    tap({190, 135}); // the lower left corner of 100 x 50 centred at (240, 160)
    // One point further left, x = 189 falls outside the box, which begins at 240 - 50 = 190. The
    // expected events are therefore those of the first tap alone.
    tap({189, 135});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w ended", "w click"}));
}

TEST_F(WidgetTouchTest, DisabledOrHiddenWidgetsTakeNoTouch) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Widget* widget = addTouchWidget(parent, "w");
    widget->setEnabled(false);
    tap({240, 160});
    // Enabling the widget again isolates the second case: now the hidden parent is the one thing
    // that can keep the tap away, while the widget itself is still set visible.
    widget->setEnabled(true);
    parent->setVisible(false);
    tap({240, 160});
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTouchTest, ASwallowingWidgetKeepsTheTouchFromTheOneBelow) {
    addTouchWidget(scene.get(), "below");
    // Both widgets cover the same box in the same parent, so the order of adding decides: the
    // later one lies on top and hears the touch first.
    Widget* above = addTouchWidget(scene.get(), "above");
    tap({240, 160});
    EXPECT_EQ(events, (std::vector<std::string>{"above began", "above ended", "above click"}));

    events.clear();
    above->setSwallowTouches(false);
    tap({240, 160});
    // Each phase goes through the upper widget completely before the lower one gets it. That is
    // why "above click" stands before "below ended" and not at the end.
    EXPECT_EQ(events, (std::vector<std::string>{"above began", "below began", "above ended",
                                                "above click", "below ended", "below click"}));
}

TEST_F(WidgetTouchTest, APropagatingChildHandsItsTouchesToTheWidgetAbove) {
    Recorder* parent = Recorder::create();
    parent->setContentSize({480, 320});
    // At 480 x 320 centred on (240, 160), the parent's lower left corner falls on the scene's
    // origin. Its local points then equal scene points, and the child's (240, 160) is where the
    // tap lands.
    parent->setPosition({240, 160});
    scene->addChild(parent);
    Widget* child = addTouchWidget(parent, "child");
    child->setPosition({240, 160});
    // Creating a Recorder already logs "normal", so the log is emptied to leave only what the tap
    // causes.
    parent->log.clear();
    tap({240, 160});
    // Only touch phases are handed up; the child's click makes no entry in the parent's log.
    EXPECT_EQ(parent->log, (std::vector<std::string>{"child began child", "child ended child"}));

    parent->log.clear();
    child->setPropagateTouchEvents(false);
    tap({240, 160});
    EXPECT_TRUE(parent->log.empty());
}

TEST_F(WidgetTouchTest, AListenerMayReplaceItselfWhileItRuns) {
    Widget* widget = addTouchWidget(scene.get(), "w");
    widget->setTouchListener([&](Ref* sender, TouchEventType) {
        // Clearing the listener drops the stored function while it is running, and the next line
        // still uses its captures. The widget has to keep the running function alive until it
        // returns. The ended phase then finds no listener, but the separate click listener still
        // fires.
        static_cast<Widget*>(sender)->setTouchListener(nullptr);
        events.push_back("replaced");
    });
    tap({240, 160});
    EXPECT_EQ(events, (std::vector<std::string>{"replaced", "w click"}));
}

TEST_F(WidgetTouchTest, AClickMayRemoveTheLastReferenceToTheWidget) {
    Widget* widget = addTouchWidget(scene.get(), "w");
    widget->setClickListener([this](Ref* sender) {
        // With the pool emptied below, leaving the parent gives up the last reference. The widget
        // and this closure must nevertheless survive until the handler returns, since the next
        // line reads the captured pointer.
        static_cast<Widget*>(sender)->removeFromParent();
        events.push_back("removed");
    });
    // Without this the pool would still hold the reference from create, and the removal would not
    // put the widget's lifetime to the test.
    AutoreleasePool::getInstance().clear(); // the scene holds the only reference
    tap({240, 160});
    EXPECT_EQ(events, (std::vector<std::string>{"w began", "w ended", "removed"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, PressStatesFollowEnabledBrightAndHighlighted) {
    Recorder* widget = Recorder::create();
    EXPECT_EQ(widget->log, (std::vector<std::string>{"normal"}));
    widget->setHighlighted(true);
    widget->setEnabled(false);
    EXPECT_FALSE(widget->isBright());
    widget->setHighlighted(false); // still disabled
    widget->setEnabled(true);      // bright again, not pressed
    // The second "disabled" comes from dropping the highlight while disabled: the state is shown
    // again, but not as normal. Enabling then gives "normal", because the highlight was already
    // gone.
    EXPECT_EQ(widget->log,
              (std::vector<std::string>{"normal", "pressed", "disabled", "disabled", "normal"}));
}

TEST_F(WidgetTest, PercentSizesAndPositionsFollowTheParentWidget) {
    Widget* parent = Widget::create();
    parent->setContentSize({200, 200});
    Widget* child = Widget::create();
    child->setSizeType(ui::SizeType::Percent);
    child->setPositionType(ui::PositionType::Percent);
    child->setPositionPercent({0.5f, 0.25f});
    parent->addChild(child);
    // The size is set once there is a parent to measure: 0.5 x 200 = 100 and 0.25 x 200 = 50. The
    // position fractions were given before addChild and must hold afterwards all the same.
    child->setSizePercent({0.5f, 0.25f});
    EXPECT_EQ(child->getContentSize(), Size(100, 50));
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));

    parent->setContentSize({400, 400});
    EXPECT_EQ(child->getContentSize(), Size(200, 100));
    EXPECT_EQ(child->getPosition(), Vec2(200, 100));

    // Going back to absolute keeps the last computed point, (200, 100), and cuts the tie to the
    // parent, so shrinking the parent to 100 x 100 no longer moves the child.
    child->setPositionType(ui::PositionType::Absolute);
    parent->setContentSize({100, 100});
    EXPECT_EQ(child->getPosition(), Vec2(200, 100));
}

TEST_F(WidgetTest, APercentWidgetUnderAPlainNodeTakesItsSizeWhenItEnters) {
    Node* holder = Node::create();
    holder->setContentSize({300, 100});
    Widget* child = Widget::create();
    child->setSizeType(ui::SizeType::Percent);
    holder->addChild(child);
    child->setSizePercent({1, 1});
    EXPECT_EQ(child->getContentSize(), Size(300, 100)); // it had a parent
    // The holder is a plain node, not a widget, and is resized while outside the scene. The test
    // only requires that the child has the new size once the holder has been added to the scene.
    holder->setContentSize({50, 50});
    scene->addChild(holder);
    EXPECT_EQ(child->getContentSize(), Size(50, 50));
}

// A text class of its own, as a subclass that clones into itself.
class PointsText : public ui::Text {
public:
    static PointsText* create() { return stage::create<PointsText>(); }

protected:
    // The copy's class is decided here. Without the override the clone would not be a PointsText,
    // and the dynamic_cast in the next test would give null.
    Widget* makeCloneInstance() const override { return PointsText::create(); }
};

TEST_F(WidgetTest, ClonesKeepTheirClassPropertiesListenersAndWidgetChildren) {
    PointsText* text = PointsText::create();
    text->setName("points");
    text->setString("+1.000");
    text->setFontSize(30);
    text->setTextColor({10, 20, 30, 255});
    text->setPosition({12, 34});
    text->setVisible(false);
    int clicks = 0;
    // The counter is captured by reference, so the copied listener raises the same variable; this
    // is how the test shows that the clone received the listener.
    text->setClickListener([&](Ref*) { ++clicks; });
    Widget* child = Widget::create();
    child->setName("child");
    text->addChild(child);
    text->addChild(Node::create()); // not a widget: not cloned

    Widget* copy = text->clone();
    auto* points = dynamic_cast<PointsText*>(copy);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getName(), "points");
    EXPECT_EQ(points->getString(), "+1.000");
    EXPECT_EQ(points->getFontSize(), 30);
    EXPECT_EQ(points->getTextColor(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(points->getPosition(), Vec2(12, 34));
    EXPECT_FALSE(points->isVisible());
    EXPECT_EQ(points->getContentSize(), text->getContentSize());
    // An ASSERT, because the next line calls front(), which is undefined on an empty vector. The
    // count of 1 also shows that the plain node was left out.
    ASSERT_EQ(points->getChildrenCount(), 1u);
    EXPECT_EQ(points->getChildren().front()->getName(), "child");
    points->getClickListener()(points);
    EXPECT_EQ(clicks, 1);
}

// A widget whose hit area reaches 20 points beyond its content.
class WideHit : public Widget {
public:
    static WideHit* create() { return stage::create<WideHit>(); }
    bool hitTest(Vec2 worldPoint) const override {
        const Vec2 local = convertToNodeSpace(worldPoint);
        return local.x >= -20 && local.x <= getContentSize().width + 20 && local.y >= -20 &&
               local.y <= getContentSize().height + 20;
    }
};

TEST_F(WidgetTest, TheHitTestDecidesWhichTouchesBegin) {
    WideHit* widget = WideHit::create();
    widget->setContentSize({10, 10});
    widget->setPosition({100, 100});
    widget->setTouchEnabled(true);
    int clicks = 0;
    widget->setClickListener([&](Ref*) { ++clicks; });
    scene->addChild(widget);
    // The content spans 95 to 105, so the widened area reaches from 75 to 125. The tap at x = 120
    // is local 25, within the limit of 30, and clicks; the tap at x = 130 is local 35 and misses.
    tap({120, 100});
    tap({130, 100});
    EXPECT_EQ(clicks, 1);
}

} // namespace
