/*
 * Checks that a frame drawn only in part, or not drawn at all, still shows what changed since the
 * frame before. The main test walks a table of cases: each builds a scene and hands back a closure
 * that makes one change, and the loop draws twice, applies the change and draws again. It judges
 * by the captured images and by the kind of redraw the view reports. The other tests cover what
 * the table does not fit: a uniform fed by a callback, the size of the redrawn area, invisible
 * changes, and framebuffers that were replaced or drawn over.
 */
#include "SceneFixture.h"
#include "stage/actions/IntervalActions.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/DrawNode.h"
#include "stage/render/Label.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramState.h"
#include "stage/render/RenderTexture.h"
#include "stage/render/Sprite.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stage::Color4B;
using stage::FrameRedraw;
using stage::Vec2;

const Color4B black{0, 0, 0, 255};
const Color4B red{255, 0, 0, 255};
const Color4B green{0, 255, 0, 255};
const Color4B blue{0, 0, 255, 255};
const Color4B white{255, 255, 255, 255};

// A colour expected at a design point of the frame after the change.
struct Expect {
    Vec2 point;
    Color4B color;
};

// The cases' lambdas sit in a class derived from this one, and C++ lets such code reach a
// non-static protected member only through its own type, not through a RedrawTest&. That is why
// the using-declarations are public.
class RedrawTest : public stagetest::SceneTest {
public:
    // For the cases' lambdas.
    using SceneTest::frame;
    using SceneTest::solidTexture;
    using SceneTest::view;

    // Tells about the latest frame only, so a test has to read it before it runs another one.
    FrameRedraw lastRedraw() const { return view->getLastDrawTimes().redraw; }

    // A square sprite of one colour, its lower left corner at `at`.
    stage::Sprite* square(Color4B color, Vec2 at, float side = 40) {
        auto* sprite = stage::Sprite::createWithTexture(
            solidTexture(static_cast<int>(side), static_cast<int>(side), color));
        // With the anchor in the corner, a square of side 40 at (100, 100) covers 100 to 140 on
        // both axes; the expected points are chosen from that.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        return sprite;
    }

    // Covers the whole design area, so a case can tell a pixel that got its background back from
    // one merely cleared to black.
    stage::ColorLayer* backdrop(Color4B color) {
        return stage::ColorLayer::create(color, 480, 320);
    }
};

// Each case builds a scene, which is drawn twice (the second time nothing is
// drawn: nothing changed), then makes one change: the next frame must show
// it, with the same pixels as that frame drawn whole (the fixture checks).
struct ChangeCase {
    // Goes into each failure message, since all the cases run inside one test.
    std::string name;
    // Builds into the scene; returns the change.
    std::function<std::function<void()>(RedrawTest&, stage::Scene&)> build;
    // May be empty: the case then rests on the comparison of whole images in the loop.
    std::vector<Expect> expected;
};

