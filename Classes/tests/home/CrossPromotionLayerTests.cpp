// The cross-promotion panel read from its scene file over a plain scene with
// the home background, stepped headless on the virtual clock: its entries,
// the slide in and out, the dim layer and the outside touch, the light on the
// tab; and a snapshot of it open.

#include "common/MultilingualLabel.h"
#include "interfaces/home-scene/layer/CrossPromotionLayer.h"
#include "interfaces/home-scene/layer/PromotionButton.h"
#include "language/ShippedTextsFixture.h"
#include "resources/HeadlessStage.h"
#include "services/ServiceLocator.h"
#include "stage/events/Event.h"
#include "stage/events/EventListener.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/DrawNode.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/ui/Button.h"
#include "stage/ui/ScrollView.h"

#include <cmath>
#include <filesystem>

namespace {

using kartoval::CrossPromotionLayer;
using kartoval::PromotionButton;
using Lines = std::vector<std::string>;
// The tests step at 60 frames a second, so the 12 frames they allow for a slide are 0.2 s.
constexpr float frame = 1.0f / 60;
constexpr float windowWidth = 480, windowHeight = 320;

// Writes what the screen reports into a journal.
class JournalAnalytics : public kartoval::AnalyticsInterface {
public:
    // The journal is held by reference, so it must outlive this service. The fixture owns the
    // journal and deregisters the service in TearDown, before its own members go.
    explicit JournalAnalytics(Lines& journal) : journal_(journal) {}
    void trackScreen(const std::string& screen) const override {
        journal_.push_back("screen " + screen);
    }
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, float value) const override {
        // The value is cut to a whole number to keep the lines exact. An event with an empty label
        // and value -1 ends in "//-1".
        journal_.push_back("event " + category + "/" + action + "/" + label + "/" +
                           std::to_string(static_cast<int>(value)));
    }
    void trackEcommerce(const std::string&, const std::string&, const std::string&, float,
                        bool) const override {}
    void trackGameStart(const std::string&, const std::string&) const override {}
    void trackGameEnd(const std::string&, const std::string&, int) const override {}

private:
    Lines& journal_;
};

class CrossPromotion : public gametest::ShippedTextsTest {
protected:
    // The order matters: the stage must exist before nodes and frames are made, the sheets must be
    // loaded before icons are looked up by name, and the analytics must be registered before the
    // panel enters, or its first screen report would be missing from the journal.
    void SetUp() override {
        ShippedTextsTest::SetUp();
        headless = std::make_unique<resourcetest::HeadlessStage>(
            stage::Size{windowWidth, windowHeight}, gametest::onePointPackage().contentScale);
        ASSERT_TRUE(headless->ready()) << "no EGL surfaceless context";
        for (const auto& sheet : resourcetest::readManifestSheets()) {
            ASSERT_TRUE(
                stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist));
        }
        kartoval::ServiceLocator::registerAnalytics(std::make_unique<JournalAnalytics>(journal));
        // The home scene's background, centred.
        auto* background = stage::Sprite::create("background-0.jpg");
        ASSERT_NE(background, nullptr);
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition({windowWidth / 2, windowHeight / 2});
        headless->scene()->addChild(background);
        runFrames(1);

