/*
 * Builds small scenes out of render nodes, draws them and checks the resulting pixels, bounding
 * boxes, sizes and draw call counts. Most tests add nodes to the fixture's scene, let frame() draw
 * it, and read the returned image through at() and drawnBox(). Those two count points from the
 * bottom left, while Image::pixelAt counts pixels with row 0 at the top, so the same spot has a
 * different y in the two kinds of check. The sprite frame cache, program cache and content scale
 * factor are shared state, so tests that change the frame cache or the scale set them back.
 */
#include "SceneFixture.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/DrawNode.h"
#include "stage/render/Graphics.h"
#include "stage/render/Label.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/RenderTexture.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using stage::Color4B;
using stage::Rect;
using stage::Vec2;
using stagetest::SceneTest;

namespace {

// All four are opaque, so a pixel read back from a frame can be compared with them exactly. Black
// doubles as the background: a black pixel means that nothing was drawn there.
const Color4B red{255, 0, 0, 255};
const Color4B green{0, 255, 0, 255};
const Color4B blue{0, 0, 255, 255};
const Color4B black{0, 0, 0, 255};

// Compares channel by channel, for blended colours whose rounding may differ by a step or two. The
// byte channels are promoted to int before the subtraction, so 0 against 3 gives -3 and does not
// wrap.
bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

using SpriteTest = SceneTest;

TEST_F(SpriteTest, DrawsItsTextureCentredOnItsPosition) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(solidTexture(40, 20, red));
    sprite->setPosition({100, 50});
    scene->addChild(sprite);
    auto image = frame();
    // A 40 by 20 picture centred on (100, 50) starts at 100 - 20 = 80 and 50 - 10 = 40.
    EXPECT_EQ(drawnBox(*image), Rect(80, 40, 40, 20));
    EXPECT_EQ(at(*image, 100, 50), red);
}

TEST_F(SpriteTest, OpacityColourAndFlipsApply) {
    // left half red, right half blue
    std::vector<uint8_t> pixels;
    // All ten rows are alike, so only the horizontal flip can change what the test reads,
    // whichever way up the rows are stored.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const Color4B c = x < 10 ? red : blue;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* texture = new stage::Texture();
    texture->initWithPixels(pixels.data(), 20, 10);
    // The reference that came with new is handed to the autorelease pool, which is why no
    // release() follows.
    texture->autorelease();
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    sprite->setPosition({50, 50});
    sprite->setFlippedX(true);
    scene->addChild(sprite);
    auto flipped = frame();
    // The sprite covers x from 40 to 60, so 45 lies in its left half and 55 in its right. Flipped,
    // the blue half comes first.
    EXPECT_EQ(at(*flipped, 45, 50), blue);
    EXPECT_EQ(at(*flipped, 55, 50), red);

    sprite->setFlippedX(false);
    sprite->setOpacity(128);
    sprite->setColor({255, 255, 255});
    auto faded = frame();
    // With the flip undone, x 45 is red again. Opacity 128 over the black background leaves 255 *
    // 128 / 255 = 128 of red, while the frame itself stays opaque. The int cast makes a failure
    // print a number and not a character.
    EXPECT_TRUE(near(at(*faded, 45, 50), Color4B{128, 0, 0, 255})) << int(at(*faded, 45, 50).r);
}

TEST_F(SpriteTest, AdditiveBlendingAddsToWhatIsBelow) {
    stage::Sprite* below = stage::Sprite::createWithTexture(solidTexture(20, 20, blue));
    stage::Sprite* above = stage::Sprite::createWithTexture(solidTexture(20, 20, red));
    below->setPosition({30, 30});
    above->setPosition({30, 30});
    above->setBlendFunc(stage::BlendFunc::additive());
    scene->addChild(below);
    scene->addChild(above);
    // Red and blue add up to magenta. Ordinary blending would show only the opaque red sprite on
    // top.
    EXPECT_EQ(at(*frame(), 30, 30), (Color4B{255, 0, 255, 255}));
}

