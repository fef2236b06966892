/*
 * Drives an extended button in a running scene and checks its container, zoom, tints, touch
 * callbacks, clones and hit testing. SetUp puts one button into the scene before each test; the
 * tests then send touches by position, advance time with runFrames and read back the container's
 * scale or the state of the renderers. The button spans x 50 to 150 and y 80 to 120, so a touch at
 * (100, 100) lands on its middle. With the pressed action on, frames must run before the zoom
 * shows; without it the scale can be read right after the touch.
 */
#include "UXButton.h"
#include "UXDialogComponent.h"
#include "UXNodeUtils.h"
#include "UXScale9SpriteWithHsv.h"

#include "WidgetFixture.h"

#include "stage/base/Log.h"
#include "stage/events/Event.h"
#include "stage/render/Label.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using stagetest::WidgetTest;
using ux::detail::ButtonEx;

// A 100 x 40 extended button from the fixtures' pictures, centred at
// (100, 100) in the running scene.
class ButtonExTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here before the scene is used.
        if (HasFatalFailure()) {
            return;
        }
        button = ButtonEx::create("pictures/red.png", "pictures/green.png", "");
        ASSERT_NE(button, nullptr);
        button->setContentSize({100, 40});
        button->setAnchorPoint(stage::Vec2::anchorMiddle());
        button->setPosition({100, 100});
        scene->addChild(button);
        runFrames(1);
    }

    // The zoom is applied to the container and not to the button itself, so this is where the
    // tests read it.
    float containerScale() const { return button->getContainer()->getScale(); }

    // Not an owning pointer: the scene keeps the button alive, so whoever removes it from the
    // scene must also clear this.
    ButtonEx* button = nullptr;
};

TEST_F(ButtonExTest, EverythingItShowsLivesInTheContainer) {
    stage::ui::Widget* container = button->getContainer();
    ASSERT_EQ(button->getProtectedChildren().size(), 1u);
    EXPECT_EQ(button->getProtectedChildren().front(), container);
    // The lowest possible order, so no other protected child can sort before the container.
    EXPECT_EQ(container->getLocalZOrder(), INT_MIN);
    EXPECT_EQ(button->getRendererNormal()->getParent(), container);
    EXPECT_EQ(button->getTitleLabel()->getParent(), container);
    EXPECT_EQ(container->getContentSize(), button->getContentSize());
    EXPECT_EQ(button->getDescription(), "ux::ButtonEx");

    stage::Node* badge = stage::Node::create();
    // The button hands the child on to its container, yet lookups by name, count and list on the
    // button still find it, so callers need not know about the detour.
    button->addChild(badge, 3, "badge");
    EXPECT_EQ(badge->getParent(), container);
    EXPECT_EQ(button->getChildByName("badge"), badge);
    EXPECT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildren().front(), badge);
    button->reorderChild(badge, 5);
    EXPECT_EQ(badge->getLocalZOrder(), 5);
    // An ordinary child is reordered inside the container, but the container is no child of
    // itself, so the same call has to treat it as a special case.
    button->reorderChild(container, 1);
    EXPECT_EQ(container->getLocalZOrder(), 1) << "the container moves within the button";
    button->removeChild(badge);
    EXPECT_EQ(button->getChildrenCount(), 0u);
}

TEST_F(ButtonExTest, AZoomUnderWayCompletesWhileADialogPausesTheButton) {
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    touch(stage::TouchPhase::Began, {100, 100});
    runFrames(10, 0.01f);
    touch(stage::TouchPhase::Ended, {100, 100}); // the tap that opens a dialog
    runFrames(1, 0.01f);
    // The resting scale is also 1, so without this check the final expectation would pass even if
    // no zoom had ever started. The pressed scale is 1 + 0.2 = 1.2.
    ASSERT_GT(containerScale(), 1.01f) << "the zoom back is under way";
    // What a dialog opening above does: pause every node of the subtree but
    // those that carry a dialog component.
    ux::doRecursively(button, [](stage::Node* node) {
        if (!node->getComponent(ux::dialog::DialogComponent::DefaultName)) {
            node->pause();
        }
    });
    // The container's protected children get the same treatment in a loop of their own, so the
    // zoom back has to finish with them paused too.
    for (stage::Node* part : button->getContainer()->getProtectedChildren()) {
        if (!part->getComponent(ux::dialog::DialogComponent::DefaultName)) {
            part->pause();
        }
    }
    runFrames(10, 0.01f);
    EXPECT_FLOAT_EQ(containerScale(), 1);
}

