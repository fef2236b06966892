#include "SceneFileFixture.h"
#include "stage/render/Image.h"

namespace {

using namespace stage;
using namespace stage::scenefile;
using stagetest::WidgetTest;

// The fixture screen, read with the default library and drawn headless:
// measured by its pixels, not against a stored picture.
TEST_F(WidgetTest, AReadScreenShowsItsButtonsTextAndScrollView) {
    RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
    Reader reader(library.get());
    LogCapture log;
    Node* screen = reader.readNode("snapshot/Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    scene->addChild(screen);
    const RefPtr<Image> image = frame();
    const Color4B background(0, 0, 80, 255);
    const Color4B red(255, 0, 0, 255);
    const Color4B green(0, 255, 0, 255);

    // The scale-9 play button: 120 x 40 of red around (120, 270), its white
    // title in the middle.
    EXPECT_EQ(at(*image, 63, 252), red);
    EXPECT_EQ(at(*image, 177, 288), red);
    EXPECT_EQ(at(*image, 58, 270), background);
    EXPECT_GT(pixelsOtherThan(*image, Rect(90, 260, 60, 20), red), 30);

    // The quit button at its picture's size, 40 x 20, with a black title.
    EXPECT_EQ(at(*image, 341, 261), green);
    EXPECT_EQ(at(*image, 345, 270), green);
    EXPECT_EQ(at(*image, 338, 270), background);
    EXPECT_GT(pixelsOtherThan(*image, Rect(345, 262, 30, 16), green), 5);

    // The title: white text around (240, 215), nothing of it far from there.
    EXPECT_GT(pixelsOtherThan(*image, Rect(160, 195, 160, 40), background), 200);
    EXPECT_EQ(pixelsOtherThan(*image, Rect(0, 195, 100, 40), background), 0);

    // The scroll view: grey over (140, 90) to (340, 190), the first button at
    // the top of its container, the other cut off below it.
    EXPECT_EQ(at(*image, 145, 95), Color4B(128, 128, 128, 255));
    EXPECT_EQ(at(*image, 335, 185), Color4B(128, 128, 128, 255));
    EXPECT_EQ(at(*image, 240, 150), red);
    EXPECT_EQ(at(*image, 240, 10), background);
    EXPECT_EQ(at(*image, 240, 85), background);
}

} // namespace
