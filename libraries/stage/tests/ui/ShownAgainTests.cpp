// A node hidden while its parent moves is drawn, when shown again, where its
// transform says it is: where a widget takes its touches. Every kind of node
// counts here, the ones that draw through their own visit (widgets, clipping
// nodes) as much as plain ones.

#include "WidgetFixture.h"
#include "stage/actions/IntervalActions.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/DrawNode.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"

#include <functional>
#include <string>

namespace {

using namespace stage;
using stagetest::WidgetTest;

const Color4B red{255, 0, 0, 255};
constexpr Size box{40, 20};

// The content rectangle of a node in the window, by its transform.
Rect worldRectOf(const Node* node) {
    const Vec2 low = node->convertToWorldSpace({0, 0});
    const Vec2 high = node->convertToWorldSpace({box.width, box.height});
    return {low, Size(high.x - low.x, high.y - low.y)};
}

// A solid 40 x 20 red box of each kind, with its anchor at its lower left.
struct Kind {
    const char* name;
    std::function<Node*()> make;
};

class ShownAgain : public WidgetTest {
protected:
    static Node* solidLayout() {
        ui::Layout* layout = ui::Layout::create();
        layout->setBackgroundColorType(ui::Layout::BackgroundColorType::Solid);
        layout->setBackgroundColor({255, 0, 0});
        layout->setContentSize(box);
        layout->setTouchEnabled(true);
        return layout;
    }

    static Node* solidSprite() {
        Sprite* sprite = Sprite::createWithTexture(
            solidTexture(static_cast<int>(box.width), static_cast<int>(box.height), red));
        sprite->setAnchorPoint({0, 0});
        return sprite;
    }

    static Node* clippedBox() {
        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidRect({0, 0}, {box.width, box.height}, Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setContentSize(box);
        // Exactly the stencil's box: drawn anywhere else, it would not show.
        clip->addChild(solidSprite());
        return clip;
    }
};

TEST_F(ShownAgain, ANodeHiddenWhileItsParentMovedIsDrawnWhereItsTransformIs) {
    const Kind kinds[] = {{"widget", &ShownAgain::solidLayout},
                          {"sprite", &ShownAgain::solidSprite},
                          {"clipping node", &ShownAgain::clippedBox}};
    // The parent moves by a setter, or by an action over several frames (as
    // a seat slides up while its buttons are hidden).
    const bool byAction[] = {false, true};
    for (const Kind& kind : kinds) {
        for (const bool animated : byAction) {
            SCOPED_TRACE(std::string(kind.name) + (animated ? ", moved by an action" : ""));
            Node* parent = Node::create();
            parent->setPosition({100, 40});
            scene->addChild(parent);
            Node* node = kind.make();
            node->setPosition({20, 10});
            parent->addChild(node);
            frame();
            node->setVisible(false);
            frame();
            if (animated) {
                parent->runAction(MoveBy::create(0.1f, {0, 50}));
                frame(12);
            } else {
                parent->setPosition({100, 90});
            }
            frame();
            node->setVisible(true);
            const auto image = frame();
            const Rect expected = worldRectOf(node);
            EXPECT_EQ(expected, Rect(120, 100, 40, 20));
            EXPECT_EQ(drawnBox(*image), expected);
            if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
                int clicks = 0;
                widget->setClickListener([&clicks](Ref*) { ++clicks; });
                tap(expected.origin + Vec2(box.width / 2, box.height / 2));
                EXPECT_EQ(clicks, 1) << "a tap on the drawn middle";
                tap(expected.origin + Vec2(box.width / 2, box.height / 2 - 50));
                EXPECT_EQ(clicks, 1) << "a tap where it was";
            }
            scene->removeChild(parent, true);
        }
    }
}

// Hidden and shown within one frame, or hidden across several moves and
// grandparents: still one place.
TEST_F(ShownAgain, AWidgetUnderAHiddenParentFollowsEveryMove) {
    Node* grandparent = Node::create();
    scene->addChild(grandparent);
    ui::Widget* middle = ui::Widget::create();
    middle->setPosition({10, 10});
    grandparent->addChild(middle);
    Node* layout = solidLayout();
    layout->setPosition({100, 100});
    middle->addChild(layout);
    frame();
    middle->setVisible(false);
    frame();
    grandparent->setPosition({0, 30});
    frame();
    grandparent->setPosition({50, 30});
    middle->setVisible(true);
    middle->setVisible(false);
    frame();
    middle->setVisible(true);
    const auto image = frame();
    EXPECT_EQ(worldRectOf(layout), Rect(160, 140, 40, 20));
    EXPECT_EQ(drawnBox(*image), worldRectOf(layout));
}

} // namespace