        panel = CrossPromotionLayer::openNode();
        ASSERT_NE(panel, nullptr);
        // With its left edge on the window's right edge the panel is closed. Opening moves it left
        // by its own width.
        panel->setPosition({windowWidth, 0});
        // The order 10 given here decides where the dim layer lands: the tests expect it at 9,
        // just under the panel.
        headless->scene()->addChild(panel, 10);
        runFrames(1);
    }

    // The service goes first because it writes into the fixture's journal. The panel pointer does
    // not own its node, so it is cleared before the stage that holds the scene is released.
    void TearDown() override {
        kartoval::ServiceLocator::deregisterAnalytics();
        panel = nullptr;
        headless.reset();
        ShippedTextsTest::TearDown();
    }

    // The step can be made longer than a frame, which lets the light test cover seconds in few
    // steps.
    static void runFrames(int count, float seconds = frame) {
        for (int i = 0; i < count; ++i) {
            stage::Director::getInstance().runFrame(seconds);
        }
    }
    // A tap at a point of the window (design points, y up).
    static void tap(stage::Vec2 point) {
        // Touches arrive in pixels with y down, so y is flipped before scaling. At a scale of 2,
        // the point (60, 160) in a window 320 high becomes the pixel (120, 320).
        const float scale = gametest::onePointPackage().contentScale;
        const stage::Vec2 pixel{point.x * scale, (windowHeight - point.y) * scale};
        auto& director = stage::Director::getInstance();
        // Both phases use the same touch id and the same pixel with no frame between them, so this
        // is a press without movement.
        director.handleTouch(stage::TouchPhase::Began, 1, pixel);
        director.handleTouch(stage::TouchPhase::Ended, 1, pixel);
    }
    // The centre is taken through the node's current transform, so it follows the tab as the panel
    // slides. That is why one helper can press it both open and closed.
    stage::Vec2 tabCentre() const {
        stage::ui::Button* tab = panel->getActiveButton();
        const stage::Size size = tab->getContentSize();
        return tab->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Presses the tab and lets the slide end.
    void toggle() {
        tap(tabCentre());
        runFrames(12);
    }
    // A child of another type becomes a null entry instead of being skipped, so it still shows in
    // the size and fails the null check.
    std::vector<PromotionButton*> entries() const {
        std::vector<PromotionButton*> buttons;
        for (stage::Node* child : panel->getItemContainer()->getChildren()) {
            buttons.push_back(dynamic_cast<PromotionButton*>(child));
        }
        return buttons;
    }
    // Counts every click since the test began, not since the last call; clearing the journal does
    // not reset it. The comparison adds 1 or 0 per effect.
    int clicks() const {
        int count = 0;
        for (const auto& effect : playedEffects()) {
            count += effect.find("button_click") != std::string::npos;
        }
        return count;
    }

    std::unique_ptr<resourcetest::HeadlessStage> headless;
    // A plain pointer: the scene keeps the panel alive, so a test that takes it off the stage must
    // hold its own reference.
    CrossPromotionLayer* panel = nullptr;
    Lines journal;
};

TEST_F(CrossPromotion, HoldsTheFourTitlesTwoARowFromTheTopRight) {
    const auto buttons = entries();
    ASSERT_EQ(buttons.size(), 4u);
    struct Expected {
        const char* key;
        const char* icon;
        kartoval::CrossPromotion promotion;
    };
    const Expected expected[] = {
        {"promote_title_quilmor", "promote-quilmor.png", kartoval::CrossPromotion::Quilmor},
        {"promote_title_zorin", "promote-zorin.png", kartoval::CrossPromotion::Zorin},
        {"promote_title_brex", "promote-brex.png", kartoval::CrossPromotion::Brex},
        {"promote_title_yulpet", "promote-yulpet.png", kartoval::CrossPromotion::Yulpet},
    };
    // The container holds them from the last to the first.
    for (size_t i = 0; i < 4; ++i) {
        // Turns reading order into container order: item 0 is buttons[3] and item 3 is buttons[0].
        const PromotionButton* button = buttons[3 - i];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTitleKey(), expected[i].key);
        EXPECT_EQ(button->getIconFrame(), expected[i].icon);
        EXPECT_EQ(button->getPromotion(), expected[i].promotion);
        ASSERT_NE(button->getTitle(), nullptr);
        EXPECT_EQ(button->getTitle()->getKey(), expected[i].key);
        EXPECT_FALSE(button->getTitle()->getText().empty());
        ASSERT_NE(button->getIcon(), nullptr);
        // The rectangles in the sheet are compared, which shows that the picture on the button is
        // the named frame and not merely that the name was stored.
        const stage::SpriteFrame* shown = button->getIcon()->getSpriteFrame();
        const stage::SpriteFrame* icon =
            stage::SpriteFrameCache::getInstance().getSpriteFrameByName(expected[i].icon);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(shown->getRectInPixels(), icon->getRectInPixels()) << expected[i].icon;
    }
    const stage::ui::ScrollView* view = panel->getItemContainer();
    const float width = view->getContentSize().width;
    // The row positions below are checked in units of this height: centres of neighbouring rows
    // lie 1.5 heights apart, which leaves half a height between them.
    const float h = buttons[0]->getContentSize().height;
    const float top = view->getInnerContainerSize().height;
    // Item 0 top right, 1 top left, 2 below right, 3 below left.
    EXPECT_FLOAT_EQ(buttons[3]->getPosition().x, 0.75f * width);
    EXPECT_FLOAT_EQ(buttons[2]->getPosition().x, 0.25f * width);
    EXPECT_FLOAT_EQ(buttons[1]->getPosition().x, 0.75f * width);
    EXPECT_FLOAT_EQ(buttons[0]->getPosition().x, 0.25f * width);
    EXPECT_FLOAT_EQ(buttons[3]->getPosition().y, buttons[2]->getPosition().y);
    EXPECT_FLOAT_EQ(buttons[3]->getPosition().y - buttons[1]->getPosition().y, 1.5f * h);
    // Positions are centres, so half a height is added to reach the upper edge of the first row.
    EXPECT_FLOAT_EQ(buttons[3]->getPosition().y + h / 2, top) << "the rows hang from the top";
    EXPECT_EQ(view->getDirection(), stage::ui::ScrollView::Direction::Vertical);
    EXPECT_TRUE(view->isBounceEnabled());
}

