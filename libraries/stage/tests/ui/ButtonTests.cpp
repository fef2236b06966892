/*
 * Checks a button through its public getters and through pixels of drawn frames. The tests put a
 * button in the fixture's scene, send touches at its centre or change its settings, then look at
 * which picture is visible, how large it is and what colour reaches the window. Changes that play
 * out over time are given frames to run before they are read. The last test swaps in subclasses to
 * see that Button builds its pictures and enters its normal state through overridable methods.
 */
#include "WidgetFixture.h"
#include "stage/base/Log.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/ui/Button.h"

namespace {

using namespace stage;
using stage::ui::Button;
using stage::ui::TextureKind;
using stagetest::WidgetTest;

class ButtonTest : public WidgetTest {
protected:
    // A red button (40 x 20) with a green pressed picture, at (100, 100).
    Button* addButton() {
        // The two arguments are the normal and the pressed picture. The disabled one stays unset,
        // which the first test relies on for its fallback.
        Button* button = Button::create("pictures/red.png", "pictures/green.png");
        button->setPosition({100, 100});
        scene->addChild(button);
        return button;
    }
};

TEST_F(ButtonTest, TakesItsNormalPicturesSizeAndShowsOnePicturePerState) {
    Button* button = addButton();
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    EXPECT_TRUE(button->hasNormalTexture());
    EXPECT_TRUE(button->hasPressedTexture());
    EXPECT_FALSE(button->hasDisabledTexture());
    EXPECT_TRUE(button->getNormalRenderer()->isVisible());
    EXPECT_FALSE(button->getPressedRenderer()->isVisible());

    touch(TouchPhase::Began, {100, 100});
    EXPECT_FALSE(button->getNormalRenderer()->isVisible());
    EXPECT_TRUE(button->getPressedRenderer()->isVisible());
    touch(TouchPhase::Ended, {100, 100});

    // No disabled picture: the normal one stands in.
    button->setEnabled(false);
    EXPECT_TRUE(button->getNormalRenderer()->isVisible());
    EXPECT_FALSE(button->getDisabledRenderer()->isVisible());
}

TEST_F(ButtonTest, DrawsThePictureOfItsState) {
    Button* button = addButton();
    EXPECT_EQ(at(*frame(), 100, 100), Color4B(255, 0, 0, 255));
    touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(at(*frame(), 100, 100), Color4B(0, 255, 0, 255));
    touch(TouchPhase::Ended, {100, 100});
    button->setVisible(false);
    // A hidden button leaves the black backdrop at the same pixel.
    EXPECT_EQ(at(*frame(), 100, 100), Color4B(0, 0, 0, 255));
}

TEST_F(ButtonTest, ThePressedActionZoomsAndReturns) {
    Button* button = addButton();
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    touch(TouchPhase::Began, {100, 100});
    // The zoom needs frames to reach its end value: 1 plus the zoom scale of 0.2 gives 1.2, for
    // the picture and the title alike.
    runFrames(10);
    EXPECT_FLOAT_EQ(button->getPressedRenderer()->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(button->getTitleLabel()->getScale(), 1.2f);
    touch(TouchPhase::Ended, {100, 100});
    runFrames(10);
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScale(), 1.0f);

    // Disabling while zoomed sets the normal scale at once.
    touch(TouchPhase::Began, {100, 100});
    runFrames(10);
    button->setEnabled(false);
    // No frame runs between disabling and this check, so a scale that was animated back would
    // still be above 1 here.
    EXPECT_FLOAT_EQ(button->getPressedRenderer()->getScale(), 1.0f);
}

TEST_F(ButtonTest, Scale9KeepsTheGivenSizeAndStretchesThePictures) {
    Button* button = addButton();
    button->setScale9Enabled(true);
    button->setContentSize({120, 60});
    runFrames(1);
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_EQ(button->getNormalRenderer()->getContentSize(), Size(120, 60));
    EXPECT_EQ(button->getNormalRenderer()->getRenderingType(), Scale9Sprite::RenderingType::Sliced);
    // The stretched picture is centred in the button: half of 120 x 60 is (60, 30).
    EXPECT_EQ(button->getNormalRenderer()->getPosition(), Vec2(60, 30));

    button->setScale9Enabled(false);
    // Without scale 9 the given size is dropped and the button goes back to the size of its normal
    // picture.
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
}

TEST_F(ButtonTest, FramesOfASheetAndMissingPictures) {
    // Asserted because the next load finds "blue.png" by its frame name, not as a file, and needs
    // the sheet in the cache.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("pictures/ui.plist"));
    Button* button = Button::create();
    button->loadNormalTexture("blue.png", TextureKind::SpriteFrame);
    EXPECT_EQ(button->getContentSize(), Size(16, 16));

    // Capturing starts before the two failing loads. Both must leave the button without that
    // picture, and at least one line must be logged between them.
    LogCapture log;
    button->loadPressedTexture("pictures/none.png");
    button->loadDisabledTexture("none.png", TextureKind::SpriteFrame);
    EXPECT_FALSE(button->hasPressedTexture());
    EXPECT_FALSE(button->hasDisabledTexture());
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(ButtonTest, TitleSettings) {
    Button* button = addButton();
    button->setTitleText("Play");
    button->setTitleFontSize(18);
    button->setTitleColor({1, 2, 3});
    EXPECT_EQ(button->getTitleText(), "Play");
    EXPECT_EQ(button->getTitleFontSize(), 18);
    EXPECT_EQ(button->getTitleColor(), Color3B(1, 2, 3));
    // The title sits at the middle of the 40 x 20 button, in the button's own coordinates.
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(20, 10));
}

TEST_F(ButtonTest, ClonesLoadTheSamePicturesAndTitle) {
    Button* button = addButton();
    button->setTitleText("Again");
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.3f);
    // The cast checks that the clone is itself a Button; the assertion after it stops the test
    // before a null pointer is used.
    auto* copy = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->hasNormalTexture());
    EXPECT_TRUE(copy->hasPressedTexture());
    EXPECT_EQ(copy->getContentSize(), Size(40, 20));
    EXPECT_EQ(copy->getTitleText(), "Again");
    EXPECT_TRUE(copy->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    // Touch is not switched on by this test for either button, so the clone must have it without
    // being told.
    EXPECT_TRUE(copy->isTouchEnabled());
}