TEST_F(SpriteTest, SixtySpritesOfOneSheetAreOneDrawCall) {
    stage::Texture* sheet = solidTexture(64, 64, green);
    for (int i = 0; i < 60; ++i) {
        // Cuts the 64 by 64 sheet into cells of 8 by 8. The remainder and the quotient are whole
        // numbers before they are multiplied, so i = 59 gives column 3, row 7 and the cell at (24,
        // 56).
        stage::SpriteFrame* card =
            stage::SpriteFrame::create(sheet, Rect(i % 8 * 8.f, i / 8 * 8.f, 8, 8));
        stage::Sprite* sprite = stage::Sprite::createWithSpriteFrame(card);
        // Steps of 7 points keep the last sprite at 10 + 59 * 7 = 423, inside the 480-point
        // window.
        sprite->setPosition({10.f + i * 7, 100});
        scene->addChild(sprite);
    }
    frame();
    // Every sprite uses the same texture and default blending, so their quads can merge into one
    // batch although each has its own frame. The frame has to be drawn before the count is read.
    EXPECT_EQ(view->getRenderer().getStats().drawCalls, 1u);
}

TEST_F(SpriteTest, GlobalOrderDrawsOverLaterSiblings) {
    stage::Sprite* first = stage::Sprite::createWithTexture(solidTexture(20, 20, red));
    stage::Sprite* second = stage::Sprite::createWithTexture(solidTexture(20, 20, blue));
    first->setPosition({30, 30});
    second->setPosition({30, 30});
    // Child order alone would put the blue sprite on top, since it is added last and has the same
    // position. The raised global order must win over that.
    first->setGlobalZOrder(1);
    scene->addChild(first);
    scene->addChild(second);
    EXPECT_EQ(at(*frame(), 30, 30), red);
}

TEST_F(SpriteTest, MissingFramesAndFilesGiveNullWithALog) {
    // Declared before the failing calls so that it catches their messages.
    stage::LogCapture log;
    EXPECT_EQ(stage::Sprite::createWithSpriteFrameName("no-frame.png"), nullptr);
    EXPECT_EQ(stage::Sprite::create("no-file.png"), nullptr);
    stage::Sprite* sprite = stage::Sprite::createWithTexture(solidTexture(4, 4, red));
    sprite->setSpriteFrame("no-frame.png");
    // A failed frame lookup must leave the sprite with the size it had.
    EXPECT_EQ(sprite->getContentSize(), stage::Size(4, 4));
    EXPECT_TRUE(log.contains("no-frame.png"));
    EXPECT_TRUE(log.contains("no-file.png"));
}

TEST_F(SpriteTest, ProgramStatesDrawWithTheirProgram) {
    // u_projection is used but not declared here, because the program's standard header supplies
    // it. The same goes for u_texture in the fragment source.
    const std::string vertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
void main() { gl_Position = u_projection * a_position; v_texCoord = a_texCoord; }
)";
    // Only the texture's alpha is used. The red texture is opaque, so the output is exactly
    // u_replace, and green proves that the custom program did the drawing.
    const std::string fragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform vec4 u_replace;
void main() { gl_FragColor = u_replace * texture2D(u_texture, v_texCoord).a; }
)";
    stage::Program* program = stage::Program::createWithSources(vertex, fragment);
    ASSERT_NE(program, nullptr);
    stage::ProgramState* state = stage::ProgramState::create(program);
    state->setUniformCallback("u_replace", [](stage::Program&, int location) {
        stage::Program::setUniformVec4(location, 0, 1, 0, 1);
    });
    stage::Sprite* sprite = stage::Sprite::createWithTexture(solidTexture(20, 20, red));
    sprite->setPosition({30, 30});
    sprite->setProgramState(state);
    scene->addChild(sprite);
    EXPECT_EQ(at(*frame(), 30, 30), green);
}

using Scale9Test = SceneTest;

