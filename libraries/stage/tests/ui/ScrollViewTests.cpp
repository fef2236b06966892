/*
 * Checks scrolling by the position of the inner container relative to its view. With y pointing
 * up, the container sits at view height minus container height when its top shows, and at 0 when
 * its bottom shows; dragging up raises it between the two. Buttons placed inside count their
 * clicks, which shows whether a touch became a tap, a scroll or nothing. Pixels and the scroll bar
 * confirm what is visible, and the last test covers the list view's layout.
 */
#include "WidgetFixture.h"
#include "stage/render/ColorLayer.h"
#include "stage/ui/Button.h"
#include "stage/ui/ListView.h"
#include "stage/ui/ScrollView.h"

namespace {

using namespace stage;
using stage::ui::Button;
using stage::ui::ListView;
using stage::ui::ScrollView;
using stagetest::WidgetTest;

class ScrollViewTest : public WidgetTest {
protected:
    // A 200 x 100 view at (100, 100) over a 200 x 300 container.
    ScrollView* addView() {
        ScrollView* view = ScrollView::create();
        view->setContentSize({200, 100});
        view->setPosition({100, 100});
        view->setInnerContainerSize({200, 300});
        scene->addChild(view);
        return view;
    }

    // A red button in the container, centred at `position`.
    Button* addButton(ScrollView* view, Vec2 position) {
        Button* button = Button::create("pictures/red.png");
        button->setPosition(position);
        // The count lives in the fixture, so clicks from all buttons of a test add up in one
        // place.
        button->setClickListener([this](Ref*) { ++clicks; });
        view->addChild(button);
        return button;
    }

    int clicks = 0;
};

TEST_F(ScrollViewTest, TheContainerIsNeverSmallerThanTheViewAndStartsAtTheTop) {
    ScrollView* view = addView();
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    // At the top the container's y is 100 - 300 = -200.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));
    view->setInnerContainerSize({50, 50});
    // Both sides asked for are below the view's 200 x 100, so both are raised to it and no room to
    // scroll is left.
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->setInnerContainerSize({200, 400});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300)); // the top edge stayed
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    ScrollView* view = addView();
    Button* button = addButton(view, {100, 250});
    button->setName("b");
    // The view hands its children on to the container, yet counting and finding them through the
    // view still works.
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildByName("b"), button);
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollViewTest, DraggingScrollsWithinTheEdgesWithoutBounce) {
    ScrollView* view = addView();
    drag({150, 120}, {{150, 150}, {150, 180}});
    // The finger rises from 120 to 180, so the container goes from -200 to -140.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -140));
    drag({150, 120}, {{150, 400}, {150, 900}});
    // The second drag rises 780, far more than the 140 left, and stops at the edge because bounce
    // is not enabled.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->setDirection(ScrollView::Direction::Horizontal);
    drag({150, 150}, {{150, 100}, {100, 100}});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0)); // 200 wide: nowhere to go
}

TEST_F(ScrollViewTest, WithBounceTheContainerOvershootsAndSpringsBack) {
    ScrollView* view = addView();
    view->setBounceEnabled(true);
    touch(TouchPhase::Began, {150, 120});
    touch(TouchPhase::Moved, {150, 140}); // scrolls: -180
    touch(TouchPhase::Moved, {150, 340}); // 200 up: 180 to the edge, 20 past it at half
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 10));
    touch(TouchPhase::Moved, {150, 380}); // further past: half of 40
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 30));
    touch(TouchPhase::Ended, {150, 380});
    // Once the finger lifts, the spring back takes frames; before them the container is still at
    // 30.
    runFrames(30);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AButtonOnItClicksOnATapAndYieldsToADrag) {
    ScrollView* view = addView();
    // The container's top 100 points show: (100, 250) in it is (200, 150) on screen.
    addButton(view, {100, 250});
    tap({200, 150});
    EXPECT_EQ(clicks, 1);
    // The touch starts on the button but becomes a scroll, so no click is added. Its rise of 20
    // takes the container from -200 to -180.
    drag({200, 150}, {{200, 155}, {200, 170}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -180));
}