// A picture class of its own, as a subclass that tints its pictures would use.
class MarkedSprite : public Scale9Sprite {
public:
    static MarkedSprite* create() { return stage::create<MarkedSprite>(); }
};

class MarkedButton : public Button {
public:
    static MarkedButton* create() { return stage::create<MarkedButton>(); }
    int normalShown = 0;

protected:
    // Button asks this hook for its picture nodes, so the test finds a MarkedSprite even for the
    // disabled state, which has no picture loaded.
    Scale9Sprite* makeImageRenderer() override { return MarkedSprite::create(); }
    void showNormalState() override {
        ++normalShown;
        // The base call keeps the usual switch of pictures; the counter only observes it.
        Button::showNormalState();
    }
};

TEST_F(ButtonTest, SubclassesReplaceThePicturesAndTheStateHooks) {
    MarkedButton* button = MarkedButton::create();
    button->loadNormalTexture("pictures/red.png");
    EXPECT_NE(dynamic_cast<MarkedSprite*>(button->getNormalRenderer()), nullptr);
    EXPECT_NE(dynamic_cast<MarkedSprite*>(button->getDisabledRenderer()), nullptr);
    // Creating and loading may already have entered the normal state, so the count is compared
    // with this starting value. Highlighting adds nothing and ending the highlight adds one.
    const int shown = button->normalShown;
    button->setHighlighted(true);
    button->setHighlighted(false);
    EXPECT_EQ(button->normalShown, shown + 1);
}

} // namespace
