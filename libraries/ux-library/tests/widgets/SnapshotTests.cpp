#include "UXButton.h"
#include "UXScale9SpriteWithHsv.h"

#include "WidgetFixture.h"
#include "render/SnapshotPath.h"

#include "stage/render/ColorLayer.h"
#include "stage/render/Image.h"
#include "stage/render/Label.h"

#include <gtest/gtest.h>

namespace {

using stagetest::WidgetTest;
using ux::detail::ButtonEx;

const stage::Color4B background(0, 0, 80, 255);
const stage::Color4B red(255, 0, 0, 255);
const stage::Color4B green(0, 255, 0, 255);

ButtonEx* makeButton(const std::string& title, stage::Vec2 centre) {
    ButtonEx* button = ButtonEx::create("pictures/red.png", "pictures/green.png", "");
    button->setContentSize({120, 50});
    button->setAnchorPoint(stage::Vec2::anchorMiddle());
    button->setPosition(centre);
    button->setZoomScale(0.2f);
    button->setTitleText(title);
    button->setTitleFontSize(16);
    button->setTitleColor(stage::Color3B::white());
    return button;
}

// One extended button per state and an HSV-tinted scale-9 sprite, drawn
// headless and measured by its pixels.
TEST_F(WidgetTest, ExtendedButtonsInTheirThreeStatesAndATintedSprite) {
    scene->addChild(stage::ColorLayer::create(background, 480, 320));
    ButtonEx* normal = makeButton("Normal", {90, 240});
    ButtonEx* pressed = makeButton("Pressed", {240, 240});
    ButtonEx* disabled = makeButton("Disabled", {390, 240});
    disabled->setEnabled(false);
    for (ButtonEx* button : {normal, pressed, disabled}) {
        scene->addChild(button);
    }
    ux::Scale9SpriteWithHsv* tinted = ux::Scale9SpriteWithHsv::create("pictures/red.png");
    ASSERT_NE(tinted, nullptr);
    tinted->setRenderingType(stage::Scale9Sprite::RenderingType::Sliced);
    tinted->setContentSize({200, 60});
    tinted->setAnchorPoint(stage::Vec2::anchorMiddle());
    tinted->setPosition({240, 90});
    tinted->setHue(120);
    scene->addChild(tinted);
    runFrames(1);
    touch(stage::TouchPhase::Began, {240, 240}); // held down while drawn
    const stage::RefPtr<stage::Image> image = frame();
    touch(stage::TouchPhase::Ended, {240, 240});
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->saveToFile(uxtest::snapshotPath("ux-widgets-buttons.png").string()));

    // Normal: 120 x 50 of red around (90, 240), with its white title.
    EXPECT_EQ(at(*image, 35, 220), red);
    EXPECT_EQ(at(*image, 145, 260), red);
    EXPECT_EQ(at(*image, 27, 240), background);
    EXPECT_EQ(at(*image, 90, 268), background);
    EXPECT_GT(pixelsOtherThan(*image, stage::Rect(60, 230, 60, 20), red), 20);

    // Pressed: the green picture, zoomed by 1.2 to 144 x 60 about its middle.
    EXPECT_EQ(at(*image, 171, 213), green);
    EXPECT_EQ(at(*image, 309, 267), green);
    EXPECT_EQ(at(*image, 166, 240), background);
    EXPECT_EQ(at(*image, 240, 273), background);

    // Disabled without a disabled picture: the normal one at saturation 0,
    // red's luminance 0.3086 in every channel, at scale 1.
    const stage::Color4B grey = at(*image, 335, 220);
    EXPECT_NEAR(grey.r, 79, 2);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_EQ(at(*image, 327, 240), background);

    // The scale-9 sprite, red turned by 120 degrees of hue: about
    // (-0.30, 0.70, -0.30), so green at 178 once clamped.
    const stage::Color4B turned = at(*image, 240, 90);
    EXPECT_EQ(turned.r, 0);
    EXPECT_NEAR(turned.g, 178, 2);
    EXPECT_EQ(turned.b, 0);
    EXPECT_EQ(pixelsOtherThan(*image, stage::Rect(145, 65, 190, 50), turned), 0);
    EXPECT_EQ(at(*image, 138, 90), background);
    EXPECT_EQ(at(*image, 240, 122), background);
}

} // namespace