// The container is as wide as the view and as tall as its rows, at least
// the view's height, whatever the number of entries.
TEST_F(CrossPromotion, TheContainerIsSizedToItsRowsAndTheView) {
    // Nine items make five rows with a single item in the last. Their height is 60 for one row
    // plus four steps of 90, which is 420, or 7 times 60.
    stage::ui::ScrollView* view = panel->getItemContainer();
    const stage::Size size = view->getContentSize();
    std::vector<stage::Node*> items;
    for (int i = 0; i < 9; ++i) {
        auto* item = stage::ui::Widget::create();
        item->setContentSize({40, 60});
        item->setAnchorPoint({0.5f, 0.5f});
        items.push_back(item);
    }
    panel->updateItemList(items);
    // Five rows, 1.5 items apart: 7 items' height.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, size.width);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, std::max(7.0f * 60, size.height));
    EXPECT_FLOAT_EQ(items[0]->getPosition().y + 30, view->getInnerContainerSize().height);
    EXPECT_FLOAT_EQ(items[8]->getPosition().y, 30) << "the last row sits on the bottom";

    // A single row of 60 must not shrink the container below the view; the view's height is the
    // lower bound.
    panel->updateItemList({items[0]});
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, size.height);
    // An empty list is allowed and clears the items of the earlier call.
    panel->updateItemList({});
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

// Entering and resuming report under two different spellings, "CrossPromotion layer" and "Cross
// promotion layer", and pausing reports nothing. Both spellings are compared exactly, so changing
// either one breaks this test.
TEST_F(CrossPromotion, TheTabSlidesThePanelInAndOutWithTheDimLayerAndTheListener) {
    EXPECT_EQ(journal, Lines{"screen CrossPromotion layer"}) << "entering reports once";
    panel->pause(); // a dialog opens above it and closes again
    panel->resume();
    EXPECT_EQ(journal, (Lines{"screen CrossPromotion layer", "screen Cross promotion layer"}));
    EXPECT_FALSE(panel->isOpened());
    ASSERT_NE(panel->getDimLayer(), nullptr);
    EXPECT_EQ(panel->getDimLayer()->getParent(), headless->scene());
    // One below the panel's 10, so the layer darkens the scene but not the panel itself.
    EXPECT_EQ(panel->getDimLayer()->getLocalZOrder(), 9);
    EXPECT_FALSE(panel->getDimLayer()->isVisible());
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());

    // Drops the screen reports, so that the comparison after the slide sees just the event of the
    // tab press.
    journal.clear();
    tap(tabCentre());
    // Three frames are 0.05 s, still within the slide. The nine that follow complete the 12.
    runFrames(3);
    EXPECT_FALSE(panel->isOpened()) << "the state changes when the slide ends";
    runFrames(9);
    EXPECT_TRUE(panel->isOpened());
    EXPECT_FLOAT_EQ(panel->getPosition().x, windowWidth - panel->getContentSize().width);
    EXPECT_FLOAT_EQ(panel->getPosition().y, 0);
    EXPECT_TRUE(panel->getDimLayer()->isVisible());
    EXPECT_TRUE(panel->getTouchListener()->isEnabled());
    EXPECT_EQ(journal, Lines{"event Cross promotion layer/Action button//-1"});
    EXPECT_EQ(clicks(), 1);

    // The second press runs the same path backwards: the panel returns to the window's edge, and
    // both the layer and the listener are switched off again.
    toggle();
    EXPECT_FALSE(panel->isOpened());
    EXPECT_FLOAT_EQ(panel->getPosition().x, windowWidth);
    EXPECT_FALSE(panel->getDimLayer()->isVisible());
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());
}