TEST_F(ButtonExTest, MadeFromPicturesItIsScale9) {
    EXPECT_TRUE(button->isScale9Enabled());
    ButtonEx* plain = ButtonEx::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isScale9Enabled());
}

TEST_F(ButtonExTest, WithoutADisabledPictureItShowsTheNormalOneGrey) {
    // A value other than 0, so that the 0 read below can only come from the disabled state.
    button->setSaturation(0.8f);
    button->setEnabled(false);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getSaturation(), 0);
    EXPECT_FLOAT_EQ(containerScale(), 1);

    // Saturation set while disabled: the pressed picture at once, the normal
    // one on the way back.
    button->setSaturation(0.5f);
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getSaturation(), 0.5f);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getSaturation(), 0);
    button->setEnabled(true);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getSaturation(), 0.5f);
}

TEST_F(ButtonExTest, SettingTheSameValueDoesNothing) {
    button->setBrightness(0.2f);
    // Changes the renderer behind the button's back as a marker: had the repeated setters written
    // through, 0.7 would return to 0.2 and 0.3 to 1. The saturation of 1 counts as a repeat
    // because it is the button's initial value.
    button->getRendererNormal()->setBrightness(0.7f);
    button->getRendererNormal()->setSaturation(0.3f);
    button->setBrightness(0.2f);
    button->setSaturation(1);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getBrightness(), 0.7f);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getSaturation(), 0.3f);
    // The pressed brightness alone, until the next setBrightness.
    button->pressedStateBrightness(0.4f);
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getBrightness(), 0.4f);
    EXPECT_FLOAT_EQ(button->getBrightness(), 0.2f);
    // The button still stores 0.2, so 0.1 is a real change and overwrites the 0.4 of the pressed
    // picture. The disabled picture takes no part and stays at 0.
    button->setBrightness(0.1f);
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getBrightness(), 0.1f);
    EXPECT_FLOAT_EQ(button->getRendererDisabled()->getBrightness(), 0);
}

TEST_F(ButtonExTest, WithoutThePressedActionTheZoomIsImmediate) {
    button->setZoomScale(0.5f);
    touch(stage::TouchPhase::Began, {100, 100});
    // Read with no frame run since the touch: 1 + 0.5 at once.
    EXPECT_FLOAT_EQ(containerScale(), 1.5f);
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    // The zoomed button hit-tests at its zoomed size: 70 points right of
    // the middle is off the 100-wide button but on the 150-wide one.
    EXPECT_TRUE(button->hitTest({170, 100}));
    touch(stage::TouchPhase::Ended, {100, 100});
    EXPECT_FLOAT_EQ(containerScale(), 1);
    EXPECT_FALSE(button->hitTest({170, 100}));
}

TEST_F(ButtonExTest, ThePressedActionAnimatesOverTheZoomingDuration) {
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    button->setZoomingDuration(0.1f);
    touch(stage::TouchPhase::Began, {100, 100});
    // Half of the 0.1 s duration. Only the bounds are checked, so the test does not depend on the
    // easing; two more steps make 0.15 s, past the end.
    runFrames(1, 0.05f);
    EXPECT_GT(containerScale(), 1);
    EXPECT_LT(containerScale(), 1.2f);
    runFrames(2, 0.05f);
    EXPECT_FLOAT_EQ(containerScale(), 1.2f);
}

TEST_F(ButtonExTest, DisablingDuringTheZoomLeavesScaleOne) {
    button->setPressedActionEnabled(true);
    touch(stage::TouchPhase::Began, {100, 100});
    runFrames(1, 0.02f);
    button->setEnabled(false);
    runFrames(5, 0.02f);
    // An exact comparison, since disabling must set the scale to 1 and not just stop near it. The
    // five frames before it would expose a zoom that was still running.
    EXPECT_EQ(containerScale(), 1);
}

TEST_F(ButtonExTest, ChildrenZoomWithThePictures) {
    stage::Node* badge = stage::Node::create();
    // Right of and above the container's middle (50, 20), so growth about the middle moves it up
    // and right. At scale 2 the offset (40, 10) becomes (80, 20).
    badge->setPosition({90, 30});
    button->addChild(badge);
    button->setZoomScale(1);
    const stage::Vec2 before = badge->convertToWorldSpace({0, 0});
    touch(stage::TouchPhase::Began, {100, 100});
    const stage::Vec2 after = badge->convertToWorldSpace({0, 0});
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(after.y, before.y);
}