// All cases share one scene and one view, so a case starts from the frame the previous one left
// behind.
TEST_F(RedrawTest, EveryKindOfChangeShowsInTheNextFrame) {
    stage::Texture* halves = nullptr;
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Columns 0 to 19 are red and 20 to 39 blue, so the halves can be told apart when
                // a sprite shows another part or is mirrored.
                const Color4B c = x < 20 ? red : blue;
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        halves = new stage::Texture();
        halves->initWithPixels(pixels.data(), 40, 40);
        halves->autorelease();
    }
    // The autorelease gives up the creator's reference once the pool is drained; this one keeps
    // the texture alive for the two cases that use it.
    const stage::RefPtr<stage::Texture> keptHalves(halves);

    // The returned closures copy raw node pointers. They stay valid because the scene holds the
    // nodes until the loop empties it for the next case, and each closure runs once before that.
    const std::vector<ChangeCase> cases = {
        {"moved",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // Both places matter: (110, 110) lies in the area the sprite left and (210, 110)
                 // in the one it entered, so redrawing only one of them fails.
                 sprite->setPosition({200, 100});
             };
         },
         {{{110, 110}, black}, {{210, 110}, red}}},
        {"scaled",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // Scaling about the corner stretches the square from 100..140 to 100..180, so
                 // (170, 170) was black before.
                 sprite->setScale(2);
             };
         },
         {{{170, 170}, red}}},
        {"turned",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(red, {100, 100}, 60);
             // Makes the 60-point square a strip 12 wide and 60 high, which covers (105, 130).
             // After a quarter turn about its corner it lies flat, and the point is bare whichever
             // way it turned.
             sprite->setScaleX(0.2f);
             s.addChild(sprite);
             return [=] {
                 sprite->setRotation(90);
             };
         },
         {{{105, 130}, black}}},
        {"hidden",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 sprite->setVisible(false);
             };
         },
         {{{110, 110}, black}}},
        {"shown where its parent moved while it was hidden",
         [](RedrawTest& t, stage::Scene& s) {
             auto* parent = stage::Node::create();
             auto* sprite = t.square(red, {100, 100});
             sprite->setVisible(false);
             parent->addChild(sprite);
             s.addChild(parent);
             return [=, &t] {
                 parent->setPosition({150, 0});
                 // Draws a frame while the sprite is still hidden, so the parent's move is over
                 // before the sprite appears. It must nevertheless come up at 100 + 150 = 250,
                 // where (260, 110) hits it.
                 t.frame();
                 sprite->setVisible(true);
             };
         },
         {{{110, 110}, black}, {{260, 110}, red}}},
        {"faded out",
         [](RedrawTest& t, stage::Scene& s) {
             s.addChild(t.backdrop(green));
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // The pixel has to turn green, not black: what lies behind the sprite must be
                 // drawn again too.
                 sprite->setOpacity(0);
             };
         },
         {{{110, 110}, green}}},
        {"tinted",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(white, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // The tint multiplies the texture, so on white the result is the tint itself.
                 sprite->setColor({0, 0, 255});
             };
         },
         {{{110, 110}, blue}}},
        {"a cascading parent faded out",
         [](RedrawTest& t, stage::Scene& s) {
             auto* parent = stage::Node::create();
             // Without cascading the parent's opacity would not reach the child. The parent has no
             // picture of its own, so the change shows only in the child's pixels.
             parent->setCascadeOpacityEnabled(true);
             parent->addChild(t.square(red, {100, 100}));
             s.addChild(parent);
             return [=] {
                 parent->setOpacity(0);
             };
         },
         {{{110, 110}, black}}},
        {"added",
         [](RedrawTest& t, stage::Scene& s) {
             return [&t, &s] {
                 // The sprite is created only when the change runs; the captured references are to
                 // the test and its scene, which outlive the closure.
                 s.addChild(t.square(red, {100, 100}));
             };
         },
         {{{110, 110}, red}}},
        {"removed",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // The sprite is no longer in the tree when the next frame is built, so its old
                 // area must be known from the frame before.
                 sprite->removeFromParent();
             };
         },
         {{{110, 110}, black}}},
        {"brought to the front",
         [](RedrawTest& t, stage::Scene& s) {
             auto* below = t.square(red, {100, 100});
             s.addChild(below, 0);
             s.addChild(t.square(blue, {120, 100}), 1);
             return [=] {
                 // Red covers x 100 to 140 and blue 120 to 160. At (125, 110) they overlap, and
                 // only the order decides the colour; neither sprite moves.
                 below->setLocalZOrder(2);
             };
         },
         {{{125, 110}, red}}},
        {"drawn later by its global order",
         [](RedrawTest& t, stage::Scene& s) {
             auto* below = t.square(red, {100, 100});
             s.addChild(below);
             s.addChild(t.square(blue, {120, 100}));
             return [=] {
                 // Both sprites have the same local order, so the later blue one is on top until
                 // the global order 1 puts red after everything of order 0.
                 below->setGlobalZOrder(1);
             };
         },
         {{{125, 110}, red}}},
        {"another rectangle of its texture",
         [&](RedrawTest&, stage::Scene& s) {
             auto* sprite = stage::Sprite::createWithTexture(halves);
             sprite->setAnchorPoint({0, 0});
             sprite->setPosition({100, 100});
             sprite->setTextureRect({0, 0, 20, 40});
             s.addChild(sprite);
             return [=] {
                 // The rectangle keeps its size of 20 x 40, so the sprite covers the same points
                 // as before and only the part of the texture differs.
                 sprite->setTextureRect({20, 0, 20, 40});
             };
         },
         {{{110, 110}, blue}}},
        {"flipped",
         [&](RedrawTest&, stage::Scene& s) {
             auto* sprite = stage::Sprite::createWithTexture(halves);
             sprite->setAnchorPoint({0, 0});
             sprite->setPosition({100, 100});
             s.addChild(sprite);
             return [=] {
                 // The sprite is mirrored within its own box: x = 105, five points from the left
                 // edge, goes from the red half to the blue one.
                 sprite->setFlippedX(true);
             };
         },
         {{{105, 110}, blue}}},
        {"its texture given other pixels",
         [](RedrawTest& t, stage::Scene& s) {
             stage::Texture* texture = t.solidTexture(40, 40, red);
             auto* sprite = stage::Sprite::createWithTexture(texture);
             sprite->setAnchorPoint({0, 0});
             sprite->setPosition({100, 100});
             s.addChild(sprite);
             return [=] {
                 const std::vector<uint8_t> greenPixels(40 * 40 * 4, 255);
                 std::vector<uint8_t> pixels = greenPixels;
                 // Starting from 255 everywhere, clearing the first and third byte of each pixel
                 // leaves opaque green.
                 for (size_t i = 0; i < pixels.size(); i += 4) {
                     pixels[i] = 0;
                     pixels[i + 2] = 0;
                 }
                 // Refills the same texture object and does not touch the sprite, so the change
                 // has to be noticed through the texture.
                 texture->initWithPixels(pixels.data(), 40, 40);
             };
         },
         {{{110, 110}, green}}},
        {"blended additively",
         [](RedrawTest& t, stage::Scene& s) {
             s.addChild(t.backdrop(green));
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // Adding red (255, 0, 0) to the green behind it gives (255, 255, 0).
                 sprite->setBlendFunc(stage::BlendFunc::additive());
             };
         },
         {{{110, 110}, {255, 255, 0, 255}}}},
        {"a label's text",
         [](RedrawTest&, stage::Scene& s) {
             auto* label = stage::Label::createWithTTF("I", "missing-font.ttf", 40);
             label->setPosition({240, 160});
             s.addChild(label);
             return [=] {
                 // Which pixels the glyphs cover is not predicted here, so no points are listed
                 // and the case only requires a different image.
                 label->setString("IIIIIIII");
             };
         },
         {}},
        {"a label's colour",
         [](RedrawTest&, stage::Scene& s) {
             auto* label = stage::Label::createWithTTF("HH", "missing-font.ttf", 60);
             label->setPosition({240, 160});
             s.addChild(label);
             return [=] {
                 label->setTextColor(red);
             };
         },
         {}},
        {"a colour layer resized",
         [](RedrawTest&, stage::Scene& s) {
             auto* layer = stage::ColorLayer::create(red, 40, 40);
             s.addChild(layer);
             return [=] {
                 // The layer grows from 40 to 300 points in width, which takes in x = 250.
                 layer->setContentSize({300, 40});
             };
         },
         {{{250, 20}, red}}},
        {"the stencil of a clipping node moved",
         [](RedrawTest& t, stage::Scene& s) {
             auto* stencil = stage::DrawNode::create();
             stencil->drawSolidRect({0, 0}, {100, 100}, {1, 1, 1, 1});
             auto* clip = stage::ClippingNode::create(stencil);
             // The content fills the whole design area, so the stencil alone decides where red
             // shows: x 0 to 100 first, 200 to 300 after the move.
             clip->addChild(t.backdrop(red));
             s.addChild(clip);
             return [=] {
                 stencil->setPosition({200, 0});
             };
         },
         {{{50, 50}, black}, {{250, 50}, red}}},
        {"drawn into a render texture it shows",
         [](RedrawTest& t, stage::Scene& s) {
             auto* canvas = stage::RenderTexture::create(100, 100);
             canvas->setPosition({100, 100});
             s.addChild(canvas);
             // This sprite is never added to the scene, so the RefPtr, copied into the closure, is
             // what keeps it alive until the change runs.
             stage::RefPtr<stage::Sprite> paint(t.square(blue, {0, 0}, 100));
             return [canvas, paint, &t] {
                 // The visit must come between begin and end, which send what it draws into the
                 // canvas instead of the frame.
                 canvas->begin();
                 paint->visit(t.view->getRenderer(), stage::Mat4::identity(),
                              stage::FlagTransformDirty);
                 canvas->end();
             };
         },
         {{{150, 150}, blue}}},
        {"moved by an action",
         [](RedrawTest& t, stage::Scene& s) {
             auto* sprite = t.square(red, {100, 100});
             s.addChild(sprite);
             return [=] {
                 // With a duration of 0 the whole distance is covered in the next frame. The move
                 // happens while that frame runs, not before it as in the other cases.
                 sprite->runAction(stage::MoveBy::create(0, {100, 0}));
             };
         },
         {{{110, 110}, black}, {{210, 110}, red}}},
    };

    for (const ChangeCase& c : cases) {
        scene->removeAllChildren();
        // Adds the nodes at once but only returns the change, so the two frames below still show
        // the scene as built.
        const std::function<void()> change = c.build(*this, *scene);
        const stage::RefPtr<stage::Image> before = frame();
        frame();
        // Without this check a renderer that redraws everything each time would pass all the
        // others.
        EXPECT_EQ(lastRedraw(), FrameRedraw::Nothing) << c.name << ": nothing had changed";
        change();
        const stage::RefPtr<stage::Image> after = frame();
        EXPECT_NE(lastRedraw(), FrameRedraw::Nothing) << c.name;
        const size_t bytes = static_cast<size_t>(after->getWidth()) * after->getHeight() * 4;
        // Makes sure the change is visible at all; an expected point could otherwise match a stale
        // frame. The view is not resized here, so both images have the same number of bytes.
        EXPECT_NE(std::memcmp(before->getData(), after->getData(), bytes), 0)
            << c.name << ": the frame did not change";
        for (const Expect& e : c.expected) {
            EXPECT_EQ(at(*after, e.point.x, e.point.y), e.color)
                << c.name << " at (" << e.point.x << ", " << e.point.y << ")";
        }
        // The fixture tests this count again at the end, but only here can the failure be tied to
        // a case.
        EXPECT_EQ(view->getRenderer().getRedrawCheckFailures(), 0) << c.name;
    }
}

