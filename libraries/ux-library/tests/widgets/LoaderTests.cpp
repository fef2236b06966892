/*
 * Reads small scene files, given as JSON text, through the toolkit's loaders and checks the nodes
 * that come out. Each test writes just the child nodes; LoaderTest::read wraps them in a root,
 * runs a Reader over the fixture's library and passes the Owner along to resolve selectors. While
 * a selector is being resolved, the Owner parks its handler in the shared UiWidgetCallback, from
 * which the widget's block property takes it. One registered loader serves all nodes of its class
 * in a file, so several tests place two or three such nodes in a row to catch settings carried
 * over from one to the next.
 */
#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXGenericLoader.h"
#include "UXNodeV3Loader.h"
#include "UXScale9SpriteWithHsv.h"
#include "UXUiButtonLoader.h"
#include "UXUiLayoutLoader.h"
#include "UXUiTextLoader.h"
#include "UXUiWidgetCallback.h"
#include "UXUiWidgetLoader.h"

#include "scenefile/SceneFileFixture.h"

#include "stage/render/Label.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using stagetest::WidgetTest;

// The owner of a read: parks a handler for the selectors "onClick" (a click
// handler) and "onTouch" (a touch handler), as the game's scenes do.
class Owner : public stage::Ref, public stage::scenefile::SelectorResolver {
public:
    // The real handler travels through the shared callback object, and the return value only tells
    // the reader whether the selector was resolved. The parked lambdas capture this, so the owner
    // has to outlive every widget that may still call them.
    stage::scenefile::ClickHandler resolveClickSelector(Ref*, std::string_view selector) override {
        auto& parked = ux::detail::UiWidgetCallback::getInstance();
        if (selector == "onClick") {
            parked.setActiveClickCallback([this](Ref*) { ++clicks; });
        } else if (selector == "onTouch") {
            parked.setActiveTouchCallback([this](Ref*, stage::ui::TouchEventType) { ++touches; });
        } else if (selector != "parksNothing") {
            // An empty handler marks any other selector as unresolved, and nothing is parked for
            // it.
            return {};
        }
        // Returned for "parksNothing" as well, so that case reaches the widget with a resolved
        // selector but no parked handler.
        return &ux::detail::DummyRef::dummyFunction;
    }
    int clicks = 0;
    int touches = 0;
};

// A node that shows the arguments its loader was made with.
class Tagged : public stage::Node {
public:
    static Tagged* create(int tag, std::string name) {
        Tagged* node = stage::create<Tagged>();
        // Creation can yield null, and then there is nothing to set the tag and name on; the
        // caller gets the null.
        if (node) {
            node->setTag(tag);
            node->setName(name);
        }
        return node;
    }
};

// Reads scene files whose nodes use the toolkit's loaders under their
// class names.
class LoaderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A new library for each test, so a class that one test registers, such as "Tagged", is
        // not there for the next. The defaults supply the plain "Node" that read uses for its
        // root.
        library = stage::scenefile::LoaderLibrary::createWithDefaults();
        library->registerLoader("NodeV3", stage::create<ux::NodeV3Loader>());
        library->registerLoader("UiWidget", ux::UiWidgetLoader::loader());
        library->registerLoader("UiText", ux::UiTextLoader::loader());
        library->registerLoader("UiLayout", ux::UiLayoutLoader::loader());
        library->registerLoader("UiButton", ux::UiButtonLoader::loader());
        // Pairs a node type with a loader for its properties: the generic part creates the
        // ButtonEx, and ButtonLoader reads what the file says about it.
        library->registerLoader("ButtonEx",
                                ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    }

    void TearDown() override {
        // Released while the base fixture still stands. Left to the member's destructor, the
        // library would go only after the base TearDown had run.
        library = nullptr;
        WidgetTest::TearDown();
    }

    // Reads a file whose root is a 200 x 200 node holding `children`.
    stage::Node* read(const std::string& children, stage::Size rootSize = {200, 200}) {
        // The children are pasted between the brackets unchanged, so a test passes one node object
        // or several separated by commas. The root's size is a parameter because percent sizes and
        // positions depend on it.
        const std::string text =
            R"({"version": 1, "root": {"class": "Node", "name": "root", "properties": [
                 {"name": "contentSize", "type": "size", "value": [)" +
            std::to_string(rootSize.width) + ", " + std::to_string(rootSize.height) +
            R"(]}], "children": [)" + children + "]}}";
        stage::scenefile::Reader reader(library.get());
        stage::Node* root = reader.readNodeFromText(text, "test", &owner);
        // Only an EXPECT, because the ASSERT macros cannot be used in a function that returns a
        // value. A null root therefore reaches the caller, which has to check it before use.
        EXPECT_NE(root, nullptr);
        return root;
    }

    template <typename T = stage::Node>
    static T* child(stage::Node* root, size_t index) {
        // Null stands both for a failed read and for a child of another type, so a single
        // ASSERT_NE in the test covers the two.
        return root ? dynamic_cast<T*>(root->getChildren().at(index)) : nullptr;
    }

    stage::RefPtr<stage::scenefile::LoaderLibrary> library;
    // Held by value in the fixture, so it is still there when a test calls a listener that
    // captured its address.
    Owner owner;
};

