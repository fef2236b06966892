/*
 * Reads small scene file texts with the default loaders and checks through the getters that the
 * properties reach the nodes and widgets made from them. Each test passes the JSON of a root node
 * to `read`, which wraps it into a file, reads it, fails the test if anything was logged and casts
 * the result to the expected class. Properties are listed in the order they are to be applied, and
 * some checks depend on that order, such as a size given before a picture or a shadow colour given
 * after the blur radius.
 */
#include "SceneFileFixture.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/ui/ControlButton.h"
#include "stage/ui/ScrollView.h"
#include "stage/ui/Text.h"

namespace {

using namespace stage;
using namespace stage::scenefile;
using stagetest::WidgetTest;

class LoaderTest : public WidgetTest {
protected:
    template <typename T>
    T* read(const std::string& root) {
        // The library and the reader are gone once this function returns, so the node has to work
        // without them. The caller gets a plain pointer and does not release it.
        RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
        Reader reader(library.get());
        Node* node = reader.readNodeFromText(R"({"version": 1, "root": )" + root + "}", "loader");
        // The streamed part is evaluated only when the check fails, that is, when there is at
        // least one line, so `front` is not called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        // Gives null both when nothing was read and when the root is of another class, which is
        // why the tests assert the pointer before they use it.
        return dynamic_cast<T*>(node);
    }

    // Starts with the fixture and is not emptied between reads, so a line logged by one read also
    // fails the later reads of the same test.
    LogCapture log;
};

TEST_F(LoaderTest, NodeSpriteAndLayerProperties) {
    auto* layer = read<ColorLayer>(R"({"class": "ColorLayer", "properties": [
        {"name": "contentSize", "type": "size", "value": [30, 40]},
        {"name": "anchorPoint", "type": "point", "value": [0.5, 0.5]},
        {"name": "scale", "type": "point", "value": [2, 3]},
        {"name": "rotation", "type": "float", "value": 45},
        {"name": "color", "type": "color", "value": [10, 20, 30]},
        {"name": "opacity", "type": "byte", "value": 128},
        {"name": "visible", "type": "check", "value": false},
        {"name": "tag", "type": "integer", "value": 7},
        {"name": "localZOrder", "type": "integer", "value": -3},
        {"name": "cascadeOpacityEnabled", "type": "check", "value": true}]})");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(30, 40));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // One point property sets both axes; 2 and 3 differ so that swapped axes would show.
    EXPECT_EQ(layer->getScaleX(), 2);
    EXPECT_EQ(layer->getScaleY(), 3);
    EXPECT_EQ(layer->getRotation(), 45);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getTag(), 7);
    EXPECT_EQ(layer->getLocalZOrder(), -3);
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());

    auto* sprite = read<Sprite>(R"({"class": "Sprite", "properties": [
        {"name": "spriteFrame", "type": "spriteFrame",
         "value": {"sheet": "pictures/ui.plist", "frame": "yellow.png"}},
        {"name": "flippedX", "type": "check", "value": true}]})");
    ASSERT_NE(sprite, nullptr);
    // The JSON gives no size, so 16 by 16 comes from the frame "yellow.png" in the sheet. The next
    // read names no sheet, and its frame is then a picture file of its own.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_TRUE(sprite->isFlippedX());

    auto* slices = read<Scale9Sprite>(R"({"class": "Scale9Sprite", "properties": [
        {"name": "contentSize", "type": "size", "value": [100, 30]},
        {"name": "spriteFrame", "type": "spriteFrame", "value": {"frame": "pictures/grey.png"}},
        {"name": "renderingType", "type": "labelledInteger", "value": 0}]})");
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->getContentSize(), Size(100, 30)); // the file's size stays
    // The picture's own size is kept apart from the 100 by 30 it is stretched to. The size comes
    // before the frame in the JSON, so setting the frame must not overwrite it.
    EXPECT_EQ(slices->getOriginalSize(), Size(40, 20));
    EXPECT_EQ(slices->getRenderingType(), Scale9Sprite::RenderingType::Simple);
}