// A program whose colour is a uniform the node's callback uploads.
const char* const tintVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_texCoord = a_texCoord;
}
)";
// The sources use u_projection and u_texture without declaring them, so both declarations must
// come from createWithSources.
const char* const tintFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform vec4 u_tint;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * u_tint;
}
)";

// The colour lives outside the node and the state, so no setter marks a change; only the value the
// callback uploads differs between frames.
TEST_F(RedrawTest, AUniformValueTheCallbackUploadsShowsWhenItChanges) {
    stage::Program* program = stage::Program::createWithSources(tintVertex, tintFragment);
    ASSERT_NE(program, nullptr);
    // Shared with the callback, so that a later write through this pointer is what the next upload
    // sends.
    auto tint = std::make_shared<Color4B>(red);
    stage::ProgramState* state = stage::ProgramState::create(program);
    state->setUniformCallback("u_tint", [tint](stage::Program&, int location) {
        // Bytes become the range 0 to 1, 255 giving 1. The sprite's texture is white, so the
        // product in the shader is the tint itself.
        stage::Program::setUniformVec4(location, tint->r / 255.f, tint->g / 255.f, tint->b / 255.f,
                                       1);
    });
    auto* sprite = square(white, {100, 100});
    sprite->setProgramState(state);
    scene->addChild(sprite);
    EXPECT_EQ(at(*frame(), 110, 110), red);
    frame();
    EXPECT_EQ(lastRedraw(), FrameRedraw::Nothing);
    *tint = green;
    // Between the frames only the value behind the pointer was written; a renderer that compared
    // nodes alone would keep the red frame.
    EXPECT_EQ(at(*frame(), 110, 110), green);
}

