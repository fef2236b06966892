/*
 * Reads a control panel from a small scene file held as text and checks that the nodes named in it
 * reach the panel's accessors and start hidden. The point mode comes from the loader, not from the
 * file.
 */
#include "StageFixture.h"
#include "common/SceneFileLoader.h"
#include "interfaces/game-scene/ControlPanel.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/Reader.h"

#include <gtest/gtest.h>

namespace {

using kartoval::ControlPanel;

// The "member" entries tie nodes to the root's fields. The subpanel lies inside the panel, yet it
// is bound to the same root.
constexpr const char* kPanelFile = R"({
  "version": 1,
  "root": {
    "class": "ControlPanel", "name": "controlPanel",
    "children": [
      { "class": "Node", "name": "panel", "member": "panel",
        "children": [{ "class": "Node", "name": "subpanel", "member": "subpanel" }] }
    ]
  }
})";

class ControlPanelFile : public stagetest::StageTest {
protected:
    ControlPanel* read(const char* text) {
        auto* library = stage::scenefile::LoaderLibrary::createWithDefaults();
        // The name registered here must match the "class" value in the file, or the reader would
        // not find this loader.
        library->registerLoader("ControlPanel", kartoval::SceneFileLoader<ControlPanel>::loader(
                                                    engine::thirteen::PointMode::CountCard));
        stage::scenefile::Reader reader(library);
        // A root of another type gives null, which the test checks before it uses the panel.
        return dynamic_cast<ControlPanel*>(reader.readNodeFromText(text, "ControlPanel"));
    }
};

TEST_F(ControlPanelFile, BindsItsPanelsAndHidesThem) {
    stage::RefPtr<ControlPanel> panel = read(kPanelFile);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPointMode(), engine::thirteen::PointMode::CountCard);
    ASSERT_NE(panel->getPanel(), nullptr);
    ASSERT_NE(panel->getSubpanel(), nullptr);
    EXPECT_EQ(panel->getPanel()->getName(), "panel");
    EXPECT_EQ(panel->getSubpanel()->getName(), "subpanel");
    EXPECT_FALSE(panel->getPanel()->isVisible());
    EXPECT_FALSE(panel->getSubpanel()->isVisible());
}

} // namespace