TEST_F(ScrollViewTest, ChildrenOutsideTheViewAreCutOffAndUntouchable) {
    ScrollView* view = addView();
    view->setPosition({100, 150}); // the view covers y 150 to 250
    view->setBackgroundColorType(ui::Layout::BackgroundColorType::Solid);
    view->setBackgroundColor({0, 0, 255});
    addButton(view, {100, 50}); // on screen at (200, 0), below the view
    // The button is 20 high around y 0, so (200, 5) lies on it. Only the view's edge keeps the tap
    // and the picture out.
    tap({200, 5});
    EXPECT_EQ(clicks, 0);
    RefPtr<Image> image = frame();
    // A point inside the view shows its blue background, which proves that the view itself was
    // drawn.
    EXPECT_EQ(at(*image, 120, 240), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(*image, 200, 5), Color4B(0, 0, 0, 255));

    // With the container at 0, the button's y on screen is 150 + 50 = 200, inside the view.
    view->jumpToBottom(); // the button comes up to (200, 200)
    image = frame();
    EXPECT_EQ(at(*image, 200, 200), Color4B(255, 0, 0, 255));
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, TheScrollBarShowsWhereTheViewIs) {
    ScrollView* view = addView();
    view->setScrollBarPositionFromCorner({5, 10});
    runFrames(1);
    // The bars are the view's own protected children, so they are looked for here and not in the
    // container.
    const auto bars = view->getProtectedChildren();
    const ColorLayer* bar = nullptr;
    for (Node* child : bars) {
        // Hidden layers are skipped, and the last visible one is taken as the bar.
        if (auto* layer = dynamic_cast<ColorLayer*>(child); layer && layer->isVisible()) {
            bar = layer;
        }
    }
    ASSERT_NE(bar, nullptr);
    // Track 80 long (100 - 2 x 10), a third of it shown, at the top.
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 80.f / 3);
    EXPECT_FLOAT_EQ(bar->getPosition().x, 200 - 5 - view->getScrollBarWidth());
    // At the top, the bar's upper end meets the track's end at 10 + 80 = 90, so its lower end is
    // at about 63.3.
    EXPECT_FLOAT_EQ(bar->getPosition().y, 10 + 80 - 80.f / 3);
    view->jumpToBottom();
    // The bar is read after a frame has run, so that it can follow the jump; at the bottom it
    // rests on the track's start at 10.
    runFrames(1);
    EXPECT_FLOAT_EQ(bar->getPosition().y, 10);
    view->setScrollBarEnabled(false);
    runFrames(1);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(WidgetTest, AListViewLinesItsItemsUpFromTheTop) {
    ListView* list = ListView::create();
    list->setContentSize({100, 50});
    list->setItemsMargin(5);
    for (int i = 0; i < 3; ++i) {
        ui::Widget* item = ui::Widget::create();
        item->setContentSize({40, 20});
        list->pushBackItem(item);
    }
    list->refreshLayout();
    // Three items of 20 and two margins of 5 make 70. The width stays at the list's 100.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 70));
    // Positions are item centres: the first is 10 below the top at 70, and each next one is 25
    // lower.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 60));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 35));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(50, 10));

    ui::Widget* first = ui::Widget::create();
    first->setContentSize({40, 20});
    list->insertItem(first, 0);
    list->setGravity(ListView::Gravity::Left);
    list->refreshLayout();
    EXPECT_EQ(list->getIndex(first), 0);
    // Four items and three margins make 95, so the first centre is at 95 - 10 = 85. Left gravity
    // puts x at half the item's width, 20, instead of the list's middle.
    EXPECT_EQ(first->getPosition(), Vec2(20, 85));
    list->removeItem(0);
    EXPECT_EQ(list->getIndex(first), -1);
    EXPECT_EQ(list->getItems().size(), 3u);
}

} // namespace