TEST_F(RedrawTest, ASmallChangeRedrawsOnlyAroundItAndKeepsTheRest) {
    scene->addChild(backdrop(green));
    auto* sprite = square(red, {100, 100});
    scene->addChild(sprite);
    auto* other = square(blue, {300, 200});
    scene->addChild(other);
    frame();
    // There is no earlier frame of this scene to build on, so the first one is drawn whole.
    EXPECT_EQ(lastRedraw(), FrameRedraw::Full);
    sprite->setPosition({110, 100});
    const stage::RefPtr<stage::Image> after = frame();
    EXPECT_EQ(lastRedraw(), FrameRedraw::InPart);
    // Where it was and where it is (50 x 40 points), a pixel or two around.
    EXPECT_LE(view->getLastDrawTimes().redrawnPixels, 54 * 44);
    // The three points stand for the strip the sprite left (100 to 110), the strip it entered (140
    // to 150) and a sprite far from both, whose pixels must survive untouched.
    EXPECT_EQ(at(*after, 105, 110), green);
    EXPECT_EQ(at(*after, 145, 110), red);
    EXPECT_EQ(at(*after, 310, 210), blue);
}

// Changes three things before one frame, none of which can alter a pixel, and expects the frame to
// be skipped.
TEST_F(RedrawTest, ChangesThatDrawNothingDrawNothing) {
    auto* hidden = stage::Node::create();
    hidden->setVisible(false);
    auto* sprite = square(red, {100, 100});
    hidden->addChild(sprite);
    scene->addChild(hidden);
    scene->addChild(square(blue, {300, 100}));
    frame();
    // The sprite itself counts as visible; it is the hidden parent that keeps it off the screen.
    sprite->setPosition({200, 200});
    sprite->setColor({0, 255, 0});
    scene->addChild(stage::Node::create());
    frame();
    EXPECT_EQ(lastRedraw(), FrameRedraw::Nothing);
}

