// A dialog with a scene-file body over a scene, with the console at the
// top, drawn headless: the pixels are measured, and the PNG is written for
// people to look at ($UX_SNAPSHOT_DIR, or the test's temporary folder).

#include "UXConsole.h"
#include "UXDialog.h"
#include "WidgetFixture.h"
#include "render/SnapshotPath.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/ColorLayer.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/Reader.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string dialogFixtures() {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures").string();
}

void expectColour(stage::Color4B actual, stage::Color4B expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 2) << where;
    EXPECT_NEAR(actual.g, expected.g, 2) << where;
    EXPECT_NEAR(actual.b, expected.b, 2) << where;
}

// The widget tests' scene, reading this folder's fixtures.
class DialogSnapshot : public stagetest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        stage::FileUtils::getInstance().setResourceRoot(dialogFixtures());
    }
};

TEST_F(DialogSnapshot, ADialogWithASceneFileBodyOverTheTable) {
    const stage::Color4B felt(20, 90, 50, 255);
    scene->addChild(stage::ColorLayer::create(felt, 480, 320));
    ux::Console* console = ux::Console::create();
    console->setPosition({240, 295});
    scene->addChild(console, 1000);
    console->getEditBox()->setText("ADD MONEY 500");

    ux::dialog::Dialog* dialog = ux::dialog::Dialog::create();
    dialog->setContentSize({300, 200});
    dialog->setPosition({240, 160});
    stage::scenefile::Reader reader(stage::scenefile::LoaderLibrary::createWithDefaults());
    stage::Node* body = reader.readNode("dialog/MessageBody", dialog);
    ASSERT_NE(body, nullptr);
    dialog->addChild(body);
    dialog->show();
    const auto image = frame(2);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->saveToFile(uxtest::snapshotPath("ux-dialog-message.png").string()));

    // 300 x 200 scaled by 0.65 x 480 / 300 = 1.04: 312 x 208 around the centre.
    EXPECT_NEAR(dialog->getScale(), 1.04f, 1e-5f);
    expectColour(at(*image, 240, 100), {230, 230, 230, 255}, "body");
    expectColour(at(*image, 240 - 150, 160), {230, 230, 230, 255}, "body's left edge");
    expectColour(at(*image, 240 - 160, 160), felt, "beside the body");
    expectColour(at(*image, 240, 160 + 106), felt, "above the body");
    // A point of the body in the window: the body's lower left is at (84, 56).
    const auto inWindow = [](float x, float y) {
        return stage::Vec2(84 + x * 1.04f, 56 + y * 1.04f);
    };
    const stage::Vec2 yes = inWindow(40, 52);
    const stage::Vec2 no = inWindow(170, 52);
    expectColour(at(*image, yes.x, yes.y), {40, 160, 60, 255}, "yes button");
    expectColour(at(*image, no.x, no.y), {180, 50, 40, 255}, "no button");
    // The console's bar: felt under 100/255 of black.
    const auto shaded = [](uint8_t c) {
        return static_cast<uint8_t>(c * 155 / 255);
    };
    expectColour(at(*image, 470, 300), {shaded(felt.r), shaded(felt.g), shaded(felt.b), 255},
                 "console");
}

} // namespace