TEST_F(ButtonExTest, TouchCallbacksGetTheTouchAndOnlyTheLastOneIsActive) {
    std::vector<std::string> heard;
    button->setTouchBeganCallback([&](stage::Touch* touch, stage::Event* event) {
        heard.push_back("began");
        EXPECT_NE(touch, nullptr);
        EXPECT_NE(event, nullptr);
    });
    touch(stage::TouchPhase::Began, {100, 100});
    touch(stage::TouchPhase::Ended, {100, 100});
    button->setTouchEndedCallback([&](stage::Touch* touch, stage::Event*) {
        heard.push_back("ended");
        EXPECT_NE(touch, nullptr);
    });
    // This tap also begins a touch, so a second "began" in the list would mean that the earlier
    // callback was still active.
    tap({100, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ButtonExTest, AMoveOfNoDistanceIsDropped) {
    int moves = 0;
    button->setTouchMovedCallback([&](stage::Touch*, stage::Event*) { ++moves; });
    touch(stage::TouchPhase::Began, {100, 100});
    touch(stage::TouchPhase::Moved, {100, 100});
    EXPECT_EQ(moves, 0);
    touch(stage::TouchPhase::Moved, {101, 100});
    EXPECT_EQ(moves, 1);
    touch(stage::TouchPhase::Ended, {101, 100});
}

TEST_F(ButtonExTest, ANewNormalPictureIsShownWithTheRightTint) {
    button->setSaturation(0.6f);
    // Puts the renderer out of step with the button, so reading 0.6 later proves that loading a
    // picture applies the button's own saturation again.
    button->getRendererNormal()->setSaturation(1);
    button->loadNormalTexture("pictures/grey.png");
    runFrames(1);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getSaturation(), 0.6f);
}

TEST_F(ButtonExTest, ACloneKeepsTheZoomDurationButNotTheTint) {
    button->setZoomingDuration(0.3f);
    button->setSaturation(0.2f);
    button->setBrightness(0.4f);
    auto* copy = dynamic_cast<ButtonEx*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getZoomingDuration(), 0.3f);
    EXPECT_FLOAT_EQ(copy->getSaturation(), 1);
    EXPECT_FLOAT_EQ(copy->getBrightness(), 0);
    EXPECT_TRUE(copy->hasNormalTexture());
}

// The clone copies the touch listener; it must report the clone's own touch,
// while the source lives and after it is gone.
TEST_F(ButtonExTest, ACloneHearsItsOwnTouchesWhetherOrNotTheSourceLives) {
    std::vector<stage::Vec2> heard;
    button->setTouchBeganCallback([&](stage::Touch* touch, stage::Event* event) {
        ASSERT_NE(touch, nullptr);
        EXPECT_NE(event, nullptr);
        heard.push_back(touch->getLocation());
    });
    const stage::RefPtr<ButtonEx> copy(dynamic_cast<ButtonEx*>(button->clone()));
    ASSERT_NE(copy, nullptr);
    // Far enough from the source at x 100 that the two do not overlap, so the location heard tells
    // which button was touched.
    copy->setPosition({300, 100});
    scene->addChild(copy.get());
    runFrames(1);
    tap({300, 100});
    ASSERT_EQ(heard, (std::vector<stage::Vec2>{{300, 100}}));

    button->removeFromParent(); // only the scene held it: it is gone now
    button = nullptr;
    // Still on the copy, but at another height, so the second entry cannot be mistaken for the
    // first.
    tap({300, 110});
    EXPECT_EQ(heard, (std::vector<stage::Vec2>{{300, 100}, {300, 110}}));
}

TEST_F(ButtonExTest, TheDefaultHitTesterIncludesTheEdges) {
    const auto& tester = ButtonEx::getDefaultHitTester();
    // Comparing addresses shows that one shared tester is returned, not a new one for each call.
    EXPECT_EQ(&tester, &ButtonEx::getDefaultHitTester());
    stage::Node* node = stage::Node::create();
    node->setContentSize({10, 10});
    scene->addChild(node);
    stage::Touch onEdge(1, {10, 10});
    EXPECT_TRUE(tester(&onEdge, node));
    stage::Touch outside(1, {10.5f, 5});
    EXPECT_FALSE(tester(&outside, node));
}

TEST_F(ButtonExTest, CascadingReachesTheContainer) {
    button->setCascadeOpacityEnabled(true);
    button->setCascadeColorEnabled(true);
    EXPECT_TRUE(button->getContainer()->isCascadeOpacityEnabled());
    EXPECT_TRUE(button->getContainer()->isCascadeColorEnabled());
    // The container sits between the button and the picture, so the opacity arrives there only if
    // the container passes it on.
    button->setOpacity(100);
    EXPECT_EQ(button->getRendererNormal()->getDisplayedOpacity(), 100);
}

} // namespace
