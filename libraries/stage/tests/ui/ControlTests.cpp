/*
 * Checks control buttons and switches by the events they send and the pixels they draw. Handlers
 * made by the fixture's recorder write "name event" strings into one shared list, so a single
 * comparison covers which handler ran, for which event and in what order. The switch fixture
 * builds on the button one to reuse that list. Drawn states are checked by sampling points whose
 * colour tells the pictures apart.
 */
#include "WidgetFixture.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/ui/ControlButton.h"
#include "stage/ui/ControlSwitch.h"

#include <string>
#include <vector>

namespace {

using namespace stage;
using stage::ui::ControlButton;
using stage::ui::ControlEvent;
using stage::ui::ControlSwitch;
using State = stage::ui::Control::State;
using stagetest::WidgetTest;

std::string nameOf(ControlEvent event) {
    switch (event) {
    case ControlEvent::TouchDown:
        return "down";
    case ControlEvent::TouchUpInside:
        return "up inside";
    case ControlEvent::TouchUpOutside:
        return "up outside";
    case ControlEvent::TouchCancel:
        return "cancel";
    case ControlEvent::ValueChanged:
        return "changed";
    }
    // Reached only by a value outside the cases above; it keeps an unexpected event visible in the
    // recorded list.
    return "?";
}

class ControlTest : public WidgetTest {
protected:
    ControlButton* addButton() {
        ControlButton* button = ControlButton::create(Scale9Sprite::create("pictures/red.png"));
        button->setBackgroundSpriteForState(Scale9Sprite::create("pictures/green.png"),
                                            State::Highlighted);
        button->setPosition({240, 160});
        // Without the zoom a pressed button keeps its 40 x 20 size, so sampled points mean the
        // same in both states. The zoom test turns it on again.
        button->setZoomOnTouchDown(false);
        scene->addChild(button);
        return button;
    }

    ui::ControlHandler recorder(const std::string& name) {
        // The name is copied into the handler, but the list is reached through the fixture, so the
        // handler must not run after the fixture is gone.
        return [this, name](Ref*, ControlEvent event) {
            events.push_back(name + " " + nameOf(event));
        };
    }

    std::vector<std::string> events;
};

TEST_F(ControlTest, ButtonEventsGoToTheirHandlersInOrder) {
    ControlButton* button = addButton();
    // Both handlers listen for a release inside, and the one added first must be called first.
    // Only the second also hears the press and the release outside.
    button->addHandler(ui::maskOf(ControlEvent::TouchUpInside), recorder("first"));
    button->addHandler(ui::maskOf(ControlEvent::TouchDown) |
                           ui::maskOf(ControlEvent::TouchUpInside) |
                           ui::maskOf(ControlEvent::TouchUpOutside),
                       recorder("second"));
    tap({240, 160});
    // The drag starts on the button and lifts at (400, 300), far outside it, so it ends as "up
    // outside" and the first handler stays silent.
    drag({240, 160}, {{400, 300}});
    EXPECT_EQ(events,
              (std::vector<std::string>{"second down", "first up inside", "second up inside",
                                        "second down", "second up outside"}));
    // Emptied so that the check below sees only what the disabled button sends.
    events.clear();
    button->setEnabled(false);
    tap({240, 160});
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlTest, EachStateShowsItsBackgroundOrTheNormalOne) {
    ControlButton* button = addButton();
    button->setTitleForState("Go", State::Normal);
    button->setTitleForState("Going", State::Highlighted);
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    // The button covers 220 to 260 by 150 to 170, so this point is 2 in from a corner and well
    // away from the middle.
    EXPECT_EQ(at(*frame(), 222, 152), Color4B(255, 0, 0, 255));
    touch(TouchPhase::Began, {240, 160});
    EXPECT_EQ(button->getTitleLabel()->getString(), "Going");
    EXPECT_EQ(at(*frame(), 222, 152), Color4B(0, 255, 0, 255));
    touch(TouchPhase::Ended, {240, 160});
    button->setEnabled(false); // no disabled picture: the normal one
    EXPECT_EQ(at(*frame(), 222, 152), Color4B(255, 0, 0, 255));
    // No title was set for the disabled state, so the normal one is returned.
    EXPECT_EQ(button->getTitleForState(State::Disabled), "Go");

    button->setPreferredSize({100, 40});
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    // The preferred size must reach the background too, not just the button's own content size.
    EXPECT_EQ(button->getBackgroundSpriteForState(State::Normal)->getContentSize(), Size(100, 40));
}

TEST_F(ControlTest, ZoomOnTouchDownGrowsThePressedButton) {
    ControlButton* button = addButton();
    button->setZoomOnTouchDown(true);
    touch(TouchPhase::Began, {240, 160});
    EXPECT_FLOAT_EQ(button->getScale(), ControlButton::ZoomScale);
    touch(TouchPhase::Ended, {240, 160});
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
}

class SwitchTest : public ControlTest {
protected:
    ControlSwitch* addSwitch() {
        // Mask 40 x 20 at 220 to 260; a blue thumb 16 wide whose centre runs from
        // 228 (off) to 252 (on); the on picture green, the off picture red.
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("pictures/ui.plist");
        // The sprites are passed in the order mask, on picture, off picture, thumb.
        ControlSwitch* control = ControlSwitch::create(
            Sprite::create("pictures/grey.png"), Sprite::create("pictures/green.png"),
            Sprite::create("pictures/red.png"), Sprite::createWithSpriteFrameName("blue.png"));
        control->setPosition({240, 160});
        scene->addChild(control);
        return control;
    }
};

TEST_F(SwitchTest, ATapTogglesAndReportsTheChange) {
    ControlSwitch* control = addSwitch();
    control->addHandler(ui::maskOf(ControlEvent::ValueChanged), recorder("switch"));
    EXPECT_FALSE(control->isOn());
    tap({240, 160});
    EXPECT_TRUE(control->isOn());
    tap({240, 160});
    EXPECT_FALSE(control->isOn());
    // The switch is already off, so this call must add no third event to the list.
    control->setOn(false);
    EXPECT_EQ(events, (std::vector<std::string>{"switch changed", "switch changed"}));
}

TEST_F(SwitchTest, OnShowsTheOnPictureAndAnimationSlidesThere) {
    ControlSwitch* control = addSwitch();
    RefPtr<Image> image = frame();
    // Off, the thumb's centre at 228 and its width of 16 make it cover 220 to 236. That includes
    // 225 but leaves 250 to the off picture.
    EXPECT_EQ(at(*image, 225, 160), Color4B(0, 0, 255, 255)); // the thumb
    EXPECT_EQ(at(*image, 250, 160), Color4B(255, 0, 0, 255)); // off
    control->setOn(true, true);
    // This frame comes right after the animated change, too early for the thumb to have reached
    // 250.
    EXPECT_EQ(at(*frame(), 250, 160), Color4B(255, 0, 0, 255)); // still sliding
    runFrames(20);
    // A new picture is taken after the slide. The thumb now covers 244 to 260, so the two sampled
    // points have swapped roles.
    image = frame();
    EXPECT_EQ(at(*image, 225, 160), Color4B(0, 255, 0, 255)); // on
    EXPECT_EQ(at(*image, 250, 160), Color4B(0, 0, 255, 255)); // the thumb
    EXPECT_EQ(at(*image, 265, 160), Color4B(0, 0, 0, 255));   // outside the window
}

} // namespace
