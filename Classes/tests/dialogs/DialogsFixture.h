#pragma once

// The shipped dialogs on a headless 480 x 320 window of the 1x art package
// (one point, one pixel; a test may choose the 2x one), over the shipped
// texts, with the clicks recorded.

#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "language/ShippedTextsFixture.h"
#include "resources/HeadlessStage.h"
#include "stage/events/Event.h"
#include "stage/scene/Director.h"

#include <optional>

namespace gametest {

class DialogsTest : public ShippedTextsTest {
protected:
    void SetUp() override {
        ShippedTextsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        stage.emplace(stage::Size(480, 320), artPackage().contentScale);
        ASSERT_TRUE(stage->ready()) << "no headless GL context";
        runFrames(1);
    }

    void TearDown() override {
        stage.reset();
        ShippedTextsTest::TearDown();
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            stage::Director::getInstance().runFrame(1.0f / 60);
        }
    }
    // Dialogs open on the running scene.
    static unsigned openDialogs() {
        ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
        return tree ? tree->getLevel() : 0;
    }
    static void pressBack() {
        stage::Director::getInstance().handleKey(stage::KeyCode::Back, true);
        stage::Director::getInstance().handleKey(stage::KeyCode::Back, false);
    }

    std::optional<resourcetest::HeadlessStage> stage;
};

} // namespace gametest