TEST_F(Scale9Test, SlicedKeepsTheBorderSimpleStretchesIt) {
    // A green centre inside a red border 10 pixels wide, so the colour at a point tells which of
    // the nine parts was drawn there.
    stage::Texture* framed = solidTexture(30, 30, green, 10, red);
    stage::SpriteFrame* picture = stage::SpriteFrame::create(framed, Rect(0, 0, 30, 30));
    stage::Scale9Sprite* sliced = stage::Scale9Sprite::createWithSpriteFrame(picture);
    // The insets name the part that may stretch: the middle 10 by 10, which leaves 10 points of
    // border on each side.
    sliced->setCapInsets(Rect(10, 10, 10, 10));
    sliced->setContentSize({100, 60});
    sliced->setAnchorPoint({0, 0});
    sliced->setPosition({0, 0});
    stage::Scale9Sprite* simple = stage::Scale9Sprite::createWithSpriteFrame(picture);
    simple->setRenderingType(stage::Scale9Sprite::RenderingType::Simple);
    simple->setContentSize({100, 60});
    simple->setAnchorPoint({0, 0});
    simple->setPosition({200, 0});
    scene->addChild(sliced);
    scene->addChild(simple);
    auto image = frame();
    EXPECT_EQ(at(*image, 5, 30), red);    // left edge keeps 10 points of border
    EXPECT_EQ(at(*image, 15, 30), green); // the centre begins at 10 points
    EXPECT_EQ(at(*image, 95, 55), red);
    // Stretching 30 to 100 widens the border to about 33 points, so for the node at x 200 it ends
    // near 233. Point 215 is still border and 250 is centre.
    EXPECT_EQ(at(*image, 215, 30), red); // simple: the border is a third of the width
    EXPECT_EQ(at(*image, 250, 30), green);
    // The box encloses both nodes and the empty gap between them, from 0 to 200 + 100 = 300.
    EXPECT_EQ(drawnBox(*image), Rect(0, 0, 300, 60));
}

TEST_F(Scale9Test, ColourOpacityAndEveryCreationPath) {
    stage::Texture* texture = solidTexture(12, 12, Color4B{255, 255, 255, 255});
    stage::SpriteFrameCache::getInstance().addSpriteFrame(
        stage::SpriteFrame::create(texture, Rect(0, 0, 12, 12)), "white-9.png");
    stage::Scale9Sprite* byName = stage::Scale9Sprite::createWithSpriteFrameName("white-9.png");
    ASSERT_NE(byName, nullptr);
    // Without an explicit size the node takes that of its frame.
    EXPECT_EQ(byName->getContentSize(), stage::Size(12, 12));
    byName->setContentSize({40, 40});
    byName->setPosition({50, 50});
    // Tinting multiplies the texture's colour, and the texture is white, so the pixel shows
    // exactly the tint.
    byName->setColor({0, 0, 255});
    byName->setOpacity(255);
    scene->addChild(byName);
    EXPECT_EQ(at(*frame(), 50, 50), blue);
    stage::LogCapture log;
    EXPECT_EQ(stage::Scale9Sprite::createWithSpriteFrameName("missing-9.png"), nullptr);
    EXPECT_EQ(stage::Scale9Sprite::create("missing-9.png"), nullptr);
    EXPECT_NE(stage::Scale9Sprite::create(), nullptr);
    // The cache outlives the test, so the frame registered above is taken out again.
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
}

// A subclass whose own set-up must run on every creation path.
struct CountingScale9 : stage::Scale9Sprite {
    int inits = 0;
    // Counts the call and still passes on to the base class, so the node is set up as usual.
    bool init() override {
        ++inits;
        return Scale9Sprite::init();
    }
};

TEST_F(Scale9Test, InitialisersRunTheVirtualInit) {
    stage::SpriteFrame* picture =
        stage::SpriteFrame::create(solidTexture(6, 6, red), Rect(0, 0, 6, 6));
    CountingScale9 node;
    EXPECT_TRUE(node.initWithSpriteFrame(picture));
    // Exactly one call is expected: 0 would mean that the initialiser bypassed the override, 2
    // that a subclass's set-up ran twice.
    EXPECT_EQ(node.inits, 1);
}

using ShapesTest = SceneTest;