TEST_F(LoaderTest, LabelsAndTexts) {
    auto* label = read<Label>(R"({"class": "Label", "properties": [
        {"name": "string", "type": "text", "value": "Hello"},
        {"name": "fontSize", "type": "scaledFloat", "value": 18},
        {"name": "dimensions", "type": "size", "value": [200, 40]},
        {"name": "horizontalAlignment", "type": "labelledInteger", "value": 2},
        {"name": "verticalAlignment", "type": "labelledInteger", "value": 1},
        {"name": "textColor", "type": "color", "value": [10, 20, 30]}]})");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontSize(), 18);
    EXPECT_EQ(label->getDimensions(), Size(200, 40));
    // Labelled integers arrive as the enum's value: 2 is right for the horizontal alignment, and 1
    // is center for the vertical one.
    EXPECT_EQ(label->getHorizontalAlignment(), HorizontalAlignment::Right);
    EXPECT_EQ(label->getVerticalAlignment(), VerticalAlignment::Center);
    // The file gives three components; the alpha of 255 is filled in.
    EXPECT_EQ(label->getTextColor(), Color4B(10, 20, 30, 255));

    // The shadow takes what was set before its blur radius; the outline
    // needs its flag; neither carries over to the next text of the file.
    auto* root = read<Node>(R"({"class": "Node", "children": [
        {"class": "Text", "name": "first", "properties": [
            {"name": "textColor", "type": "color", "value": [10, 20, 30]},
            {"name": "shadowEnabled", "type": "check", "value": true},
            {"name": "shadowColor", "type": "color", "value": [1, 2, 3]},
            {"name": "shadowOpacity", "type": "byte", "value": 100},
            {"name": "shadowOffset", "type": "point", "value": [4, -4]},
            {"name": "shadowBlurRadius", "type": "integer", "value": 2},
            {"name": "shadowColor", "type": "color", "value": [9, 9, 9]},
            {"name": "outlineSize", "type": "integer", "value": 3}]},
        {"class": "Text", "name": "second", "properties": [
            {"name": "shadowBlurRadius", "type": "integer", "value": 2}]}]})");
    ASSERT_NE(root, nullptr);
    auto* first = dynamic_cast<ui::Text*>(root->getChildByName("first"));
    auto* second = dynamic_cast<ui::Text*>(root->getChildByName("second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getTextColor(), Color4B(10, 20, 30, 255));
    const TextStyle& style = first->getLabel()->getTextStyle();
    EXPECT_TRUE(style.shadow);
    // The colour [1, 2, 3] and the opacity 100 are separate properties that end up in one value.
    // The blur radius applies them, so [9, 9, 9], which follows it, has no effect.
    EXPECT_EQ(style.shadowColor, Color4B(1, 2, 3, 100));
    EXPECT_EQ(style.shadowOffset, Vec2(4, -4));
    EXPECT_EQ(style.shadowBlur, 2);
    // An outline size of 3 was given, but nothing switched the outline on.
    EXPECT_FALSE(style.outline);
    // Both texts come from one read, and the second gives only a blur radius. If the first one's
    // enabled flag were still remembered, this text would get a shadow too.
    EXPECT_FALSE(second->getLabel()->getTextStyle().shadow);
}

TEST_F(LoaderTest, ScrollViewsAndControlButtons) {
    auto* view = read<ui::ScrollView>(R"({"class": "ScrollView", "properties": [
        {"name": "contentSize", "type": "size", "value": [100, 100]},
        {"name": "direction", "type": "labelledInteger", "value": 2},
        {"name": "innerContainerSize", "type": "size", "value": [300, 100]},
        {"name": "bounceEnabled", "type": "check", "value": true},
        {"name": "scrollBarEnabled", "type": "check", "value": false}]})");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), ui::ScrollView::Direction::Horizontal);
    // The inner container is wider than the 100 by 100 view but no taller, which fits the
    // horizontal direction, stored as 2.
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 100));
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_FALSE(view->isScrollBarEnabled());

    auto* button = read<ui::ControlButton>(R"({"class": "ControlButton", "properties": [
        {"name": "preferredSize", "type": "size", "value": [80, 30]},
        {"name": "titleNormal", "type": "string", "value": "Go"},
        {"name": "titleDisabled", "type": "string", "value": "Wait"},
        {"name": "titleColorNormal", "type": "color", "value": [1, 2, 3]},
        {"name": "backgroundSpriteFrameHighlighted", "type": "spriteFrame",
         "value": {"frame": "pictures/green.png"}},
        {"name": "zoomOnTouchDown", "type": "check", "value": false},
        {"name": "enabled", "type": "check", "value": false}]})");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(80, 30));
    EXPECT_EQ(button->getTitleForState(ui::Control::State::Disabled), "Wait");
    // The label shows the title of the current state. The button is disabled by its last property,
    // so "Wait" must replace the normal title "Go", although both titles were set earlier.
    EXPECT_EQ(button->getTitleLabel()->getString(), "Wait");
    // Colours are looked up by state, so the normal one can be read while the button is disabled.
    EXPECT_EQ(button->getTitleColorForState(ui::Control::State::Normal), Color3B(1, 2, 3));
    EXPECT_NE(button->getBackgroundSpriteForState(ui::Control::State::Highlighted), nullptr);
    EXPECT_FALSE(button->isZoomOnTouchDown());
    EXPECT_FALSE(button->isEnabled());
}

} // namespace