// The second press comes two frames into the slide, by a direct call to the handler. It adds its
// own event and click, hence two of each, but the panel still ends open. Had it reversed the slide
// or queued another, the panel would end closed or still have an action running.
TEST_F(CrossPromotion, APressDuringTheSlideIsReportedButNeitherReversesNorQueuesIt) {
    journal.clear();
    tap(tabCentre());
    runFrames(2);
    panel->onActiveButtonPressed();
    runFrames(12);
    EXPECT_TRUE(panel->isOpened());
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u) << "nothing queued";
}

TEST_F(CrossPromotion, ATouchOutsideTheOpenPanelClosesItButAnEntryOnlyClicks) {
    toggle();
    ASSERT_TRUE(panel->isOpened());
    // The container runs from last to first, so the back entry is the title at the top right,
    // which is in view without scrolling.
    PromotionButton* entry = entries().back();
    const stage::Size size = entry->getContentSize();
    tap(entry->convertToWorldSpace({size.width / 2, size.height / 2}));
    runFrames(12);
    EXPECT_TRUE(panel->isOpened()) << "an entry plays the click and nothing else";
    // One click from opening with the tab and one from the entry. The outside touch below makes
    // the third.
    EXPECT_EQ(clicks(), 2);

    journal.clear();
    // This point lies left of the open panel, over the dimmed background.
    tap({60, 160});
    runFrames(12);
    EXPECT_FALSE(panel->isOpened());
    EXPECT_EQ(journal, Lines{"event Cross promotion layer/Action button//-1"});
    EXPECT_EQ(clicks(), 3);
    // The same touch on the closed panel must not open it: the outside touch closes and does not
    // toggle.
    tap({60, 160});
    runFrames(12);
    EXPECT_FALSE(panel->isOpened()) << "the closed panel takes no outside touch";
}

// Entering again, after the panel has been off the stage, reuses the one dim
// layer and the one listener.
TEST_F(CrossPromotion, OneDimLayerAndOneListenerForThePanelsLife) {
    stage::ColorLayer* dim = panel->getDimLayer();
    stage::EventListenerTouchOneByOne* listener = panel->getTouchListener();
    // Taking the panel off the stage drops the scene's reference. Without this one the panel could
    // be destroyed before it is added again.
    const stage::RefPtr<CrossPromotionLayer> keep(panel);
    for (int round = 0; round < 3; ++round) {
        panel->removeFromParent();
        runFrames(1);
        // The layer must leave with the panel, or a dark layer without an owner would stay in the
        // scene.
        EXPECT_EQ(dim->getParent(), nullptr);
        headless->scene()->addChild(panel, 10);
        runFrames(1);
    }
    EXPECT_EQ(panel->getDimLayer(), dim);
    EXPECT_EQ(panel->getTouchListener(), listener);
    // Counted by type among the scene's children, because a duplicate layer left by an earlier
    // entry would not show through getDimLayer().
    size_t dimLayers = 0;
    for (stage::Node* child : headless->scene()->getChildren()) {
        dimLayers += dynamic_cast<stage::ColorLayer*>(child) != nullptr;
    }
    EXPECT_EQ(dimLayers, 1u);
    toggle();
    EXPECT_TRUE(panel->isOpened());
    tap({60, 160});
    runFrames(12);
    EXPECT_FALSE(panel->isOpened()) << "one listener: one close, not one per entry";
    // One click for the tab and one for the outside touch. A listener registered again on each
    // entry would add more.
    EXPECT_EQ(clicks(), 2);
    // One report from SetUp and one from each of the three rounds.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "screen CrossPromotion layer"), 4);
}