TEST_F(ShapesTest, ColourLayerFillsItsSizeWithItsOpacity) {
    stage::ColorLayer* layer = stage::ColorLayer::create(Color4B{0, 0, 255, 100});
    // A layer created without a size fills the 480 by 320 design area.
    EXPECT_EQ(layer->getContentSize(), stage::Size(480, 320));
    scene->addChild(layer);
    auto image = frame();
    // Opacity 100 over black leaves 255 * 100 / 255 = 100 of blue. The two opposite corners
    // together show that the whole window is covered.
    EXPECT_TRUE(near(at(*image, 0, 0), Color4B{0, 0, 100, 255}));
    EXPECT_TRUE(near(at(*image, 479, 319), Color4B{0, 0, 100, 255}));
}

TEST_F(ShapesTest, DrawNodeRectanglesAndLines) {
    stage::DrawNode* shapes = stage::DrawNode::create(2);
    shapes->drawSolidRect({10, 10}, {50, 30}, stage::Color4F(1, 0, 0, 1));
    shapes->drawLine({100, 100}, {200, 100}, stage::Color4F(0, 1, 0, 1));
    scene->addChild(shapes);
    auto image = frame();
    EXPECT_EQ(at(*image, 30, 20), red);
    EXPECT_EQ(at(*image, 150, 100), green);
    // Three points above the line's centre must stay black, which limits how thick the line may
    // be.
    EXPECT_EQ(at(*image, 150, 103), black);
    shapes->clear();
    // With nothing drawn the box is the empty Rect.
    EXPECT_EQ(drawnBox(*frame()), Rect());
}

TEST_F(ShapesTest, ClippingShowsChildrenOnlyInsideTheStencil) {
    stage::DrawNode* stencil = stage::DrawNode::create(2);
    // The stencil is placed in the clipping node's own space. With the node at (50, 50) it opens
    // the window area from (50, 53) to (150, 100).
    stencil->drawSolidRect({0, 3}, {100, 50}, stage::Color4F(1, 1, 1, 1));
    stage::ClippingNode* clip = stage::ClippingNode::create(stencil);
    clip->setPosition({50, 50});
    stage::ColorLayer* light = stage::ColorLayer::create(green, 300, 300);
    // In window points the layer covers -50 to 250 both ways, well past the stencil, so the green
    // edges seen are the stencil's.
    light->setPosition({-100, -100});
    clip->addChild(light);
    scene->addChild(clip);
    stage::Sprite* after = stage::Sprite::createWithTexture(solidTexture(10, 10, red));
    after->setPosition({300, 200});
    scene->addChild(after);
    auto image = frame();
    // The green area starts at (50, 53) and the later sprite ends at (305, 205), so the joint box
    // is 255 by 152. Any green leaking out to the left or below would enlarge it.
    EXPECT_EQ(drawnBox(*image).unionWithRect(Rect(295, 195, 10, 10)), Rect(50, 53, 255, 152));
    EXPECT_EQ(at(*image, 100, 70), green);
    EXPECT_EQ(at(*image, 100, 51), black); // below the stencil's 3-point margin
    EXPECT_EQ(at(*image, 300, 200), red);  // drawing after the clipping node is not clipped
}

TEST_F(ShapesTest, NestedClippingIntersects) {
    stage::DrawNode* outerStencil = stage::DrawNode::create();
    outerStencil->drawSolidRect({0, 0}, {100, 100}, stage::Color4F(1, 1, 1, 1));
    stage::DrawNode* innerStencil = stage::DrawNode::create();
    innerStencil->drawSolidRect({50, 50}, {150, 150}, stage::Color4F(1, 1, 1, 1));
    stage::ClippingNode* outer = stage::ClippingNode::create(outerStencil);
    stage::ClippingNode* inner = stage::ClippingNode::create(innerStencil);
    // The layer is large enough to fill both stencils. They cover 0 to 100 and 50 to 150, so only
    // 50 to 100 may show on each axis.
    inner->addChild(stage::ColorLayer::create(blue, 480, 320));
    outer->addChild(inner);
    scene->addChild(outer);
    EXPECT_EQ(drawnBox(*frame()), Rect(50, 50, 50, 50));
}

using RenderTextureTest = SceneTest;