// The order of the nodes matters: the second says nothing about the flag and comes right after one
// that turned it on, so a remembered flag would give it 7. The third turns the flag off itself,
// which must have the same effect as leaving it out.
TEST_F(LoaderTest, LocalZOrderNeedsTheFlagOfItsOwnNode) {
    stage::Node* root = read(R"(
        {"class": "NodeV3", "name": "first", "properties": [
          {"name": "localZOrderOverridden", "type": "check", "value": true},
          {"name": "localZOrder", "type": "integer", "value": 5}]},
        {"class": "NodeV3", "name": "second", "properties": [
          {"name": "localZOrder", "type": "integer", "value": 7}]},
        {"class": "NodeV3", "name": "third", "properties": [
          {"name": "localZOrderOverridden", "type": "check", "value": false},
          {"name": "localZOrder", "type": "integer", "value": 9}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName("first")->getLocalZOrder(), 5);
    EXPECT_EQ(root->getChildByName("second")->getLocalZOrder(), 0) << "the flag leaked";
    EXPECT_EQ(root->getChildByName("third")->getLocalZOrder(), 0);
}

TEST_F(LoaderTest, NodePropertiesOfTheToolkitLoader) {
    stage::Node* node = child(read(R"(
        {"class": "NodeV3", "properties": [
          {"name": "cascadeColorEnabled", "type": "check", "value": true},
          {"name": "cascadeOpacityEnabled", "type": "check", "value": true},
          {"name": "color", "type": "color", "value": [10, 20, 30]},
          {"name": "opacity", "type": "byte", "value": 128},
          {"name": "position", "type": "position", "value": [12, 34]}]})"), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isCascadeColorEnabled());
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    EXPECT_EQ(node->getColor(), stage::Color3B(10, 20, 30));
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getPosition(), stage::Vec2(12, 34));
}

TEST_F(LoaderTest, PercentSizeAndPositionAreFractionsOfTheParent) {
    const std::string widget = R"(
        {"class": "UiWidget", "properties": [
          {"name": "contentSize", "type": "size", "value": [100, 50]},
          {"name": "position", "type": "position", "value": [50, 20]},
          {"name": "sizeType", "type": "labelledInteger", "value": 1},
          {"name": "positionType", "type": "labelledInteger", "value": 1}]})";
    auto* inParent = child<stage::ui::Widget>(read(widget), 0);
    ASSERT_NE(inParent, nullptr);
    // The file gives points, and with both types set to 1 they become shares of the 200 x 200
    // parent: 100 / 200 = 0.5 and 50 / 200 = 0.25.
    EXPECT_EQ(inParent->getSizePercent(), stage::Vec2(0.5f, 0.25f));
    // Likewise 50 / 200 = 0.25 and 20 / 200 = 0.1.
    EXPECT_EQ(inParent->getPositionPercent(), stage::Vec2(0.25f, 0.1f));

    // The same widget in a parent without size, where dividing by the parent's width or height
    // would be a division by zero. The fractions have to come out as 0 instead.
    auto* inEmpty = child<stage::ui::Widget>(read(widget, {0, 0}), 0);
    ASSERT_NE(inEmpty, nullptr);
    EXPECT_EQ(inEmpty->getSizePercent(), stage::Vec2(0, 0)) << "not infinity";
    EXPECT_EQ(inEmpty->getPositionPercent(), stage::Vec2(0, 0));
}

// One check is set to true and three to false, so a loader that ignored the value and simply
// switched each flag on would fail.
TEST_F(LoaderTest, WidgetChecks) {
    auto* widget = child<stage::ui::Widget>(read(R"(
        {"class": "UiWidget", "properties": [
          {"name": "touchEnabled", "type": "check", "value": true},
          {"name": "swallowTouches", "type": "check", "value": false},
          {"name": "propagateTouchEvents", "type": "check", "value": false},
          {"name": "enabled", "type": "check", "value": false}]})"), 0);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_FALSE(widget->isSwallowTouches());
    EXPECT_FALSE(widget->isPropagateTouchEvents());
    EXPECT_FALSE(widget->isEnabled());
}

TEST_F(LoaderTest, ABlockAttachesTheParkedHandlerOnly) {
    // Has to exist before the read, because the message is logged while the third widget's block
    // is handled.
    stage::LogCapture log;
    stage::Node* root = read(R"(
        {"class": "UiWidget", "name": "click", "properties": [
          {"name": "block", "type": "block", "value": {"selector": "onClick"}}]},
        {"class": "UiWidget", "name": "touch", "properties": [
          {"name": "block", "type": "block", "value": {"selector": "onTouch"}}]},
        {"class": "UiWidget", "name": "nothing", "properties": [
          {"name": "block", "type": "block", "value": {"selector": "parksNothing"}}]})");
    ASSERT_NE(root, nullptr);
    auto* click = root->getChildByName<stage::ui::Widget>("click");
    auto* touch = root->getChildByName<stage::ui::Widget>("touch");
    auto* nothing = root->getChildByName<stage::ui::Widget>("nothing");
    // Each widget gets the one kind of listener that was parked for it. The touch widget comes
    // after the click widget, so a click handler left parked would turn up there, and either kind
    // left over would turn up on the third.
    EXPECT_TRUE(click->getClickListener());
    EXPECT_FALSE(click->getTouchListener());
    EXPECT_TRUE(touch->getTouchListener());
    EXPECT_FALSE(touch->getClickListener());
    EXPECT_FALSE(nothing->getTouchListener());
    EXPECT_FALSE(nothing->getClickListener());
    EXPECT_TRUE(log.contains("Assert failed: Unexpected value."));
    // Calls the listener directly, without a touch. The count proves that the owner's parked
    // handler was attached and not the dummy function that the resolver returned.
    click->getClickListener()(click);
    EXPECT_EQ(owner.clicks, 1);
}

TEST_F(LoaderTest, TextSettingsAndEffectsBelongToTheirNode) {
    stage::Node* root = read(R"(
        {"class": "UiText", "name": "first", "properties": [
          {"name": "string", "type": "text", "value": "Hello"},
          {"name": "textColor", "type": "color", "value": [10, 20, 30]},
          {"name": "shadowEnabled", "type": "check", "value": true},
          {"name": "shadowColor", "type": "color", "value": [200, 0, 0]},
          {"name": "shadowOpacity", "type": "byte", "value": 100},
          {"name": "shadowOffset", "type": "point", "value": [3, -3]},
          {"name": "shadowBlurRadius", "type": "integer", "value": 2},
          {"name": "outlineEnabled", "type": "check", "value": true},
          {"name": "outlineSize", "type": "integer", "value": 1}]},
        {"class": "UiText", "name": "second", "properties": [
          {"name": "shadowBlurRadius", "type": "integer", "value": 4},
          {"name": "outlineSize", "type": "integer", "value": 2}]})");
    ASSERT_NE(root, nullptr);
    auto* first = root->getChildByName<stage::ui::Text>("first");
    auto* second = root->getChildByName<stage::ui::Text>("second");
    // Checks both pointers at once, since everything below dereferences them.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getString(), "Hello");
    // The file's colour has three channels; the text colour adds a full alpha of 255.
    EXPECT_EQ(first->getTextColor(), stage::Color4B(10, 20, 30, 255));
    const stage::TextStyle& style = first->getLabel()->getTextStyle();
    EXPECT_TRUE(style.shadow);
    // Put together from two properties: the red, green and blue of shadowColor, with shadowOpacity
    // as the alpha.
    EXPECT_EQ(style.shadowColor, stage::Color4B(200, 0, 0, 100));
    EXPECT_TRUE(style.outline);
    // The second node enabled nothing: the first one's settings did not leak.
    EXPECT_FALSE(second->getLabel()->getTextStyle().shadow);
    // The second node does give a blur radius and an outline size, so this also shows that a size
    // alone does not switch its effect on.
    EXPECT_FALSE(second->getLabel()->getTextStyle().outline);
}

TEST_F(LoaderTest, LayoutHasASolidBackground) {
    auto* layout = child<stage::ui::Layout>(read(R"(
        {"class": "UiLayout", "properties": [
          {"name": "backgroundColor", "type": "color", "value": [1, 2, 3]},
          {"name": "backgroundColorOpacity", "type": "byte", "value": 77}]})"), 0);
    ASSERT_NE(layout, nullptr);
    // The file names no background type, so the solid one comes without being asked for; the
    // colour and opacity below are the values it gave.
    EXPECT_EQ(layout->getBackgroundColorType(), stage::ui::Layout::BackgroundColorType::Solid);
    EXPECT_EQ(layout->getBackgroundColor(), stage::Color3B(1, 2, 3));
    EXPECT_EQ(layout->getBackgroundColorOpacity(), 77);
}

// The three buttons cover a flag that is off, on and absent. The last one directly follows the
// button whose flag was on, so a loader that kept the flag between nodes would load its picture.
TEST_F(LoaderTest, PicturesLoadOnlyWhileTheirNodesFlagIsOn) {
    stage::Node* root = read(R"(
        {"class": "UiButton", "name": "off", "properties": [
          {"name": "normalSpriteFrameEnabled", "type": "check", "value": false},
          {"name": "normalSpriteFrame", "type": "spriteFrame",
           "value": {"sheet": "", "frame": "pictures/red.png"}}]},
        {"class": "UiButton", "name": "on", "properties": [
          {"name": "normalSpriteFrameEnabled", "type": "check", "value": true},
          {"name": "normalSpriteFrame", "type": "spriteFrame",
           "value": {"sheet": "", "frame": "pictures/red.png"}},
          {"name": "pressedSpriteFrameEnabled", "type": "check", "value": true},
          {"name": "pressedSpriteFrame", "type": "spriteFrame",
           "value": {"sheet": "pictures/ui.plist", "frame": "blue.png"}},
          {"name": "titleText", "type": "string", "value": "OK"},
          {"name": "zoomScale", "type": "float", "value": 0.25},
          {"name": "pressedActionEnabled", "type": "check", "value": true}]},
        {"class": "UiButton", "name": "after", "properties": [
          {"name": "normalSpriteFrame", "type": "spriteFrame",
           "value": {"sheet": "", "frame": "pictures/red.png"}}]})");
    ASSERT_NE(root, nullptr);
    auto* off = root->getChildByName<stage::ui::Button>("off");
    auto* on = root->getChildByName<stage::ui::Button>("on");
    auto* after = root->getChildByName<stage::ui::Button>("after");
    EXPECT_FALSE(off->hasNormalTexture());
    EXPECT_TRUE(on->hasNormalTexture());
    // The pressed picture has a flag of its own and comes from a sheet, unlike the normal one.
    EXPECT_TRUE(on->hasPressedTexture());
    EXPECT_EQ(on->getTitleText(), "OK");
    EXPECT_FLOAT_EQ(on->getZoomScale(), 0.25f);
    EXPECT_TRUE(on->isPressedActionEnabled());
    EXPECT_FALSE(after->hasNormalTexture()) << "the previous node's flag leaked";
}

TEST_F(LoaderTest, AnEmptyPictureNameWithTheFlagOnIsReported) {
    stage::LogCapture log;
    auto* button = child<stage::ui::Button>(read(R"(
        {"class": "UiButton", "properties": [
          {"name": "normalSpriteFrameEnabled", "type": "check", "value": true},
          {"name": "normalSpriteFrame", "type": "spriteFrame",
           "value": {"sheet": "", "frame": ""}}]})"), 0);
    // The missing name must not fail the whole read: the button is still made, only without a
    // normal picture, and the log says why.
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->hasNormalTexture());
    EXPECT_TRUE(log.contains("Sprite frame name is empty!"));
}

TEST_F(LoaderTest, ExtendedButtonTakesItsPressedBrightness) {
    auto* button = child<ux::detail::ButtonEx>(read(R"(
        {"class": "ButtonEx", "properties": [
          {"name": "pressedSpriteFrameBrightness", "type": "float", "value": 0.3},
          {"name": "zoomScale", "type": "float", "value": 0.2}]})"), 0);
    ASSERT_NE(button, nullptr);
    // The property reaches the pressed picture alone, so the normal one stays at 0. The zoom scale
    // below shows that the loader also handles a property it shares with the plain button.
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getBrightness(), 0.3f);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getBrightness(), 0);
    EXPECT_FLOAT_EQ(button->getZoomScale(), 0.2f);
}

TEST_F(LoaderTest, GenericLoaderPassesTheArgumentsItWasMadeWith) {
    int tag = 42;
    std::string name = "made";
    library->registerLoader("Tagged", ux::GenericLoader<Tagged, ux::NodeV3Loader>::loader(tag, name));
    // Changed after registration but before the read, so a loader that held references would make
    // nodes with tag 0 and the name "changed".
    tag = 0;
    name = "changed";
    // Two nodes from one loader: had it moved its stored name into the first, the second could no
    // longer be relied on to get "made".
    stage::Node* root = read(R"({"class": "Tagged"}, {"class": "Tagged"})");
    ASSERT_NE(root, nullptr);
    for (stage::Node* each : root->getChildren()) {
        EXPECT_EQ(each->getTag(), 42);
        EXPECT_EQ(dynamic_cast<Tagged*>(each)->getName(), "made");
    }
}

} // namespace
