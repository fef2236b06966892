/*
 * Checks that a scene file opens as a bare node or as a scene, and that a missing one gives a null
 * result. The fixture points the process-wide file utilities at the stage library's own test files
 * and puts the former resource root back afterwards.
 */
#include "StageFixture.h"
#include "common/SceneFileUtils.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::SceneFileUtils;

class SceneFileUtilsTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        previousRoot_ = files().getResourceRoot();
        // The fixture files are found relative to this source file.
        files().setResourceRoot((std::filesystem::path(__FILE__).parent_path() /
                                 "../../../libraries/stage/tests/scenefile/fixtures")
                                    .string());
        // With no search paths, the names below are looked up from that root alone.
        files().setSearchPaths({});
    }
    void TearDown() override {
        files().setResourceRoot(previousRoot_);
        StageTest::TearDown();
    }
    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }

private:
    std::string previousRoot_;
};

TEST_F(SceneFileUtilsTest, OpensAFileAsANodeOrAsASceneWithItsRootTagged) {
    stage::RefPtr<stage::Node> node = SceneFileUtils::getInstance().openNode("anim/Anim");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->getChildren().empty());

    stage::RefPtr<stage::Scene> scene = SceneFileUtils::getInstance().openScene("anim/Anim");
    ASSERT_NE(scene, nullptr);
    // The file's root node is the scene's single child and carries the tag by which it can be
    // found.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getTag(), SceneFileUtils::RootTag);
}

TEST_F(SceneFileUtilsTest, AMissingFileGivesNothing) {
    stage::LogCapture log;
    EXPECT_EQ(SceneFileUtils::getInstance().openNode("nowhere/Missing"), nullptr);
    EXPECT_EQ(SceneFileUtils::getInstance().openScene("nowhere/Missing"), nullptr);
    EXPECT_FALSE(log.lines().empty());
}

} // namespace