// The scene stays the same throughout, so these frames would be skipped if the renderer still
// relied on pixels of the old framebuffer.
TEST_F(RedrawTest, AResizedOrRebuiltFramebufferIsDrawnWhole) {
    scene->addChild(square(red, {100, 100}));
    frame();
    view->setFrameSize({480, 320}); // a new framebuffer of the same size
    EXPECT_EQ(at(*frame(), 110, 110), red);
    EXPECT_EQ(lastRedraw(), FrameRedraw::Full);
    ASSERT_TRUE(view->recreateContext());
    EXPECT_EQ(at(*frame(), 110, 110), red);
    EXPECT_EQ(lastRedraw(), FrameRedraw::Full);
}

TEST_F(RedrawTest, DrawingOutsideTheFrameMakesTheNextFrameWhole) {
    scene->addChild(square(red, {100, 100}));
    frame();
    // Something else draws over the view's framebuffer through its renderer:
    // the renderer forgets the frame it drew last.
    view->getRenderer().clear({0, 0, 1, 1});
    EXPECT_EQ(at(*frame(), 110, 110), red);
    // Reads the same frame again without running another. The corner was black before the blue
    // clear, so blue here would mean that only the sprite's area was redrawn.
    EXPECT_EQ(at(*view->captureFrame(), 10, 10), black);
}

} // namespace