TEST_F(RenderTextureTest, CapturesTheSceneWithTheWindowProjection) {
    stage::ColorLayer* left = stage::ColorLayer::create(red, 240, 320);
    scene->addChild(left);
    frame();
    // half-size capture of the whole window, as the toolkit's capture in points does
    stage::RenderTexture* texture = stage::RenderTexture::create(240, 160);
    ASSERT_NE(texture, nullptr);
    // Keeps the window's projection, so 480 by 320 points are squeezed into 240 by 160 pixels and
    // the red layer ends at column 120. With the texture's own projection the 240-point layer
    // would fill it and column 180 would be red too.
    texture->setKeepMatrix(true);
    stage::Renderer* renderer = stage::Renderer::getCurrent();
    ASSERT_NE(renderer, nullptr);
    texture->begin();
    scene->visit(*renderer, stage::Mat4::identity(), 0);
    texture->end();
    // Visiting only queues draw commands. They run here, so the image must not be read any
    // earlier.
    renderer->render();
    stage::Image* image = texture->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 240);
    EXPECT_EQ(image->getHeight(), 160);
    // newImage() gives its caller the one reference, which the release() below returns.
    EXPECT_EQ(image->getReferenceCount(), 1u);
    EXPECT_EQ(image->pixelAt(60, 80), 0xff0000ffu);
    // The mask drops the alpha byte, so only the colour of the uncovered half is checked.
    EXPECT_EQ(image->pixelAt(180, 80) & 0xffffff00u, 0u);
    image->release();
}

TEST_F(RenderTextureTest, DrawsItsPictureUprightAsANode) {
    stage::RenderTexture* texture = stage::RenderTexture::create(20, 20);
    stage::ColorLayer* topHalf = stage::ColorLayer::create(green, 20, 10);
    // Covers y from 10 to 20, the upper half of the texture. The layer never joins the scene and
    // is visited directly between begin() and end().
    topHalf->setPosition({0, 10});
    stage::Renderer* renderer = stage::Renderer::getCurrent();
    ASSERT_NE(renderer, nullptr);
    texture->begin();
    topHalf->visit(*renderer, stage::Mat4::identity(), 0);
    texture->end();
    renderer->render();
    texture->setPosition({100, 100});
    scene->addChild(texture);
    auto image = frame();
    // The texture's node covers 100 to 120 both ways, so y 115 is in its upper half and 105 in its
    // lower. A picture drawn upside down would swap the two colours.
    EXPECT_EQ(at(*image, 110, 115), green);
    EXPECT_EQ(at(*image, 110, 105), black);
}

using LabelTest = SceneTest;

TEST_F(LabelTest, DrawsTheTextWithinItsContentSize) {
    // The font file does not exist, yet a usable label is expected.
    stage::Label* label = stage::Label::createWithTTF("Thirteen", "missing-font.ttf", 24);
    ASSERT_NE(label, nullptr);
    label->setPosition({240, 160});
    label->setTextColor(Color4B{255, 255, 0, 255});
    scene->addChild(label);
    auto image = frame();
    const Rect box = drawnBox(*image);
    const stage::Size size = label->getContentSize();
    EXPECT_GT(box.size.width, 60);
    // The label is centred on (240, 160), so half its size on each side bounds the text. One extra
    // point allows for rounding at the edges.
    EXPECT_GE(box.getMinX(), 240 - size.width / 2 - 1);
    EXPECT_LE(box.getMaxX(), 240 + size.width / 2 + 1);
    EXPECT_GE(box.getMinY(), 160 - size.height / 2 - 1);
    EXPECT_LE(box.getMaxY(), 160 + size.height / 2 + 1);
}

TEST_F(LabelTest, ChangingTheTextChangesTheContentSizeAtOnce) {
    stage::Label* label = stage::Label::createWithTTF("1", "", 20);
    const float narrow = label->getContentSize().width;
    label->setString("1,000,000");
    // No frame is drawn in between, so the size getter itself must account for the new text. Nine
    // characters against one leave ample room for narrow commas.
    EXPECT_GT(label->getContentSize().width, narrow * 4);
    label->setDimensions({50, 30});
    // Explicit dimensions replace the measured size.
    EXPECT_EQ(label->getContentSize(), stage::Size(50, 30));
}