TEST_F(CrossPromotion, TheLightSweepsTheTabEveryThreeAndAHalfSeconds) {
    stage::Sprite* light = panel->getLight();
    ASSERT_NE(light, nullptr);
    const stage::Size tab = panel->getActiveButton()->getContentSize();
    EXPECT_FLOAT_EQ(light->getRotation(), 25);
    EXPECT_EQ(light->getOpacity(), 210);
    EXPECT_EQ(light->getBlendFunc(), stage::BlendFunc::additive());
    // 1.5 s across the tab, 2 s at rest, then back to the start.
    const auto at = [&](double seconds) {
        // Each call moves on from where the last one stopped: 1.5, 1.9 and 0.15 s reach 1.5, 3.4
        // and 3.55 s in all, and the last is just past the 3.5 s cycle. Rounding is needed because
        // 0.15 / 0.05 can fall slightly below 3, and cutting it would lose a step.
        const int frames = static_cast<int>(std::lround(seconds / 0.05));
        runFrames(frames, 0.05f);
        return light->getPosition();
    };
    const stage::Vec2 start = light->getPosition();
    // The tolerance is wide because SetUp has already run a frame with the panel on the stage, so
    // the light may have left its exact start.
    EXPECT_NEAR(start.x, -tab.width, 2);
    const stage::Vec2 end = at(1.5);
    EXPECT_NEAR(end.x, tab.width, 0.01);
    EXPECT_NEAR(end.y, 0, 0.01);
    const stage::Vec2 resting = at(1.9);
    EXPECT_FLOAT_EQ(resting.x, end.x);
    const stage::Vec2 again = at(0.15);
    EXPECT_LT(again.x, 0) << "a new sweep has started from the left";
    // Cut to the tab's rectangle above 3 points.
    auto* clipping = dynamic_cast<stage::ClippingNode*>(light->getParent());
    ASSERT_NE(clipping, nullptr);
    const stage::Node* stencil = clipping->getStencil();
    ASSERT_NE(stencil, nullptr);
    EXPECT_NE(dynamic_cast<const stage::DrawNode*>(stencil), nullptr);
}

// Mid-sweep the band brightens the tab; at rest, off to its right, it does not.
TEST_F(CrossPromotion, TheLightShowsOnTheTabOnlyWhileItSweeps) {
    const float scale = headless->contentScale();
    stage::ui::Button* tab = panel->getActiveButton();
    const stage::Size size = tab->getContentSize();
    const stage::Vec2 corner = tab->convertToWorldSpace({0, 0});
    // The rectangle is drawn in by 4 points at the top and bottom and by 1 at the right, so that
    // pixels at the tab's edge do not sway the mean.
    const stage::Rect tabRect{{corner.x, corner.y + 4}, {size.width - 1, size.height - 8}};
    const auto brightness = [&](const stage::Image& shot) {
        const stage::Color4B mean = resourcetest::meanIn(shot, scale, tabRect);
        return mean.r + mean.g + mean.b;
    };
    runFrames(40); // about 0.7 s into the first sweep
    const stage::RefPtr<stage::Image> sweeping = headless->draw();
    ASSERT_NE(sweeping, nullptr);
    const std::string folder = THIRTEEN_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sweeping->saveToFile(folder + "/cross-promotion-light.png"));
    // With the 40 frames before, this makes 130, about 2.2 s, which is inside the rest between 1.5
    // and 3.5 s.
    runFrames(90); // resting past the tab's right edge
    const stage::RefPtr<stage::Image> resting = headless->draw();
    ASSERT_NE(resting, nullptr);
    // The margin of 10 over the three channels together keeps a mere rounding difference from
    // passing as light.
    EXPECT_GT(brightness(*sweeping), brightness(*resting) + 10);
}

TEST_F(CrossPromotion, SnapshotOfThePanelOpenOverTheHomeBackground) {
    toggle();
    ASSERT_TRUE(panel->isOpened());
    const stage::RefPtr<stage::Image> shot = headless->draw();
    ASSERT_NE(shot, nullptr);
    const std::string folder = THIRTEEN_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot->saveToFile(folder + "/cross-promotion-open.png"));
    // The dim layer darkens the background left of the panel.
    const float scale = headless->contentScale();
    // Samples x and y from 20 to 120, clear of the open panel. The closed shot is sampled in the
    // same place, so the dim layer is what differs between the two.
    const stage::Color4B dimmed = resourcetest::meanIn(*shot, scale, {{20, 20}, {100, 100}});
    toggle();
    const stage::RefPtr<stage::Image> closed = headless->draw();
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->saveToFile(folder + "/cross-promotion-closed.png"));
    const stage::Color4B bright = resourcetest::meanIn(*closed, scale, {{20, 20}, {100, 100}});
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, bright.r + bright.g + bright.b);
}

} // namespace