using RecreationTest = SceneTest;

TEST_F(RecreationTest, ANewContextRebuildsProgramsInPlaceBeforeTheEvent) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(solidTexture(20, 20, blue));
    sprite->setPosition({30, 30});
    scene->addChild(sprite);
    ASSERT_EQ(at(*frame(), 30, 30), blue);
    // The pointer is kept to show later that the same object was relinked and not replaced, so
    // that holders of it stay valid.
    stage::Program* textured = stage::ProgramCache::getInstance().getTexturedProgram();
    const uint32_t generation = textured->linkGeneration();
    bool rebuiltFirst = false;
    int events = 0;
    auto* listener = director().getEventDispatcher().addCustomEventListener(
        stage::rendererRecreatedEvent, [&](stage::EventCustom*) {
            ++events;
            // Worked out inside the listener because the order matters: after recreateContext()
            // returns, one could no longer tell whether the rebuild came before the event or after
            // it.
            rebuiltFirst = textured->linkGeneration() > generation && textured->isLinked();
        });
    ASSERT_TRUE(view->recreateContext());
    director().getEventDispatcher().removeEventListener(listener);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(rebuiltFirst);
    EXPECT_EQ(stage::ProgramCache::getInstance().getTexturedProgram(), textured);
    EXPECT_EQ(at(*frame(), 30, 30), blue) << "textures come back too";
}

TEST_F(SceneTest, CaptureAfterTheDrawGivesTheFrameTopRowFirst) {
    stage::ColorLayer* top = stage::ColorLayer::create(red, 480, 10);
    // The strip covers y from 310 to 320, the top of the window. In the image it must appear in
    // row 2, while row 317 is background.
    top->setPosition({0, 310});
    scene->addChild(top);
    auto image = frame();
    EXPECT_EQ(image->getWidth(), 480);
    EXPECT_EQ(image->getHeight(), 320);
    EXPECT_EQ(image->pixelAt(5, 2), 0xff0000ffu);
    EXPECT_EQ(image->pixelAt(5, 317), 0x000000ffu);
}

TEST_F(SceneTest, AResizedFrameKeepsTheDesignResolution) {
    stage::ColorLayer* left = stage::ColorLayer::create(red, 240, 320);
    scene->addChild(left);
    // Doubles the frame while the design size stays 480 by 320, so each point covers two pixels.
    // The layer's edge at 240 points falls on column 480, between the two columns read below.
    view->setFrameSize({960, 640});
    auto image = frame();
    ASSERT_EQ(image->getWidth(), 960);
    EXPECT_EQ(director().getWinSize(), stage::Size(480, 320));
    EXPECT_EQ(image->pixelAt(470, 320), 0xff0000ffu); // the left half, twice as large
    EXPECT_EQ(image->pixelAt(490, 320), 0x000000ffu);
}

TEST_F(SceneTest, ContentScaleMakesPicturesSmallerInPoints) {
    // At factor 2 two texture pixels make one point, so the 40 by 20 picture measures 20 by 10.
    director().setContentScaleFactor(2);
    stage::Sprite* sprite = stage::Sprite::createWithTexture(solidTexture(40, 20, red));
    EXPECT_EQ(sprite->getContentSize(), stage::Size(20, 10));
    stage::Label* label = stage::Label::createWithTTF("Scale", "", 20);
    // Set back before the second label is made, so the two labels differ only in the factor in
    // force at their creation.
    director().setContentScaleFactor(1);
    stage::Label* plain = stage::Label::createWithTTF("Scale", "", 20);
    EXPECT_NEAR(label->getContentSize().width, plain->getContentSize().width, 2);
    // The text has the same size in points but is rendered with twice the pixels. The tolerance
    // allows for glyph sizes rounding differently at the two scales.
    EXPECT_NEAR(label->getRenderedImage()->getWidth(), plain->getRenderedImage()->getWidth() * 2,
                4);
}

} // namespace
